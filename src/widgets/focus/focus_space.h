#pragma once

// The focus space: a full-screen, topmost window over a blurred, dimmed image of the
// desktop with a big clock and the date, a stopwatch, a countdown, the day's to-do list
// and its current task, on three tabs.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "ui/controls/kestrix_control.h"
#include "ui/windows/window_descriptor.h"
#include "widgets/focus/focus_clocks.h"

inline constexpr wchar_t kFocusSpaceClass[] = L"Pavolet.OpenSpace.Class";
inline constexpr wchar_t kFocusSpaceTitle[] = L"Pavolet.OpenSpace";
inline constexpr UINT_PTR kFocusSpaceTimer = 1;  // 1 s: clock, stopwatch, countdown, current task

// The focus space's own handle: null while it does not exist.
extern HWND gFocusSpaceWindow;
// The program-lifetime record the focus space is made from.
extern WindowDescriptor gFocusSpaceDescriptor;
extern KestrixControlContainer gFocusSpaceControls;  // the controls of the last paint
extern int gFocusSpaceTab;         // 0 "通用", 1 "计时", 2 "待办"
extern int gFocusSpaceMaskAlpha;   // the dark veil; none at 14 or less
extern const wchar_t* gFocusSpacePage;  // "Loading" until the backdrop is shown, then "Main"
extern HDC gFocusSpaceSnapshotDc;  // the blurred desktop image
extern BYTE gFocusSpaceSnapshotBuilt;
extern BYTE gFocusSpaceReady;
extern BYTE gFocusSpaceBackdropShown;
extern std::uint16_t gFocusSpaceShownMinute;

// The readings, kept while the window is closed and reopened. The clocks are the truth;
// the plain numbers are what the last tick or paint showed.
extern FocusStopwatch gFocusStopwatch;
extern FocusCountdown gFocusCountdown;
extern BYTE gStopwatchRunning;
extern int gStopwatchHours, gStopwatchMinutes, gStopwatchSeconds;
extern BYTE gCountdownRunning;
extern int gCountdownSeconds;

// Seams: the monotonic clock in milliseconds, the wall clock (empty: the system's local
// time) and the sound at the countdown's zero.
extern std::function<std::uint64_t()> gFocusTickCount;
extern std::function<SYSTEMTIME()> gFocusLocalTime;
extern std::function<void()> gFocusCountdownBeep;
// The wall clock the focus space reads: the clock header, the current task, the offers.
SYSTEMTIME FocusLocalTime();

namespace Components::OpenSpace {

// The stopwatch ("计时器").
class Timer : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc);
    BYTE* running = &gStopwatchRunning;
    BYTE hovered = 0;
};

// The countdown ("倒计时").
class CountDown : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc);
    int* seconds = &gCountdownSeconds;
    BYTE* running = &gCountdownRunning;
    BYTE hovered = 0;
};

}  // namespace Components::OpenSpace

// "Pavolet.OpenSpace": makes the window, or shows the one there is. Returns 0.
int OpenFocusSpace();
LRESULT CALLBACK FocusSpaceWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintFocusSpace(HWND window, HDC dc);
void HandleFocusSpaceMouse(HWND window, LPARAM point);
void DrawFocusSpaceTabs(HDC dc, const RECT& client);
void DrawFocusSpaceClockHeader(HDC dc, int x, int y);
void ChooseFocusSpaceMaskAlpha();
void FadeInFocusSpace();
void BuildBlurredDesktopSnapshot(HWND window);
void AttachFocusSpaceCountDown();
void AttachFocusSpaceTimer();
void AttachFocusSpaceAddNewTodo();
// The stopwatch and countdown globals brought up to the clock; true when a reading changed.
bool SyncFocusSpaceClocks();
// Repaints the focus space without erase, when there is one.
void RepaintFocusSpace();

// Connects the launch router's "Pavolet.OpenSpace" to OpenFocusSpace.
void ConnectFocusSpace();
