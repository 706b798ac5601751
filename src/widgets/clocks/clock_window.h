#pragma once

// The clock windows: one borderless layered tool window per used slot, kept at the
// bottom of the stack, dragged by the left button, edited through a right-click menu.

#include <windows.h>

inline constexpr wchar_t kClockClass[] = L"Pavolet.Clocks";
inline constexpr wchar_t kClockTitle[] = L"Pavolet.ClocksFrame";
inline constexpr UINT_PTR kClockTimerMinute = 1;

inline constexpr wchar_t kClockTooSmallText[] = L"字体过小~\n已设置为15";
inline constexpr wchar_t kClockTooFaintText[] = L"时钟不支持隐藏~已将Alpha设置为15.";

// force 0 (start-up) reads the slot from the file and makes no window for a free slot;
// force 1 shows the record as it is in memory. 1 when a window was made or none was
// needed, 0 when creation failed.
int CreateClockWindow(int slot, int force);
// The placement overlay's clock: at (x, y) with text size `size`. The slot taken, or 0
// when every slot is in use (the limit notice).
int CreateNewClock(int x, int y, int size);
// Connects the clocks to the placement overlay; called once at start-up.
void ConnectClockPlacement();
// True, after the limit notice, when no clock can be added.
bool RefuseNewClockAtLimit();

int ClockSlotOf(HWND hwnd);
// The clock menu's rows, as a right click opens them at the cursor.
void OpenClockMenu(HWND hwnd, int slot);
LRESULT CALLBACK ClockWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
