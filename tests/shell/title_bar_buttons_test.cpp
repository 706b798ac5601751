/*
 * Calls the title bar's click handler directly and checks which clicks it takes and what they
 * open. Click moves the cursor onto the point, raises the global click flag and returns the
 * handler's result: 0 where a button took the point, -1 beside the buttons. The handler works
 * through globals, so the fixture saves the main window and page pointers, clears the mouse and
 * menu flags, and puts everything back afterwards, hooks included.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "support/harness/harness.h"
#include "shell/main_window.h"
#include "shell/pages/init_page.h"
#include "shell/title_bar_buttons.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/popup_menu.h"

namespace {

HWND StripWindow() {
    // The static makes one window serve every test of the fixture.
    static HWND window = uitest::MakeTestWindow(1150, 660, WS_POPUP);  // hidden: it must not cover the real program
    return window;
}

class TitleBarButtons : public testing::Test {
protected:
    void SetUp() override {
        window = StripWindow();
        ASSERT_NE(window, nullptr);
        GetClientRect(window, &client);
        savedMain = gMainWindow;
        savedCurrent = gCurrentPage;
        savedPrevious = gPreviousPage;
        gMainWindow = window;
        gMouseClicked = gMouseHovered = 0;
        gDropDownMenuOpen = 0;
    }
    void TearDown() override {
        gTitleBarHooks = TitleBarHooks{};
        gDropDownMenuOpen = 0;
        gMouseClicked = gMouseHovered = 0;
        gMainWindow = savedMain;
        gCurrentPage = savedCurrent;
        gPreviousPage = savedPrevious;
    }
    int Click(int x, int y) {
        MoveCursorOnto(x, y);
        gMouseClicked = 1;
        // The handler takes client coordinates, while the cursor was placed in screen coordinates.
        const int result = HandleTitleBarButtons(window, MAKELPARAM(x, y), client);
        gMouseClicked = 0;
        return result;
    }
    void MoveCursorOnto(int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        pvtest::SetCursorAndSettle(p.x, p.y);
    }

    HWND window = nullptr;
    RECT client{};
    HWND savedMain = nullptr;
    const wchar_t* savedCurrent = nullptr;
    const wchar_t* savedPrevious = nullptr;
};

TEST_F(TitleBarButtons, TheDropDownOpensItsMenuAndTheNextClickOnlyClearsTheFlag) {
    int opened = 0;
    // Counting in the hook stands in for opening a real menu, so the flag is the only trace a
    // click leaves.
    gTitleBarHooks.openDropDownMenu = [&](HWND) { ++opened; };
    const int r = client.right;
    EXPECT_EQ(Click(r - 105, 20), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gDropDownMenuOpen, 1);
    // The flag is still 1 from the first click, so this click lowers it and does not reach the
    // hook.
    EXPECT_EQ(Click(r - 105, 20), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gDropDownMenuOpen, 0);
    // Beside the buttons nothing is taken.
    EXPECT_EQ(Click(r - 150, 20), -1);
}

TEST_F(TitleBarButtons, TheMenuIconAwayFromHomeOffersTheOneItemMenuHome) {
    gCurrentPage = pv::kPageTipPanel;
    gPreviousPage = pv::kPageTipPanel;
    ASSERT_EQ(Click(30, 20), 0);
    ASSERT_NE(gPopupMenuWindow, nullptr);
    // Items are numbered from 1; the empty text in slot 2 shows that there is no second one.
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"主页");
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L"");
    EXPECT_EQ(gPopupMenu.closeMode, kMenuShadowed);
    RECT menu{};
    GetClientRect(gPopupMenuWindow, &menu);
    EXPECT_EQ(menu.bottom, 45);  // one row: always 45 high

    // The callback is run directly, without a click on the menu, so the menu window is still there
    // to be destroyed below.
    gPopupMenu.itemCallbacks[1]();
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    EXPECT_EQ(gPreviousPage, pv::kPageTipPanel);
    DestroyWindow(gPopupMenuWindow);
}

}  // namespace
