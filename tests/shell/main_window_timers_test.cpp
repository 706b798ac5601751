#include <gtest/gtest.h>

#include <windows.h>

#include <map>

#include "shell/main_window.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/init_page.h"
#include "shell/pages/tip_panel.h"
#include "shell/startup.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/messages.h"
#include "widgets/notes/note_window.h"

namespace {

// Counts the WM_TIMER messages this thread takes off its queue, per window and id.
class TimerCounter {
public:
    TimerCounter() {
        counts().clear();
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, GetCurrentThreadId());
    }
    ~TimerCounter() { UnhookWindowsHookEx(hook_); }
    int Of(HWND window, UINT_PTR id) const { return counts()[{window, id}]; }
    int OfWindow(HWND window) const {
        int n = 0;
        for (const auto& [key, count] : counts())
            if (key.first == window) n += count;
        return n;
    }

private:
    static std::map<std::pair<HWND, UINT_PTR>, int>& counts() {
        static std::map<std::pair<HWND, UINT_PTR>, int> c;
        return c;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM removal, LPARAM lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER) ++counts()[{msg->hwnd, msg->wParam}];
        return CallNextHookEx(nullptr, code, removal, lParam);
    }
    HHOOK hook_ = nullptr;
};

// Serves this thread until a timer of the test's own with the given period has come
// twice: every timer of a shorter period that runs would have come meanwhile.
bool LetTimersCome(const TimerCounter& timers, UINT periodMs) {
    const UINT_PTR probe = SetTimer(nullptr, 0, periodMs, nullptr);
    const bool came = pagetest::PumpUntil([&] { return timers.Of(nullptr, probe) >= 2; }, 10000);
    KillTimer(nullptr, probe);
    return came;
}

// A timer that still exists is killed here, so the answer holds only once.
bool TimerWasRunning(HWND window, UINT_PTR id) { return KillTimer(window, id) != FALSE; }

class MainWindowTimers : public testing::Test {
protected:
    void SetUp() override {
        main = pagetest::InProcessMainWindow();
        ASSERT_NE(main, nullptr);
        RegisterInitPage();
        RegisterTipPanel();
        KillTimer(main, pv::kTimerRepaint);
        pv::StopAnimationTimer(main);
        gAnimationCount = 0;
        gScriptPanelPainter = nullptr;
        pv::SwitchPage(pv::kPageInit);
        gPreviousPage = gCurrentPage;
        ShowWindow(main, SW_SHOWNOACTIVATE);
        UpdateWindow(main);
    }
    void TearDown() override {
        gScriptPanelPainter = nullptr;
        pv::tarnel::StopAnimation(frame, animating);
        gAnimationCount = 0;
        if (gCurrentPage == pv::kPageTipPanel) CloseTipPanel();
        KillTimer(main, pv::kTimerRepaint);
        ShowWindow(main, SW_HIDE);
    }
    void Paint() {
        InvalidateRect(main, nullptr, FALSE);
        UpdateWindow(main);
    }
    // A control of a script panel that steps its 0..10 animation frame at every paint.
    void PaintAnAnimatedControl() {
        gScriptPanelPainter = [this](HWND, HDC) {
            pv::tarnel::StepFrame(frame, animating, true);
            return true;
        };
    }

    HWND main = nullptr;
    int frame = 0, animating = 0;
};

TEST_F(MainWindowTimers, HiddenAfterStartUpNoTimerOfTheMainWindowOrOfAStillNoteFires) {
    pvtest::DesktopShell shell;
    ASSERT_TRUE(shell.Start());
    gStickyNoteHooks.showTip = [](HWND, const wchar_t*, const wchar_t*) {};
    const int first = CreateNewStickyNoteOfKind(100, 100, 200, 120, nullptr, L"NULL", L"NULL");
    const int second = CreateNewStickyNoteOfKind(400, 100, 200, 120, nullptr, L"NULL", L"NULL");
    ASSERT_TRUE(first && second);
    ShowWindow(main, SW_HIDE);
    StartMainTimers(main);
    TimerCounter timers;
    // Those of the main window that must stay still come every 10 ms, the notes' every
    // 5 or 10 ms; the backdrop's and the icon layer's take 30 s and 10 s.
    ASSERT_TRUE(LetTimersCome(timers, 500));
    EXPECT_EQ(timers.OfWindow(main), 0);
    int noteTicks = 0;
    for (const pvtest::WindowInfo& note : pvtest::ChildWindows(shell.ListView()))
        if (note.className == kStickyNoteClass) noteTicks += timers.OfWindow(note.hwnd);
    EXPECT_EQ(noteTicks, 0);
    // The backdrop and icon-layer timers are the only ones left waiting.
    EXPECT_FALSE(TimerWasRunning(main, pv::kTimerAnimate));
    EXPECT_FALSE(TimerWasRunning(main, pv::kTimerRepaint));
    // This window lives on for the other tests: its icon-layer check must not outlast the shell.
    KillTimer(main, pv::kTimerDesktopProbe);
    ShutDownStickyNotes();
    EXPECT_TRUE(pagetest::PumpUntil([&] { return gLiveNoteCount == 0; }));
    gComponentsShutdown = 0;
    gStickyNoteHooks.showTip = nullptr;
}

TEST_F(MainWindowTimers, TheTipsEaseRunsTimer10UntilItEndsAndWaitsWhileTheWindowIsHidden) {
    TimerCounter timers;
    ShowTipPanel(main, L"提示", L"文字");
    ASSERT_TRUE(pagetest::PumpUntil(
        [&] { return timers.Of(main, pv::kTimerRepaint) > 0 && gTipAnimCounter > 0 && gTipAnimCounter < 100; }));
    // Hidden halfway, the ease stops where it is and the timer with it.
    ShowWindow(main, SW_HIDE);
    const int step = gTipAnimCounter;
    ASSERT_GT(step, 0);
    const int ticks = timers.Of(main, pv::kTimerRepaint);
    ASSERT_TRUE(LetTimersCome(timers, 100));
    EXPECT_EQ(timers.Of(main, pv::kTimerRepaint), ticks);
    EXPECT_EQ(gTipAnimCounter, step);
    // Seen again, it goes on to its end, and the timer ends with it.
    ShowWindow(main, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(pagetest::PumpUntil([&] { return gTipAnimCounter == 0; }));
    EXPECT_GT(timers.Of(main, pv::kTimerRepaint), ticks);
    EXPECT_FALSE(TimerWasRunning(main, pv::kTimerRepaint));
}

TEST_F(MainWindowTimers, AControlAnimationRunsTimer11OnlyWhileItMoves) {
    TimerCounter timers;
    PaintAnAnimatedControl();
    Paint();
    EXPECT_EQ(gAnimationCount, 1);
    EXPECT_TRUE(pv::AnimationTimerRunning(main));
    // The timer's repaints carry the frame to its end, then it stops.
    ASSERT_TRUE(pagetest::PumpUntil([&] { return frame == 10; }));
    EXPECT_GT(timers.Of(main, pv::kTimerAnimate), 0);
    EXPECT_EQ(gAnimationCount, 0);
    EXPECT_FALSE(pv::AnimationTimerRunning(main));
    EXPECT_FALSE(TimerWasRunning(main, pv::kTimerAnimate));

    // Minimised, the window waits with its animation; restored, it goes on.
    frame = 0;
    Paint();
    ASSERT_TRUE(pv::AnimationTimerRunning(main));
    ShowWindow(main, SW_SHOWMINNOACTIVE);
    EXPECT_FALSE(pv::AnimationTimerRunning(main));
    EXPECT_FALSE(TimerWasRunning(main, pv::kTimerAnimate));
    ShowWindow(main, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(pv::AnimationTimerRunning(main));
    EXPECT_TRUE(pagetest::PumpUntil([&] { return frame == 10; }));
    EXPECT_FALSE(pv::AnimationTimerRunning(main));
}

}  // namespace
