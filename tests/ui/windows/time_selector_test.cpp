/*
 * Drives the time picker as a user would: the test thread is held inside ShowTimeSelector while a
 * UserThread waits for the window, turns the wheel over a block and clicks to confirm. Both
 * threads share the fixture's owner window, the stored seconds and the three block values, and the
 * locals captured by the user thread are read after Join. The case without an owner needs no
 * second thread, because the call returns while the window is still open.
 */
#include <gtest/gtest.h>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/time_selector.h"
#include "popup_test_util.h"

namespace {

using popuptest::UserThread;

constexpr int kHoursX = 81, kMinutesX = 201, kSecondsX = 321, kBlockY = 100;
constexpr POINT kConfirm{321, 200};

HWND WaitForSelector() {
    HWND selector = popuptest::WaitForWindow(L"Pavolet.TimeSelector.Class", L"Pavolet_hTimeSelector_legacy");
    // The first paint attaches the blocks to the window.
    pvtest::WaitFor([&] { return pvtest::ClientPixel(selector, 45, 50) == pv::PaletteTone30(); });
    return selector;
}

// Sent, not posted: the blocks test the cursor when the notch is handled.
void Wheel(HWND selector, int x, int notches) {
    // The wheel message below carries no position of its own (lParam is 0), so the cursor must
    // already be over the block.
    pvtest::MoveCursorToClient(selector, x, kBlockY);
    const int step = notches > 0 ? 1 : -1;
    // For -1 the step is -1 and one message with a delta of -120 goes out; for 0 the loop sends
    // nothing.
    for (int i = 0; i != notches; i += step)
        SendMessageW(selector, WM_MOUSEWHEEL, MAKEWPARAM(0, step * WHEEL_DELTA), 0);
}

void Confirm(HWND selector) {
    pvtest::ClickClient(selector, kConfirm.x, kConfirm.y);
}

class TimeSelector : public testing::Test {
protected:
    void SetUp() override {
        UpdateThemePalette();
        owner = uitest::MakeTestWindow(300, 200);
        // The blocks are globals that outlive a test. gTimeSelectorSeconds is not reset here, so a
        // test that depends on its starting value sets it.
        gHoursBlock.value = gMinutesBlock.value = gSecondsBlock.value = 0;
    }
    void TearDown() override { DestroyWindow(owner); }
    HWND owner = nullptr;
};

TEST_F(TimeSelector, OneHourTwoMinutesThreeSecondsAnswers3723AndReopensWithThem) {
    gTimeSelectorSeconds = 10;
    pvtest::WindowInfo info;
    bool ownerEnabled = true;
    COLORREF background = 0;
    int atOpen = -1;
    UserThread user([&] {
        HWND selector = WaitForSelector();
        info = pvtest::Describe(selector);
        // Sampled while the selector is open, because the owner is enabled again by the time
        // ShowTimeSelector returns.
        ownerEnabled = IsWindowEnabled(owner);
        background = pvtest::ClientPixel(selector, 15, 100);
        Wheel(selector, kHoursX, 1);
        Wheel(selector, kMinutesX, 2);
        Wheel(selector, kSecondsX, 3);
        Confirm(selector);
    });
    int answer = -1;
    EXPECT_EQ(ShowTimeSelector(&answer, owner), 0);
    user.Join();
    // 1 * 3600 + 2 * 60 + 3 = 3723, which also replaces the 10 stored before.
    EXPECT_EQ(answer, 3723);
    EXPECT_EQ(gTimeSelectorSeconds, 3723);
    EXPECT_FALSE(IsWindow(info.hwnd));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(info.rect.right - info.rect.left, 400);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 230);
    EXPECT_EQ(info.rect.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(background, pv::PaletteTone10());

    UserThread again([&] {
        HWND selector = WaitForSelector();
        atOpen = gTimeSelectorSeconds;
        // Confirmed without turning the wheel, so the second answer can only come from values kept
        // since the first run.
        Confirm(selector);
    });
    ShowTimeSelector(&answer, owner);
    again.Join();
    EXPECT_EQ(atOpen, 3723);
    EXPECT_EQ(gHoursBlock.value, 1);
    EXPECT_EQ(gMinutesBlock.value, 2);
    EXPECT_EQ(gSecondsBlock.value, 3);
    EXPECT_EQ(answer, 3723);
}

TEST_F(TimeSelector, BlocksWrapWithinZeroTo59) {
    gHoursBlock.value = 59;
    UserThread user([&] {
        HWND selector = WaitForSelector();
        Wheel(selector, kSecondsX, -1);  // 0 -> 59
        Wheel(selector, kHoursX, 1);     // 59 -> 0
        Confirm(selector);
    });
    int answer = -1;
    ShowTimeSelector(&answer, owner);
    user.Join();
    EXPECT_EQ(gSecondsBlock.value, 59);
    EXPECT_EQ(gHoursBlock.value, 0);
    // The blocks wrap without carrying into each other: 0 * 3600 + 0 * 60 + 59 = 59.
    EXPECT_EQ(answer, 59);
}

TEST_F(TimeSelector, WithoutAnOwnerItReturnsAtOnceAndItsConfirmationEndsNoLoop) {
    gTimeSelectorSeconds = 42;
    int answer = -1;
    EXPECT_EQ(ShowTimeSelector(&answer, nullptr), 0);
    // With no loop to wait in, the answer is the value stored before the call, not the user's
    // choice.
    EXPECT_EQ(answer, 42);
    HWND selector = gTimeSelector;
    ASSERT_TRUE(IsWindow(selector));
    // Confirmed later through the program's own loop: a zero duration, and no WM_QUIT.
    ASSERT_TRUE(popuptest::PumpUntil([&] { return pvtest::ClientPixel(selector, 45, 50) == pv::PaletteTone30(); }));
    pvtest::ClickClient(selector, kConfirm.x, kConfirm.y);
    EXPECT_TRUE(popuptest::PumpUntil([&] { return !IsWindow(selector); }));
    EXPECT_EQ(gTimeSelectorSeconds, 0);
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
