#pragma once

#include <windows.h>

#include <functional>

using GdiPainter = std::function<void(HWND, HDC)>;

// Double-buffers the whole client area: the painter draws into a memory DC that is then
// copied to (0, 0). Throws std::bad_function_call for an empty painter.
void PaintBuffered(HWND hwnd, HDC hdc, const GdiPainter& painter);
// With a cached DC copies cx x cy from its (0, sourceY) to (x, y); without one the painter
// draws into a cx x cy memory DC, copied from (0, sourceY) to (x, y).
void PaintRegionBuffered(HWND hwnd, HDC hdc, const GdiPainter& painter, int x, int y, int cx, int cy, int sourceY,
                         HDC cachedDc);
