#pragma once

// The calendar windows: one top-level window per used slot, kept at the bottom of the
// stack, with a 150-pixel side bar for link, opacity, colour and delete.

#include <windows.h>

inline constexpr wchar_t kCalendarClass[] = L"Pavolet.Calendars";
inline constexpr wchar_t kCalendarTitle[] = L"Pavolet.CalendarsFrame";
inline constexpr UINT_PTR kCalendarTimerMinute = 1;

// force 0 (start-up) reads the slot from the file and makes no window for a free slot;
// force 1 shows the record as it is in memory. 1 when a window was made or none was
// needed, 0 when creation failed.
int CreateCalendarWindow(int slot, int force);
// The gallery's calendar: null for the normal face, "Limpid" for the see-through one.
// The slot taken, or 0 when every slot is in use (the limit notice).
int CreateNewCalendar(const wchar_t* style);

// The calendar's slot from its user data, or 0 for a window that is no calendar.
int CalendarSlotOf(HWND hwnd);

// Highlights the day under the client point, one at a time.
void HandleCalendarDayHover(HWND hwnd, LPARAM point, const SYSTEMTIME& now, int slot);
LRESULT CALLBACK CalendarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
