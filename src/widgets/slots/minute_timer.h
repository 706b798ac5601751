#pragma once

// Calendars and clocks change only when the minute does: their timer is aimed at the
// start of the next minute instead of waking every second.

#include <windows.h>

// Milliseconds from the local time to a little after the next minute begins.
UINT MillisecondsToNextMinute(const SYSTEMTIME& now);
// (Re-)arms the window's timer `id` for the next minute of the local time.
void ArmMinuteTimer(HWND hwnd, UINT_PTR id);
