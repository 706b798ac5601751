#pragma once

#include <windows.h>

// Flat GDI buttons: a face, then the text centred on one line.

// Face 0x9CBC1A, text 0xF4F4F4 ("Segoe UI" 18 px).
void DrawAccentButton(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text);
// Face `fill`, text at `size` (0: 16 when cy < 24, else 18).
void DrawFilledButton(HDC hdc, int x, int y, int cx, int cy, COLORREF fill, const wchar_t* text, int size,
                      COLORREF textColour);
// Face `colour` blended at alpha 150, text 0xF4F4F4 (16 px when cy < 24, else 18).
void DrawTranslucentButton(HDC hdc, int x, int y, int cx, int cy, COLORREF colour, const wchar_t* text);
// Face a linear gradient at `angle` degrees, text 16 or 18 px as above.
void DrawGradientButton(HDC hdc, int x, int y, int cx, int cy, COLORREF from, COLORREF to, int angle,
                        const wchar_t* text, COLORREF textColour);
