#pragma once

#include <windows.h>
#include <d2d1.h>

// DirectWrite text drawn from the top of the rectangle and wrapped at its width. The icon
// font's names ("Font Awesome 6 Free", "... Regular") draw from the icon-font collection.

void DrawTextD2D(ID2D1RenderTarget* target, const wchar_t* text, int x, int y, int width, int height, float size,
                 COLORREF colour, const wchar_t* family, float opacity);
// "Segoe UI" 400; centred horizontally when `centre` is 1.
void DrawTextSegoeD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width, float height,
                      float size, COLORREF colour, float opacity, int centre);
void DrawTextWeightD2D(ID2D1RenderTarget* target, const wchar_t* text, int x, int y, int width, int height,
                       float size, COLORREF colour, const wchar_t* family, float opacity, int weight);
// The given family at 400; centred horizontally when `centre` is 1.
void DrawTextFontD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width, float height,
                     float size, COLORREF colour, const wchar_t* family, float opacity, int centre);
// "Segoe UI" 600 (semibold).
void DrawTextSemiboldD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width,
                         float height, float size, COLORREF colour, float opacity);
