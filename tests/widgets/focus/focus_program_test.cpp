#include <gtest/gtest.h>

#include <string>

#include "focus_test_util.h"
#include "support/harness/harness.h"
#include "widgets/calendars/calendar_window.h"
#include "widgets/widget_program_fixture.h"
#include "../calendars/calendar_test_util.h"

using focustest::Entry;
using focustest::StoreWith;

namespace {

class FocusProgramTest : public widgettest::WidgetProgramTest {
protected:
    static std::wstring StorePath() { return pvtest::DataDir() + L"\\LocalStorage.kxs"; }
    HWND ProgramWindow(const wchar_t* className) const {
        for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(program.Pid()))
            if (w.className == className) return w.hwnd;
        return nullptr;
    }
    int CountWindows(const wchar_t* className) const {
        int n = 0;
        for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(program.Pid())) n += w.className == className;
        return n;
    }
};

constexpr COLORREF kTabBar = RGB(0x9E, 0x8E, 0xFA);

TEST_F(FocusProgramTest, ACalendarsLaunchOpensItPinsTheTaskAndRowsAreKeptInTheStore) {
    const std::wstring calendars = caltest::FileWith(
        {{1, caltest::Section(1, 20, 300, 230, 230, L"Pavolet.OpenSpace", 0, 255, 0xEF892D, 1)}});
    pvtest::WriteBytes(ComponentsDir() + L"\\Pavolet_Calendars.kxs", pvtest::ToCp936Crlf(calendars));
    const std::string store = StoreWith({Entry(0, "00:00-23:59 全天 \\\"任务\\\"", "0"), Entry(1, "23:59 晚", "0")});
    pvtest::WriteBytes(StorePath(), store);
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // input before the main window's first show can lose to it
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramWidget(kCalendarClass, 1) != nullptr; }));
    ASSERT_TRUE(pvtest::WaitFor([&] { return IsWindowVisible(ProgramWidget(kCalendarClass, 1)) != FALSE; }));

    // Two clicks on the calendar: one focus space.
    pvtest::ClickScreen(120, 400);
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramWindow(kFocusSpaceClass) != nullptr; }));
    HWND space = ProgramWindow(kFocusSpaceClass);
    ASSERT_TRUE(pvtest::WaitFor([] { return pvtest::ScreenPixel(50, 62) == kTabBar; }, 15000));
    const pvtest::WindowInfo info = pvtest::Describe(space);
    EXPECT_EQ(info.title, kFocusSpaceTitle);
    EXPECT_EQ(info.rect.right - info.rect.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.rect.bottom - info.rect.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    const int R = info.client.right;
    // Both rows stand out of the veiled backdrop at (R - 600, 420 + 70 i).
    const COLORREF backdrop = pvtest::ScreenPixel(R - 610, 445);
    EXPECT_NE(pvtest::ScreenPixel(R - 598, 445), backdrop);
    EXPECT_NE(pvtest::ScreenPixel(R - 598, 515), backdrop);
    EXPECT_EQ(pvtest::ScreenPixel(R - 598, 585), backdrop);

    // "×" on the second row: saved at once, the first item and the other items as they were.
    pvtest::SetCursorAndSettle(R - 300, 515);
    pvtest::ClickScreen(R - 120, 515);
    ASSERT_TRUE(pvtest::WaitFor([&] {
        return pvtest::ReadBytes(StorePath()) == StoreWith({Entry(0, "00:00-23:59 全天 \\\"任务\\\"", "0")});
    }));
    for (int y = 420; y < 600; y += 9) pvtest::SetCursorAndSettle(R - 300, y);
    // "完成" on the remaining row.
    pvtest::SetCursorAndSettle(R - 300, 445);
    pvtest::ClickScreen(R - 170, 445);
    ASSERT_TRUE(pvtest::WaitFor([&] {
        return pvtest::ReadBytes(StorePath()) == StoreWith({Entry(0, "00:00-23:59 全天 \\\"任务\\\"", "1")});
    }));
    EXPECT_TRUE(program.Running());
    EXPECT_NE(pvtest::ReadBytes(pvtest::SettingsPath()).find("CrashState(0)"), std::string::npos);

    // The pin mark of the block at (150, 700) hides the focus space behind the mini window.
    pvtest::SetCursorAndSettle(300, 750);
    pvtest::ClickScreen(160, 710);
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramWindow(kFloatWindowClass) != nullptr; }));
    HWND mini = ProgramWindow(kFloatWindowClass);
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindowVisible(space); }));
    const pvtest::WindowInfo m = pvtest::Describe(mini);
    EXPECT_EQ(m.rect.left, 400);
    EXPECT_EQ(m.rect.top, 400);
    EXPECT_EQ(m.rect.right - m.rect.left, 300);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 100);
    EXPECT_TRUE(m.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(m.title, L"");
    // Its top strip drags it.
    ASSERT_TRUE(pvtest::DragWindowByMoveLoop(mini, 550, 405, 650, 455));
    EXPECT_TRUE(pvtest::WaitFor([&] {
        const pvtest::WindowInfo moved = pvtest::Describe(mini);
        return moved.rect.left == 500 && moved.rect.top == 450;
    }));
    // The calendar opens the focus space again: the mini window goes.
    pvtest::ClickScreen(120, 400);
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindow(mini) && IsWindowVisible(space); }));
    EXPECT_EQ(CountWindows(kFocusSpaceClass), 1);

    // The close box fades it out and destroys it.
    // Right after the space comes back from the mini window, the first click on the box is
    // now and then not taken under Wine (the window under it, the foreground and the capture
    // are all as they should be); the next one is.
    ASSERT_TRUE(pvtest::WaitFor(
        [&] {
            pvtest::ClickScreen(R - 20, 20);
            return pvtest::WaitFor([&] { return !IsWindow(space); }, 2000);
        },
        10000, 0));
    EXPECT_TRUE(program.Running());
}

}  // namespace
