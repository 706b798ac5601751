#pragma once

#include <windows.h>

// width + 1 one-pixel columns from x to x + width, each from y 0 to height, stepped per
// channel from `from` to `to`. Nothing for a width of 0 or less.
void DrawHorizontalGradient(HDC hdc, int x, int width, int height, COLORREF from, COLORREF to);
// height + 1 one-pixel rows from y to y + height, each from x to x + width, stepped from
// grey RGB(180, 180, 180) to `to`. Nothing for a height of 0 or less.
void DrawVerticalGradient(HDC hdc, int x, int y, int width, int height, COLORREF to);
// A gradient of 2-px lines at `angle` degrees drawn into a cx x cy memory bitmap, which
// is then copied to (x, y).
void DrawLinearGradient(HDC hdc, int x, int y, int cx, int cy, COLORREF from, COLORREF to, int angle);
