#pragma once

// The bed screen: the screen mask over the darkened desktop with three buttons, "关机"
// (shut down), "休眠" (sleep) and "起床" (get up: close it), in a flat or a block style.

#include <windows.h>

#include <functional>

// The machine's power actions; tests put recorders here. Each gives true when it worked.
struct BedPowerActions {
    std::function<bool()> sleep;     // suspend, returning once the computer is back
    std::function<bool()> shutDown;  // start switching the computer off
};
extern BedPowerActions gBedPowerActions;

inline constexpr int kBedButtonWidth = 140;
inline constexpr int kBedButtonHeight = 40;
inline constexpr wchar_t kShutDownQuestion[] = L"确定要关机吗?";
inline constexpr wchar_t kSleepFailedText[] = L"无法休眠";
inline constexpr wchar_t kShutDownFailedText[] = L"无法关机";

// Where the buttons lie on a mask of the given client size (left edges; all share T).
struct BedButtonPlaces {
    int top = 0;
    int shutDown = 0;  // as drawn: C - 250 flat, C - 258 block style
    int sleep = 0;
    int leave = 0;
};
BedButtonPlaces BedButtonsFor(int width, int height, bool blockStyle);

// Paint functions of the mask (hdc is its memory DC).
void PaintBedScreen(HWND hwnd, HDC hdc);
void PaintGameBedScreen(HWND hwnd, HDC hdc);
// One block-style button over (x, y, w, h); text size 0 is 16 for a height up to 23, else 18.
void DrawMcButton(HDC hdc, int x, int y, int w, int h, const wchar_t* text, int size);

// The mask's click and key handlers: every button-up is handled, Esc leaves the bed.
int HandleBedScreenClick();
int HandleBedScreenKey(WPARAM key);
int LeaveBed();
int SleepComputer();
int ShutDownComputer();

// The real actions: SetSuspendState from the system folder's powrprof.dll, and a planned
// power-off through ExitWindowsEx with the shutdown privilege.
bool SuspendThroughPowerProfile();
bool PowerOffThroughExitWindows();
