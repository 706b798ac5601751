/*
 * Checks that a timed message pump dispatches messages while it waits, stops on time under a
 * constant stream of messages, and returns early on a quit request without swallowing it. The
 * window procedures here count or repost private messages, and the elapsed time is read from the
 * tick count.
 */
#include <gtest/gtest.h>

#include "ui/windows/message_pump.h"
#include "support/window_test_util.h"

namespace {

int gDispatched = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP + 7) ++gDispatched;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(MessagePump, WaitsWhileDispatching) {
    HWND hwnd = uitest::MakeTestWindow(50, 50, WS_POPUP);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc));
    gDispatched = 0;
    PostMessageW(hwnd, WM_APP + 7, 0, 0);
    const ULONGLONG start = GetTickCount64();
    PumpMessagesFor(60);
    const ULONGLONG spent = GetTickCount64() - start;
    // The lower bound is a little under 60 because the tick count advances in coarse steps.
    EXPECT_GE(spent, 55u);
    EXPECT_LT(spent, 500u);
    EXPECT_EQ(gDispatched, 1);
    DestroyWindow(hwnd);
}

// Each message reposts itself after outlasting the wait: the queue is never empty.
LRESULT CALLBACK RepostingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP + 8) {
        Sleep(5);
        PostMessageW(hwnd, WM_APP + 8, 0, 0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(MessagePump, EndsOnTimeWhileMessagesKeepComing) {
    HWND hwnd = uitest::MakeTestWindow(50, 50, WS_POPUP);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RepostingProc));
    PostMessageW(hwnd, WM_APP + 8, 0, 0);
    const ULONGLONG start = GetTickCount64();
    PumpMessagesFor(40);
    EXPECT_LT(GetTickCount64() - start, 500u);
    // Taking the reposting procedure off first ends the chain; the loop below then drops
    // leftovers, so the next test starts without them.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    DestroyWindow(hwnd);
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, WM_APP + 8, WM_APP + 8, PM_REMOVE)) {}
}

TEST(MessagePump, QuitEndsTheWaitAndReachesTheLoop) {
    PostQuitMessage(42);
    const ULONGLONG start = GetTickCount64();
    PumpMessagesFor(2000);
    EXPECT_LT(GetTickCount64() - start, 500u);
    MSG msg{};
    // The quit must still be in the queue with its exit code for the outer loop. Removing it here
    // also keeps it from ending later waits.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 42u);
}

}  // namespace
