#pragma once

// The calendar's face (themes 0 and 1) and its side bar.

#include <windows.h>

// Paints slot's calendar for the local time `now` on a DC of the client size. The
// window rectangle places the see-through face over the wallpaper backdrop.
void PaintCalendar(HDC dc, int slot, const SYSTEMTIME& now, const RECT& windowRect, SIZE client);
