/*
 * Clicks the buttons of the theme tab in an in-process main window and follows each colour choice
 * into the palette, the settings file and the painted pixels. Apply ties these together: it clicks
 * until the palette reports the wanted background, after which the tests read the file or wait for
 * the repaint. The palette and the remembered dialog colour are globals, so the fixture sets the
 * dialog colour before a test and restores the palette after it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "shell/nav_bar.h"
#include "shell/pages/card_list.h"
#include "shell/pages/home_test_util.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/init_page.h"
#include "shell/pages/theme_tab.h"
#include "shell/settings.h"
#include "shell/title_bar.h"
#include "shell/web_hosts.h"
#include "support/data_folder.h"
#include "ui/controls/click_model.h"
#include "ui/util/codepage.h"
#include "ui/util/file_writer.h"

using pagetest::Near;
using popuptest::UserThread;

namespace {

class ThemeTab : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the tab can be clicked, because a preset writes the settings file and must
        // find the temporary folder in place.
        pvtest::UseTemporaryDataFolder(L"theme-tab");
        gThemeDialogColour = 0;
        gMouseHovered = gMouseClicked = 0;
        RegisterInitPage();
        RegisterThemeTab();
        gSelectedTab = 5;
        main = pagetest::ShowMainWindowOn(pv::kPageInit);
        size = pagetest::ClientSizeOf(main);
    }
    void TearDown() override {
        pvtest::SetCursorAndSettle(2, 2);
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(900, 600));
        PumpMessagesFor(50);  // teardown: the hover ends and its repaint goes before the next test
        // The palette outlives the window, so a preset's colours would otherwise carry over into
        // later tests.
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        gNavBarCacheValid = 0;
        RegisterTab(5, nullptr);
        pagetest::HideMainWindow();
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    // A preset button, clicked until the palette (read back through message 4084) has `background`.
    bool Apply(int x, int y, COLORREF background) {
        // The background should differ from the current one, since a palette that already matches
        // says nothing about the click.
        return hometest::ClickUntil(main, x, y, [&] { return pv::PaletteColor() == background; });
    }
    std::string SettingsFile() const { return pvtest::ReadBytes(gDataPaths.settingsFile); }

    HWND main = nullptr;
    SIZE size{};
};

TEST_F(ThemeTab, PresetRewritesTheSettingsAndTheWindowRepaintsInIt) {
    const COLORREF light = RGB(241, 242, 244);
    // Set to 1 beforehand, so that the 0 expected below can only come from applying the preset.
    gCardShadowValid = 1;
    ASSERT_TRUE(Apply(190, 200, light));
    EXPECT_EQ(gCardShadowValid, 0);  // the card list is drawn again in the new colours
    // This compares the whole file with the formatter's own output. The literal text searched for
    // next does not depend on the formatter.
    EXPECT_EQ(SettingsFile(), pv::EncodeCp936Crlf(FormatSettingsText()));
    EXPECT_NE(SettingsFile().find("ColorR(241),ColorG(242),ColorB(244),ColorCaptionR(241),ColorCaptionG(242),"
                                  "ColorCaptionB(244)"),
              std::string::npos);
    // The page, the bar and the panel in the new palette.
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(80, 400), light, 2); })) << std::hex << Pixel(80, 400);
    EXPECT_TRUE(Near(Pixel(5, 400), pv::PaletteTone10(), 3)) << std::hex << Pixel(5, 400);
    EXPECT_TRUE(Near(Pixel(size.cx - 120, gTitleOffset + 330), RGB(228, 234, 243), 3))
        << std::hex << Pixel(size.cx - 120, gTitleOffset + 330);
    hometest::Rest(main);
    // A COLORREF keeps red in its low byte, so 0xC85C6C is red 108, green 92, blue 200.
    EXPECT_TRUE(Near(Pixel(130, 200), 0xC85C6C, 12)) << std::hex << Pixel(130, 200);

    const COLORREF sea = RGB(232, 237, 246);
    ASSERT_TRUE(Apply(190, 250, sea));
    EXPECT_NE(SettingsFile().find("ColorR(232),ColorG(237),ColorB(246),ColorCaptionR(232)"), std::string::npos);
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(80, 400), sea, 2); }));
}

TEST_F(ThemeTab, CustomColourIsKeptByTheNightAndACancelAppliesTheRemembered) {
    {
        // The answer comes from a second thread because this one is busy inside Apply. Join ends
        // that thread before the results are checked.
        UserThread user([this] { hometest::AnswerColourDialog(main, RGB(10, 20, 30)); });
        ASSERT_TRUE(Apply(510, 200, RGB(241, 242, 244)));
        user.Join();
    }
    EXPECT_EQ(pv::PaletteCaption(), RGB(10, 20, 30));
    EXPECT_EQ(gThemeDialogColour, RGB(10, 20, 30));
    // The night preset changes the background but leaves the caption at the picked colour. It also
    // moves the palette off the light background, so the next Apply has a change to wait for.
    ASSERT_TRUE(Apply(350, 200, RGB(38, 41, 54)));
    EXPECT_EQ(pv::PaletteCaption(), RGB(10, 20, 30));
    EXPECT_NE(SettingsFile().find("ColorR(38),ColorG(41),ColorB(54),ColorCaptionR(10),ColorCaptionG(20),ColorCaptionB(30)"),
              std::string::npos);
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(80, 400), RGB(38, 41, 54), 2); }));
    {
        // Differs from the caption in use, 10, 20, 30, so the final check can tell the remembered
        // colour from a caption that was simply left alone.
        gThemeDialogColour = RGB(1, 2, 3);
        UserThread user([this] { hometest::AnswerColourDialog(main, std::nullopt); });
        ASSERT_TRUE(Apply(510, 200, RGB(241, 242, 244)));
        user.Join();
    }
    EXPECT_EQ(pv::PaletteCaption(), RGB(1, 2, 3));
}

TEST_F(ThemeTab, SupportAndCommunityOpenTheirPages) {
    pagetest::RecordedShell shell;
    // The count is cumulative over both clicks: exactly 1 here and exactly 2 after the next, so an
    // extra opening would not go unnoticed.
    ASSERT_TRUE(hometest::ClickUntil(main, 190, size.cy - 80, [&] { return shell.calls.size() == 1; }));
    EXPECT_EQ(shell.calls[0].file, pv::SupportPageAddress());
    EXPECT_EQ(shell.calls[0].owner, main);
    ASSERT_TRUE(hometest::ClickUntil(main, 350, size.cy - 80, [&] { return shell.calls.size() == 2; }));
    EXPECT_EQ(shell.calls[1].file, pv::ForumAddress());
}

}  // namespace
