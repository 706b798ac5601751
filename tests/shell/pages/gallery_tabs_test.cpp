/*
 * Runs the gallery's time tab and common tab on a main window made in this process. The fixture
 * registers their painters and mouse handlers as tabs 2 and 3. Showing a tab paints it, and
 * painting creates the cards and fills the tab's control list, which the tests then read through
 * globals. Clicks move the real cursor, open a card's category and press one of its rows, and the
 * effect is seen in hooks or in the current page. Selection, slot, hooks and flags are shared by
 * the whole process, so each test starts and ends by resetting them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "shell/launch_router.h"
#include "shell/nav_bar.h"
#include "shell/pages/category_page.h"
#include "shell/pages/gallery_layout.h"
#include "shell/pages/gallery_tabs.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/init_page.h"
#include "shell/pages/sponsor_card.h"
#include "shell/settings.h"
#include "shell/title_bar.h"
#include "support/data_folder.h"
#include "ui/controls/click_model.h"
#include "ui/windows/list_pages.h"
#include "widgets/placement/placement_overlay.h"

using pagetest::Near;

namespace {

class GalleryTabs : public testing::Test {
protected:
    void SetUp() override {
        pvtest::UseTemporaryDataFolder(L"gallery-tabs");
        gRandomSlot = 0;
        gCategoryOpen = 0;
        gMouseHovered = gMouseClicked = 0;
        gStopAnimations = 0;
        RegisterInitPage();
        RegisterTab(2, PaintTimeTab, [](HWND, LPARAM) { return DispatchGalleryTabMouse(gTimeTabControls); });
        RegisterTab(3, PaintCommonTab, [](HWND, LPARAM) { return DispatchGalleryTabMouse(gCommonTabControls); });
    }
    void TearDown() override {
        // The hooks may refer to locals of the test that just returned, so they go before any
        // message is pumped below.
        gGalleryHooks = GalleryHooks{};
        gRandomSlot = 0;
        gCategoryOpen = 0;
        gStopAnimations = 1;
        // Cursor and mouse message both leave the cards, so that no hover state is carried into
        // the next test.
        pvtest::SetCursorAndSettle(2, 2);
        if (main) SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(900, 600));
        PumpMessagesFor(100);  // teardown: the hover ends and its repaint goes before the next test
        gStopAnimations = 0;
        RegisterTab(2, nullptr);
        RegisterTab(3, nullptr);
        pagetest::HideMainWindow();
    }
    void ShowTab(int tab) {
        // The tab is chosen before the window is shown, as the first paint already draws the
        // selected one. The client size is kept for finding the category's rows later.
        gSelectedTab = tab;
        main = pagetest::ShowMainWindowOn(pv::kPageInit);
        size = pagetest::ClientSizeOf(main);
    }
    void Repaint() {
        // Set before the redraw, which paints within the call because of RDW_UPDATENOW.
        gPageDirty = 1;
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pagetest::Settle(main);
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    void Click(int x, int y) {
        pvtest::MoveCursorToClient(main, x, y);
        SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // The cards read the real cursor, not the message's coordinates, so it is put back in
        // place before the release in case something moved it after the press.
        pvtest::MoveCursorToClient(main, x, y);
        SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pagetest::Settle(main);
    }
    // Tries up to five times, since one click can be lost when the cursor is disturbed. The
    // condition should stay true once it has become true.
    bool ClickUntil(int x, int y, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Click(x, y);
            if (pagetest::PumpUntil(done, 500)) return true;
        }
        return false;
    }
    // Opens the card's category and clicks its entry `row`, until `done` holds.
    bool ClickEntry(CubeGrid* card, int row, const std::function<bool()>& done) {
        // The point lies inside the card, whose side is up to 240. The rows appear after the
        // category opens, so they are awaited before one is clicked.
        if (!ClickUntil(card->x + 120, card->y + 100, [] { return gCategoryOpen == 1; })) return false;
        if (!pagetest::WaitForCategoryRows(main)) return false;
        const pv::CategoryLayout layout = pv::CategoryLayoutFor(size.cx, size.cy, gTitleOffset);
        // Rows count from 1 and are 80 apart: with a cardTop of 220, row 3 is clicked at 220 + 160
        // + 30 = 410. The layout comes from the same function that the layout tests check.
        const bool ran = ClickUntil(layout.rowIndent + 330, layout.cardTop + 80 * (row - 1) + 30, done);
        CloseCategoryNow();
        return ran;
    }
    void CloseCategoryNow() {
        // An entry can lead to another page, where this point would mean something else. Then no
        // click is made and clearing the flag is enough.
        if (pv::IsCurrentPage(pv::kPageInit) && gCategoryOpen)
            ClickUntil(size.cx - 20, gTitleOffset + 128, [] { return gCategoryOpen == 0; });
        gCategoryOpen = 0;
    }

    HWND main = nullptr;
    SIZE size{};
};

// Slot 0 is skipped and the first null or empty text ends the list. The bar after each text makes
// one comparison cover order, number and spelling.
std::wstring Texts(const ListPanelDescriptor& items) {
    std::wstring all;
    for (int i = 1; i < 128 && items.itemTexts[i] && *items.itemTexts[i]; ++i) all += std::wstring(items.itemTexts[i]) + L"|";
    return all;
}

TEST_F(GalleryTabs, CardsSitInTheirCellsWithTheirEntriesAndPreviewColours) {
    ShowTab(2);
    ASSERT_NE(gCalendarCard, nullptr);
    ASSERT_NE(gTimeCard, nullptr);
    const int top = gTitleOffset + 50;
    EXPECT_EQ(gCalendarCard->x, 110);
    EXPECT_EQ(gCalendarCard->y, top);
    EXPECT_EQ(gCalendarCard->cx, 240);
    // One cell further on: 110 + 240 + a gap of 40. A third card would start at 670.
    EXPECT_EQ(gTimeCard->x, 390);
    EXPECT_EQ(gCalendarCard->title, L"日历本");
    EXPECT_EQ(gCalendarCard->description, L"提供基本日期功能~");
    EXPECT_EQ(Texts(gCalendarCard->items), L"渐变日历本|磨砂日历本|");
    EXPECT_EQ(gTimeCard->title, L"时间");
    EXPECT_EQ(Texts(gTimeCard->items), L"时间组件|");
    // Five pixels inside the card's right edge, where the preview's own colour is expected, within
    // 8 per channel.
    EXPECT_TRUE(Near(Pixel(110 + 235, top + 150), RGB(143, 182, 238), 8)) << std::hex << Pixel(345, top + 150);
    EXPECT_TRUE(Near(Pixel(390 + 235, top + 150), RGB(157, 215, 208), 8)) << std::hex << Pixel(625, top + 150);
    EXPECT_EQ(gTimeTabControls.controlRefs.size(), 2u);  // no sponsor card with slot 0

    ShowTab(3);
    ASSERT_NE(gNoteCard, nullptr);
    ASSERT_NE(gMinecraftCard, nullptr);
    EXPECT_EQ(gNoteCard->x, 110);
    EXPECT_EQ(gMinecraftCard->x, 390);
    EXPECT_EQ(gNoteCard->title, L"便签纸");
    EXPECT_EQ(Texts(gNoteCard->items), L"新建便签纸|新建文本贴纸|更多选项|");
    EXPECT_EQ(gMinecraftCard->title, L"Minecraft组件");
    EXPECT_EQ(gMinecraftCard->description, L"与Minecraft\n相关的主题组件.");
    EXPECT_EQ(Texts(gMinecraftCard->items), L"箱子(更多)|桌面物品栏|桌面计分板|工作台点击域|更多选项|");
    EXPECT_TRUE(Near(Pixel(110 + 235, top + 150), RGB(248, 235, 196), 8)) << std::hex << Pixel(345, top + 150);
    // The plank picture: wood, far from the page's colour.
    const COLORREF wood = gMinecraftCard->averageColour;
    EXPECT_GT(GetRValue(wood), GetBValue(wood) + 30) << std::hex << wood;
}

TEST_F(GalleryTabs, SponsorCardJoinsTheTabOfItsSlot) {
    gRandomSlot = 7;
    ShowTab(2);
    ASSERT_EQ(gTimeTabControls.controlRefs.size(), 3u);
    EXPECT_EQ(gTimeTabControls.controlRefs[2], gSponsorCard);
    EXPECT_EQ(gSponsorCard->x, 670);
    ShowTab(3);
    // Slot 7 belongs to tab 2, so this tab keeps its two cards until the slot changes to 2 and a
    // repaint fills the list again.
    EXPECT_EQ(gCommonTabControls.controlRefs.size(), 2u);
    gRandomSlot = 2;
    Repaint();
    ASSERT_EQ(gCommonTabControls.controlRefs.size(), 3u);
    EXPECT_EQ(gCommonTabControls.controlRefs[2], gSponsorCard);
}

TEST_F(GalleryTabs, EntriesReachTheirFunctionsAndHooks) {
    ShowTab(3);
    int hotbar = 0, scoreShown = -1;
    gGalleryHooks.showHotbar = [&] { ++hotbar; };
    gGalleryHooks.loadScoreBoard = [&](int shown) { scoreShown = shown; };
    EXPECT_TRUE(ClickEntry(gMinecraftCard, 2, [&] { return hotbar == 1; }));
    EXPECT_TRUE(ClickEntry(gMinecraftCard, 3, [&] { return scoreShown == 1; }));
    // "更多选项": the list page of the six click areas.
    EXPECT_TRUE(ClickEntry(gMinecraftCard, 5, [] { return pv::IsCurrentPageLiteral(pv::kPageListPanel); }));
    EXPECT_EQ(Texts(gListPanel), L"箱子点击域|桌面物品栏|告示牌|按钮|床点击域|工作台|");
    // Called directly, this entry of the list must reach the same hook as the card's own entry
    // did, which brings the count to 2.
    gListPanel.itemCallbacks[2]();
    EXPECT_EQ(hotbar, 2);

    ShowTab(2);
    // Overwritten first, so that a "Clock" left by an earlier request can't satisfy the condition.
    gPlacementRequest.target = L"NULL";
    EXPECT_TRUE(ClickEntry(gTimeCard, 1, [] { return std::wstring(gPlacementRequest.target) == L"Clock"; }));
    // The entry opens a placement window in this process, which would otherwise stay on the screen
    // over the tests that follow.
    for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (w.className == kPlacementClass) DestroyWindow(w.hwnd);
}

TEST_F(GalleryTabs, TheMinecraftLaunchCommandShowsTheList) {
    RegisterGalleryTabs();
    ShowTab(3);
    // Emptied first, so the texts compared below must come from this command and not from the list
    // that another test opened.
    gListPanel = ListPanelDescriptor{};
    LaunchRequest request{L"Pavolet.panel:MCThemed", main};
    RunLaunchCommand(request);
    EXPECT_TRUE(pv::IsCurrentPageLiteral(pv::kPageListPanel));
    EXPECT_EQ(Texts(gListPanel), L"箱子点击域|桌面物品栏|告示牌|按钮|床点击域|工作台|");
}

}  // namespace
