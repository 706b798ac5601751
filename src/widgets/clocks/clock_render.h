#pragma once

// The clock's image: the time as anti-aliased outline glyphs, nothing else, put on the
// layered window with per-pixel alpha.

#include <windows.h>

#include <cstdint>

struct ClockRecord;

// Draws the time into premultiplied 32-bit pixels of w x h (top row first) at `alpha`.
// False, with nothing drawn, when neither the clock's family nor "arial" exists.
bool DrawClockGlyphs(std::uint32_t* pixels, int w, int h, const ClockRecord& clock, const SYSTEMTIME& now, int alpha);
// Renders the local time onto the clock window; the record's alpha unless it is lifted.
// The result of UpdateLayeredWindow.
BOOL RenderClockText(HWND hwnd, ClockRecord& clock);
