#pragma once

#include <windows.h>

// Stateless GDI shapes and fills on a caller's DC, in device pixels. Every routine puts
// the DC's pen, brush and bitmap back before deleting what it made.

// Rectangle outline with a solid pen of the given width; hollow inside.
void DrawRectOutline(HDC hdc, int x, int y, int cx, int cy, int penWidth, COLORREF colour);
// Fills the window's whole client rectangle.
void FillClientRect(HWND hwnd, HDC hdc, COLORREF colour);
// A close mark of two 1-px lines inset from the rectangle's corners.
void DrawCrossMark(HDC hdc, int x, int y, int cx, int cy, int inset, COLORREF colour);
// Rounded outline in 0x978E89; hollow inside.
void DrawRoundRectOutline(HDC hdc, int x, int y, int cx, int cy, int corner, int penWidth);
// Rounded rectangle filled and outlined (2 px) in `fill`, then the text centred (mode 1).
void DrawFilledRoundRect(HDC hdc, int x, int y, int cx, int cy, int corner, const wchar_t* text, int textSize,
                         COLORREF fill, COLORREF textColour);
// Polygon filled and outlined (2 px) in one colour.
void DrawFilledPolygon(HDC hdc, const POINT* points, int count, COLORREF colour);
// A rectangle of one colour blended with constant alpha; a negative cx or cy extends it
// to the left of x or above y.
void FillRectAlpha(HDC hdc, int x, int y, int cx, int cy, int alpha, COLORREF colour);
// Blends the top-left cx x cy area of `source` onto hdc at (x, y) with constant alpha.
void BlendDcAlpha(HDC hdc, int x, int y, int cx, int cy, int alpha, HDC source);
// The settings toggle on row `row` (y = row x unit): state 0 off, 1 on, others nothing.
void DrawToggleSwitch(HDC hdc, int row, int state, double unit);
