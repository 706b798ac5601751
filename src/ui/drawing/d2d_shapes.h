#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>

// Small Direct2D drawing routines for either kind of render target. Rectangles are
// left, top, width, height in the target's device-independent pixels; colours are
// COLORREF 0x00BBGGRR with a separate opacity 0.0 to 1.0.

// A COLORREF as a Direct2D colour with the given opacity.
inline D2D1_COLOR_F ColourToD2D(COLORREF colour, float opacity) {
    return D2D1::ColorF(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f, opacity);
}

// Strokes the rounded rectangle with the border brush (border opacity, or the fill
// opacity when the border opacity is 0.0), then fills it unless `outlineOnly`.
void DrawRoundRectD2D(ID2D1RenderTarget* target, COLORREF fill, float x, float y, float width, float height,
                      float radius, float fillOpacity, float borderWidth, COLORREF borderColour, float borderOpacity,
                      bool outlineOnly);
// Fills the rectangle; skips the fill when no brush can be made.
void FillRectD2D(ID2D1RenderTarget* target, COLORREF colour, float x, float y, float width, float height,
                 float opacity);
// The file's 48 x 48 shell icon drawn at size x size as a new premultiplied bitmap of the
// target (the caller releases it), or null when the target is null or there is no icon.
ID2D1Bitmap* CreateBitmapFromShellIcon(ID2D1RenderTarget* target, const wchar_t* path, int size);
// Draws the whole bitmap into the square (x, y, size, size), nearest-neighbour.
void DrawBitmapD2D(ID2D1Bitmap* bitmap, ID2D1RenderTarget* target, int x, int y, int size);

using GdiOnD2DPainter = std::function<void(HWND, HDC)>;
// Lets a GDI painter draw on a GDI-compatible target inside its BeginDraw/EndDraw.
void DrawGdiOnD2D(HWND hwnd, ID2D1RenderTarget* target, const GdiOnD2DPainter& painter);

using RoundedClipCallback = std::function<void(HWND, ID2D1RenderTarget*, int x, int y, int width, int height)>;
// Calls the callback inside a layer masked by the rounded rectangle (both radii = radius).
void DrawInRoundedClip(HWND hwnd, ID2D1RenderTarget* target, float x, float y, float width, float height,
                       float radius, const RoundedClipCallback& callback);
// The same as DrawInRoundedClip.
void DrawInRoundedClipAt(HWND hwnd, ID2D1RenderTarget* target, float x, float y, float width, float height,
                         float radius, const RoundedClipCallback& callback);
