/*
 * Runs each animation on a real window, or on an off-screen canvas for the underline, and checks
 * the state left when the call returns: alpha, position, size, visibility or pixels. Nothing pumps
 * messages in between, so an animation has to finish before it returns for these checks to hold.
 */
#include <gtest/gtest.h>

#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/windows/window_animations.h"

namespace {

// Also gives 0 when the query fails, since alpha then keeps its initial value.
BYTE AlphaOf(HWND hwnd) {
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    return alpha;
}

TEST(WindowAnimations, FadeInMakesTheWindowLayeredAndOpaque) {
    HWND hwnd = uitest::MakeTestWindow(200, 100);
    // Starting without the style shows that FadeInWindow adds it.
    ASSERT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    FadeInWindow(hwnd);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(AlphaOf(hwnd), 255);
    EXPECT_EQ(gLayeredAlpha, 255);
    DestroyWindow(hwnd);
}

TEST(WindowAnimations, FadeOutLeavesTheWindowVisibleAtAlphaZero) {
    HWND hwnd = uitest::MakeTestWindow(200, 100);
    EXPECT_EQ(FadeOutWindow(hwnd), 0);
    EXPECT_EQ(AlphaOf(hwnd), 0);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsWindow(hwnd));
    DestroyWindow(hwnd);
}

TEST(WindowAnimations, SinkMovesDownWhileFading) {
    HWND hwnd = uitest::MakeTestWindow(200, 100);
    RECT before{}, after{};
    GetWindowRect(hwnd, &before);
    SinkAndFadeOutWindow(hwnd);
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.top - before.top, 91);
    EXPECT_EQ(after.left, before.left);
    // The sink stops at alpha 15, whereas FadeOutWindow goes down to 0.
    EXPECT_EQ(AlphaOf(hwnd), 15);
    DestroyWindow(hwnd);
}

TEST(WindowAnimations, RollUpShrinksTheMainWindowAndHidesIt) {
    HWND hwnd = uitest::MakeTestWindow(900, 720);
    gMainWindow = hwnd;
    RollUpMainWindow();
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_EQ(r.right - r.left, 900);
    EXPECT_EQ(AlphaOf(hwnd), 0);
    EXPECT_EQ(gRollUpDone, 1);
    // RollUpMainWindow finds its window through this global, so it is cleared before the handle
    // dies.
    gMainWindow = nullptr;
    DestroyWindow(hwnd);
}

TEST(WindowAnimations, CentringAWindowLargerThanTheScreenGivesNegativeCoordinates) {
    const int w = GetSystemMetrics(SM_CXSCREEN) + 200, h = GetSystemMetrics(SM_CYSCREEN) + 100;
    HWND hwnd = uitest::MakeTestWindow(w, h);
    CenterWindowOnScreen(hwnd);
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The window is 200 wider and 100 taller than the screen, so half the difference is -100 and
    // -50.
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, -50);
    DestroyWindow(hwnd);
}

TEST(WindowAnimations, UnderlineGrowsToFivePixels) {
    uitest::Canvas canvas(100, 20);
    AnimateUnderline(canvas.dc, 10, 60, 20);
    EXPECT_EQ(canvas.At(10, 19), COLORREF(0xC85C6C));
    // The line covers x from 10 up to but not including 60, and the five rows 15 to 19 above the
    // bottom edge of 20.
    EXPECT_EQ(canvas.At(59, 15), COLORREF(0xC85C6C));
    EXPECT_EQ(canvas.At(30, 14), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(60, 19), RGB(0, 0, 0));
}

}  // namespace
