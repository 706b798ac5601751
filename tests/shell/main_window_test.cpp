/*
 * Starts the real program in a process of its own and drives its main window from outside with
 * messages, mouse input and tray callbacks. The tests judge it by what other processes can see:
 * window rectangles, opacity, titles, message boxes and the exit code. The program works at its
 * own pace, so they wait for a state, often the end of the fade, before they act on it.
 */
#include <gtest/gtest.h>

#include "support/harness/harness.h"
#include "support/program_fixture.h"

using namespace pvtest;

namespace {

constexpr UINT kMsgExitApp = 4083;
constexpr UINT kMsgShowMainWindow = 4095;
constexpr UINT kMsgTrayNotify = 1124;
constexpr UINT_PTR kTimerDesktopProbe = 14;

// Started without waiting for the fade: each test waits for what it checks.
class MainWindowTest : public ProgramTest {
protected:
    HWND Start(const std::string& settings) { return Launch(settings); }
    // Takes the window as a parameter because the DPI test runs programs of its own. Visibility is
    // not enough, since a window still fading has an alpha below 255.
    static bool FadedIn(HWND hwnd) {
        WindowInfo w = Describe(hwnd);
        return w.visible && w.hasAlpha && w.alpha == 255;
    }
};

// The tray menu while it is open.
HWND OpenMenuWindow() {
    // #32768 is the class the system gives to menu windows.
    auto menu = FindTopLevel(L"#32768");
    return menu && menu->visible ? menu->hwnd : nullptr;
}

TEST_F(MainWindowTest, ExitMessageEndsTheProcessOnlyWithLParamOne) {
    main = Start(SettingsText(1017));
    ASSERT_TRUE(WaitFor([&] { return FadedIn(main); }));
    // Both messages are answered before Running is asked, so the check cannot pass just because
    // they are still waiting.
    ASSERT_TRUE(SendAndWait(main, kMsgExitApp, 0, 0));
    ASSERT_TRUE(SendAndWait(main, kMsgExitApp, 0, 2));
    EXPECT_TRUE(program.Running());
    PostMessageW(main, kMsgExitApp, 0, 1);
    auto code = program.WaitForExit(5000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST_F(MainWindowTest, ShowMessageBringsTheWindowBackAtItsRememberedSize) {
    main = Start(SettingsText(1017));
    ASSERT_TRUE(WaitFor([&] { return FadedIn(main); }));
    // A finished resize is remembered as the window's size, frame included.
    SetWindowPos(main, nullptr, 0, 0, 1200, 800, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(main, WM_EXITSIZEMOVE, 0, 0);
    // No end of a resize follows, so this size is not remembered. Getting 1200 x 800 back shows
    // that the size is restored, not just left alone.
    SetWindowPos(main, nullptr, 0, 0, 1000, 750, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(main, SW_HIDE);
    SendMessageW(main, kMsgShowMainWindow, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return FadedIn(main); }));
    WindowInfo w = Describe(main);
    EXPECT_EQ(w.rect.right - w.rect.left, 1200);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 800);
}

// Rounds of a drag by the title strip, the close box and a tray click, as a user does them.
TEST_F(MainWindowTest, RoundsThroughTheTrayKeepTheSizeAtEveryDpi) {
    // At 120 DPI the factor is 120 / 96 = 1.25, which makes 1437.5 x 825, cut to 1437; at 144 DPI
    // it is 1.5, which makes 1725 x 990.
    struct Case { int logPixels, width, height; };
    // 1150 x 660 scaled; at 96 DPI the minimum tracking height gives 720.
    for (const Case c : {Case{96, 1150, 720}, Case{120, 1437, 825}, Case{144, 1725, 990}}) {
        SCOPED_TRACE(c.logPixels);
        SetLogPixels(c.logPixels);
        Program dpiProgram;
        WriteBytes(SettingsPath(), SettingsText(1017));
        ASSERT_TRUE(dpiProgram.Start());
        HWND dpiMain = dpiProgram.WaitForMainWindow();
        SetLogPixels(96);
        ASSERT_NE(dpiMain, nullptr);
        ASSERT_TRUE(WaitFor([&] { return FadedIn(dpiMain); }));
        RECT start = Describe(dpiMain).rect;
        EXPECT_EQ(start.right - start.left, c.width);
        EXPECT_EQ(start.bottom - start.top, c.height);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            // Read anew in each round, because the drags add up: after three the window stands 90
            // further left and 30 higher.
            const RECT before = Describe(dpiMain).rect;
            // The strip's middle is clear of the menu icon, the badge and the window buttons.
            const POINT strip{before.left + 500, before.top + 20};
            RaiseOnScreen(dpiMain);
            // The mouse goes to whichever window is on top at that point, so the drag must wait
            // until it is this one.
            ASSERT_TRUE(WaitFor([&] { return WindowFromPoint(strip) == dpiMain; }));
            ASSERT_TRUE(DragWindowByMoveLoop(dpiMain, strip.x, strip.y, strip.x - 30, strip.y - 10));
            const RECT moved = Describe(dpiMain).rect;
            EXPECT_EQ(moved.left, before.left - 30);
            EXPECT_EQ(moved.top, before.top - 10);
            ClickScreen(moved.right - 20, moved.top + 20);
            ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dpiMain); }));
            // A tray icon reports a click with the mouse message in lParam, so posting that spares
            // the search for the icon on the screen.
            PostMessageW(dpiMain, kMsgTrayNotify, 101, WM_LBUTTONUP);
            ASSERT_TRUE(WaitFor([&] { return FadedIn(dpiMain); }));
            const RECT shown = Describe(dpiMain).rect;
            EXPECT_EQ(shown.right - shown.left, c.width);
            EXPECT_EQ(shown.bottom - shown.top, c.height);
            EXPECT_EQ(shown.left, moved.left);
            EXPECT_EQ(shown.top, moved.top);
        }
        dpiProgram.Kill();
    }
}

TEST_F(MainWindowTest, HiddenStartIsShownByATrayClick) {
    main = Start(SettingsText(1017, /*hidemin=*/1));
    // Without this wait the window could be invisible merely because it had not been shown yet.
    ASSERT_TRUE(program.WaitForIdle());
    EXPECT_FALSE(IsWindowVisible(main));
    PostMessageW(main, kMsgTrayNotify, 101, WM_LBUTTONUP);
    EXPECT_TRUE(WaitFor([&] { return FadedIn(main); }));
}

TEST_F(MainWindowTest, HiddenStartNeedsTheCurrentVersion) {
    // A file from another version shows the window anyway; the rewrite makes the next start hidden.
    main = Start(SettingsText(1016, /*hidemin=*/1));
    EXPECT_TRUE(WaitFor([&] { return FadedIn(main); }));
}

TEST_F(MainWindowTest, TrayMenuExitFadesOutAndEnds) {
    main = Start(SettingsText(1017));
    ASSERT_TRUE(WaitFor([&] { return FadedIn(main); }));
    PostMessageW(main, kMsgTrayNotify, 101, WM_RBUTTONDOWN);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; }));
    // Three rows of equal height: "显示", "隐藏/显示图标", "退出".
    RECT r{};
    GetWindowRect(menu, &r);
    // The click aims at the middle of the third row: with rows 20 high, 20 * 5 / 2 is 50, between
    // 40 and 60.
    const int row = (r.bottom - r.top) / 3;
    ClickScreen((r.left + r.right) / 2, r.top + row * 5 / 2);
    auto code = program.WaitForExit(5000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST_F(MainWindowTest, HidingTheDesktopIconsRestartsTheProgram) {
    main = Start(SettingsText(1017));
    ASSERT_TRUE(WaitFor([&] { return FadedIn(main); }));
    const DWORD oldPid = program.Pid();
    shell.SetIconsVisible(false);
    PostMessageW(main, WM_TIMER, kTimerDesktopProbe, 0);  // its 10 s period, now

    bool sawPendingTitle = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            wchar_t title[64] = {};
            // Looked for while waiting for the exit, because the title can be read only as long as
            // the window exists.
            if (IsWindow(main) && GetWindowTextW(main, title, 64) && wcscmp(title, L"Pending to Exit") == 0)
                sawPendingTitle = true;
            return !program.Running();
        },
        15000, 5));
    EXPECT_TRUE(sawPendingTitle);
    std::optional<WindowInfo> restarted;
    EXPECT_TRUE(WaitFor(
        [&] {
            // The old window has the same class and title, so a hit counts only with a new process
            // id.
            restarted = FindTopLevel(L"PAVOLET", L"Pavolet");
            return restarted && restarted->pid != oldPid && restarted->visible;
        },
        15000));
}

TEST_F(MainWindowTest, MissingIconLayerIsToldWithOneBoxAtATime) {
    shell.Stop();
    WriteBytes(SettingsPath(), SettingsText(1017));
    ASSERT_TRUE(program.Start());
    auto boxes = [&] {
        int n = 0;
        // #32770 is the class of system dialogs in general, so title and text are compared too and
        // only this warning is counted.
        for (const WindowInfo& w : TopLevelWindows(program.Pid()))
            if (w.className == L"#32770" && w.visible && w.title == L"未知的错误w" &&
                MessageBoxText(w.hwnd).find(L"窗口无法嵌入图标层.体验将受限.") != std::wstring::npos)
                ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return boxes() == 1; }));
    // The box is shown while the window is created; timer 14 keeps firing behind it.
    main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    // The probe runs twice more while the box is open, and neither run may add a second box.
    FireTimer(main, kTimerDesktopProbe, 2);
    EXPECT_EQ(boxes(), 1);
    CloseMessageBoxes(program.Pid());
    EXPECT_NE(program.WaitForMainWindow(), nullptr);
}

}  // namespace
