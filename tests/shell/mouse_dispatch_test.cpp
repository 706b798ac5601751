#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/harness/harness.h"
#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"
#include "shell/nav_bar.h"
#include "shell/pages/init_page.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/windows/list_pages.h"
#include "ui/windows/page_transitions.h"

namespace {

HWND DispatchWindow() {
    static HWND window = uitest::MakeTestWindow(1150, 660, WS_POPUP);  // hidden: it must not cover the real program
    return window;
}

// The dispatcher on a plain window with the real cursor parked outside it, so that only
// the message point (or a moved cursor) decides.
class MouseDispatch : public testing::Test {
protected:
    void SetUp() override {
        window = DispatchWindow();
        ASSERT_NE(window, nullptr);
        savedMain = gMainWindow;
        savedCurrent = gCurrentPage;
        savedPrevious = gPreviousPage;
        gMainWindow = window;
        gNavBar = NavBarState{};
        gSelectedTab = 1;
        gMouseClicked = gMouseHovered = gMouseDown = 0;
        pvtest::SetCursorAndSettle(1900, 1070);
    }
    void TearDown() override {
        for (int tab = 1; tab < kTabCount; ++tab) RegisterTab(tab, nullptr);
        gListPanel = ListPanelDescriptor();
        gNavBar = NavBarState{};
        gSelectedTab = 1;
        gMouseClicked = gMouseHovered = gMouseDown = 0;
        gMainWindow = savedMain;
        gCurrentPage = savedCurrent;
        gPreviousPage = savedPrevious;
    }
    void Move(int x, int y) { DispatchMainMouseMove(window, MAKELPARAM(x, y)); }
    void Click(int x, int y) {
        gMouseClicked = 1;
        Move(x, y);
        gMouseClicked = 0;
    }

    HWND window = nullptr;
    HWND savedMain = nullptr;
    const wchar_t* savedCurrent = nullptr;
    const wchar_t* savedPrevious = nullptr;
};

TEST_F(MouseDispatch, APageHandlerIsFoundByTheTextOfThePageName) {
    LPARAM seen = 0;
    int result = 0;
    RegisterPageMouseHandler(L"DispatchTestPage", [&](HWND, LPARAM point) {
        seen = point;
        return result;
    });
    const std::wstring page = L"DispatchTestPage";  // a copy, as the router keeps one
    gCurrentPage = page.c_str();

    gMouseHovered = 1;
    Move(500, 300);
    EXPECT_EQ(seen, MAKELPARAM(500, 300));
    EXPECT_EQ(gMouseHovered, 1);  // the page's control keeps its hover look

    // Over nothing at all, every hover look goes.
    result = -1;
    Move(500, 301);
    EXPECT_EQ(seen, MAKELPARAM(500, 301));
    EXPECT_EQ(gMouseHovered, 0);
    RegisterPageMouseHandler(L"DispatchTestPage", nullptr);
}

TEST_F(MouseDispatch, TheSelectedTabGetsTheCursorUnlessTheExpandedBarCoversIt) {
    int calls = 0;
    RegisterTab(4, nullptr, [&](HWND, LPARAM) {
        ++calls;
        return 0;
    });
    gCurrentPage = pv::kPageInit;
    gSelectedTab = 4;
    Move(500, 300);
    EXPECT_EQ(calls, 1);
    gSelectedTab = 3;
    Move(500, 300);
    EXPECT_EQ(calls, 1);
    gSelectedTab = 4;
    gNavBar.width = kNavBarExpandedWidth;
    gNavBar.expanded = 1;
    Move(500, 300);
    EXPECT_EQ(calls, 1);
}

TEST_F(MouseDispatch, NavigationItemsFollowTheRealCursorNotTheMessagePoint) {
    gCurrentPage = pv::kPageInit;
    int tabCalls = 0;
    RegisterTab(1, nullptr, [&](HWND, LPARAM) {
        ++tabCalls;
        return -1;
    });
    // The message names item 2; the cursor is elsewhere: the tab gets the move.
    Move(35, 130);
    EXPECT_EQ(gNavBar.hovered, 0);
    EXPECT_EQ(tabCalls, 1);
    // The cursor on item 2 with the message pointing at the page: the item takes it.
    POINT onItem{35, 130};
    ClientToScreen(window, &onItem);
    pvtest::SetCursorAndSettle(onItem.x, onItem.y);
    Move(600, 400);
    EXPECT_EQ(gNavBar.hovered, 2);
    EXPECT_EQ(gMouseHovered, 1);
    EXPECT_EQ(tabCalls, 1);
}

TEST_F(MouseDispatch, ListRowsAndTheBackButtonBelongToTheListPagesLiteral) {
    int rowClicks = 0;
    gListPanel.itemTexts[1] = L"第一行";
    gListPanel.itemCallbacks[1] = [&] { return ++rowClicks; };
    gListPanel.itemTexts[2] = L"第二行";

    const std::wstring copy = L"ListPanel";
    gCurrentPage = copy.c_str();
    Click(100, 130);
    EXPECT_EQ(rowClicks, 0);

    gCurrentPage = pv::kPageListPanel;
    Click(100, 130);
    EXPECT_EQ(rowClicks, 1);
    EXPECT_EQ(gMouseClicked, 0);
    Click(100, 250);  // below the last row
    EXPECT_EQ(rowClicks, 1);

    Click(100, 70);  // "返回"
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    EXPECT_EQ(gPreviousPage, pv::kPageListPanel);
}

}  // namespace
