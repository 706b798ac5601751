#pragma once

#include <windows.h>

// GDI text in a rectangle (x, y, cx, cy). Fonts are made with the height field -size,
// so size is the character height in pixels; the background mode is left transparent.
//
// Modes: 0 one line, left, vertically centred; 1 one line, centred both ways; 2 one line,
// top-left; 3 centred horizontally from the top, line breaks kept; 4 top-left, line
// breaks kept; 5 (with a face name only) mode 0 struck out.

// "Segoe UI" 18 px, one line, centred both ways.
void DrawTextCentered(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, COLORREF colour);
// "Segoe UI" at `size` in modes 0 to 4; a null text or another mode draws nothing.
void DrawTextAligned(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, int size, int mode,
                     COLORREF colour);
// The same with a face name (at most 31 characters) in modes 0 to 5.
void DrawTextAlignedWithFont(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, int size,
                             const wchar_t* faceName, int mode, COLORREF colour);
