#pragma once

#include <windows.h>

// Drawing steps shared by the gallery's cards, the category page and the previews.

// A rounded rectangle rendered at four times its size over the DC's own backdrop
// (ButtonScratch and RenderRoundButton4x) at (x, y), cx x cy; the canvas is copied to
// (toX, toY), toCx x toCy. The DC must cover the window's client area.
struct SupersampledBox {
    int x, y, cx, cy;
    int cornerRadius;
    COLORREF fill;
    const wchar_t* text;  // empty for none
    int toX, toY, toCx, toCy;
};
void DrawSupersampledBox(HWND window, HDC dc, const SupersampledBox& box);

// A RoundRect with a 2-pixel pen and a brush of one colour, from (left, top) to
// (right, bottom).
void DrawSolidRoundRect(HDC dc, int left, int top, int right, int bottom, int corner, COLORREF colour);
// Fills (left, top) to (right, bottom).
void FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour);

// Each channel + 30 when the channels' mean is above 128 (above 224 gives 255).
COLORREF LiftWhenLight(COLORREF colour);
