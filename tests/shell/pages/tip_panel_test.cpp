#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "ui/messages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"

namespace {

// Stands in for the main window's routing of the posted tip.
LRESULT CALLBACK TipHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == pv::kMsgShowTipPanel) return ShowPostedTipPanel(wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND TipHostWindow() {
    static HWND window = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TipHostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PavoletTipHostTest";
        RegisterClassW(&wc);
        return CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }();
    return window;
}

class TipPanelState : public testing::Test {
protected:
    void SetUp() override {
        savedMain = gMainWindow;
        savedCurrent = gCurrentPage;
        savedPrevious = gPreviousPage;
        gMainWindow = TipHostWindow();
        ASSERT_NE(gMainWindow, nullptr);
        gCurrentPage = gPreviousPage = pv::kPageInit;
    }
    void TearDown() override {
        KillTimer(gMainWindow, pv::kTimerRepaint);
        gMainWindow = savedMain;
        gCurrentPage = savedCurrent;
        gPreviousPage = savedPrevious;
    }

    HWND savedMain = nullptr;
    const wchar_t* savedCurrent = nullptr;
    const wchar_t* savedPrevious = nullptr;
};

TEST_F(TipPanelState, ATipOverATipStillClosesToThePageBeforeTheFirst) {
    gCurrentPage = gPreviousPage = pv::kPageExtensions;
    ShowTipPanel(gMainWindow, L"第一", L"一");
    EXPECT_EQ(gCurrentPage, pv::kPageTipPanel);
    EXPECT_EQ(gPreviousPage, pv::kPageExtensions);
    ShowTipPanel(gMainWindow, L"第二", L"二");
    EXPECT_STREQ(gTipTitle, L"第二");
    EXPECT_STREQ(gTipText, L"二");
    EXPECT_EQ(gTipSnapshotTaken, 0);  // the second tip animates anew
    CloseTipPanel();
    EXPECT_EQ(gCurrentPage, pv::kPageExtensions);
    EXPECT_EQ(gPreviousPage, pv::kPageTipPanel);
}

TEST_F(TipPanelState, ATipAskedForOnAnotherThreadIsShownOnTheMainWindowsThread) {
    std::thread([] { ShowTipPanel(nullptr, L"下载失败!", L"当前无法下载."); }).join();
    // Nothing has changed until the main window's thread takes the posted message.
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    PumpMessagesFor(50);
    EXPECT_EQ(gCurrentPage, pv::kPageTipPanel);
    EXPECT_STREQ(gTipTitle, L"下载失败!");
    EXPECT_STREQ(gTipText, L"当前无法下载.");
    CloseTipPanel();
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
}

}  // namespace
