#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "in_process_main_window.h"
#include "shell/pages/extensions_page.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"
#include "ui/util/data_paths.h"
#include "ui/windows/page_transitions.h"

namespace {

const std::string kNotes =
    "##1\nObject{x(10),y(20),cx(280),cy(100),txt(\"Hello\"),enable(1)}\n###\n"
    "##2\nObject{x(30),y(40),cx(280),cy(100),txt(\"Gone\"),enable(0)}\n###\n"
    "##3\nObject{x(700),y(500),cx(120),cy(60),txt(\"Third\"),enable(2)}\n###\n";
const std::string kClocks = "##1\nObject{x(5),y(6),cy(50),enable(1)}\n###\n##2\nObject{x(7),y(8),cy(40),enable(1)}\n###\n";

std::wstring ComponentsFile(const wchar_t* name) { return std::wstring(gDataPaths.componentsDir) + name; }

// The page on the main window made in this process, over files of its temporary data folder.
class ExtensionsPage : public testing::Test {
protected:
    void SetUp() override {
        pagetest::InProcessMainWindow();
        CreateDirectoryW(gDataPaths.componentsDir, nullptr);
        pvtest::WriteBytes(ComponentsFile(L"\\Pavolet_StickyNotes.kxs"), kNotes);
        pvtest::WriteBytes(ComponentsFile(L"\\Pavolet_Clocks.kxs"), kClocks);
        RegisterExtensionsPage();
        gExtensionsTab = 1;
        gExtensionsVisualised = 0;
        main = pagetest::ShowMainWindowOn(pv::kPageExtensions);
        width = pagetest::ClientSizeOf(main).cx;
    }
    void TearDown() override {
        gExtensionsTab = 1;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        pagetest::HideMainWindow();
    }
    // Pixels of the text colour in the row of slot i.
    int TextPixelsInRow(int slot) const {
        const int top = 40 + 45 + 23 * slot;
        int n = 0;
        for (int y = top + 3; y < top + 20; y += 2)
            for (int x = 140; x < 500; x += 2)
                if (pagetest::Near(pvtest::ClientPixel(main, x, y), pv::PaletteText(), 40)) ++n;
        return n;
    }
    // Clicks are posted: one that shows its effect was handled after the ones before it.
    void Click(int x, int y) { pvtest::ClickClient(main, x, y); }
    HWND main = nullptr;
    int width = 0;
};

TEST_F(ExtensionsPage, RowsFollowTheSlotsAndTheClocksShowNoText) {
    std::vector<SavedComponent> notes;
    ASSERT_TRUE(ReadSavedComponents(1, notes));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].slot, 1);
    EXPECT_EQ(SavedComponentLine(notes[0]), L"x:10  |  y:20  |  width:280  |  height:100  |  text:Hello\t");
    EXPECT_EQ(notes[1].slot, 3);
    std::vector<SavedComponent> clocks;
    ASSERT_TRUE(ReadSavedComponents(2, clocks));
    ASSERT_EQ(clocks.size(), 2u);
    // A clock's window is six times as wide as it is high.
    EXPECT_EQ(SavedComponentLine(clocks[0]), L"x:5  |  y:6  |  width:300  |  height:50  |  text:NULL\t");
    EXPECT_EQ(SavedComponentLine(clocks[1]), L"x:7  |  y:8  |  width:240  |  height:40  |  text:NULL\t");

    // The page comes in with its transition: the rows are there once it has.
    EXPECT_TRUE(pagetest::PumpUntil([&] { return TextPixelsInRow(1) > 0 && TextPixelsInRow(3) > 0; }));
    EXPECT_EQ(TextPixelsInRow(2), 0);

    DeleteFileW(ComponentsFile(L"\\Pavolet_StickyNotes.kxs").c_str());
    EXPECT_FALSE(ReadSavedComponents(1, notes));
    EXPECT_EQ(LoadSavedComponentList(nullptr, 4, 0), -1);
}

TEST_F(ExtensionsPage, TheTabsAndBackActAtTheirRectangles) {
    Click(width - 270, 80);  // "时钟"
    EXPECT_TRUE(pagetest::PumpUntil([] { return gExtensionsTab == 2; }));
    Click(width - 360, 80);  // "便签纸"
    EXPECT_TRUE(pagetest::PumpUntil([] { return gExtensionsTab == 1; }));
    gExtensionsTab = 3;
    // Sent, each click is handled at once, and the last before the paint that sets the
    // previous page to the new one.
    ASSERT_TRUE(pvtest::SendClickClient(main, width - 315, 80));  // between the tabs
    ASSERT_TRUE(pvtest::SendClickClient(main, 125, 80));          // right of "< 返回"
    EXPECT_FALSE(pv::IsCurrentPage(pv::kPageInit));
    ASSERT_TRUE(pvtest::SendClickClient(main, 80, 80));  // "< 返回"
    EXPECT_TRUE(pv::IsCurrentPage(pv::kPageInit));
    EXPECT_EQ(gExtensionsTab, 3);
    EXPECT_EQ(gPreviousPage, pv::kPageExtensions);
}

// The rectangle lies over the main window, which repaints over it (this system's desktop
// itself never repaints).
TEST_F(ExtensionsPage, VisualiseDrawsOnTheScreenUntilTheCursorLeavesTheButtons) {
    const COLORREF before = pvtest::ScreenPixel(705, 505);
    ASSERT_FALSE(pagetest::Near(before, pv::PaletteText(), 10));
    Click(180, 80);  // "可视化"
    EXPECT_TRUE(pagetest::PumpUntil([] { return gExtensionsVisualised == 1; }));
    EXPECT_TRUE(pagetest::PumpUntil([] { return pagetest::Near(pvtest::ScreenPixel(705, 505), pv::PaletteText(), 10); }));
    pvtest::MoveCursorToClient(main, 600, 400);
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
    EXPECT_TRUE(pagetest::PumpUntil([] { return gExtensionsVisualised == 0; }));
    EXPECT_TRUE(pagetest::PumpUntil([&] { return pvtest::ScreenPixel(705, 505) == before; }));
}

}  // namespace
