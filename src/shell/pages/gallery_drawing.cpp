/*
 * Gives the gallery's painters two direct GDI fills, a supersampled box and a colour rule. The
 * fills go straight to the DC, while the box passes through the shared ButtonScratch record and
 * gSupersampleCanvas before it is copied.
 */
#include "shell/pages/gallery_drawing.h"

#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"

void DrawSupersampledBox(HWND window, HDC dc, const SupersampledBox& box) {
    ButtonScratchBlock& b = ButtonScratch;
    b.x = box.x;
    b.y = box.y;
    b.cx = box.cx;
    b.cy = box.cy;
    b.text = box.text ? box.text : L"";
    b.targetDc = dc;
    b.cornerRadius = box.cornerRadius;
    b.style = KestrixControlStyle(box.fill, pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(window, RenderRoundButton4x, box.cx, box.cy);
    // Without a canvas DC nothing is copied. A copy smaller than cx x cy leaves out the right and
    // bottom edges.
    if (gSupersampleCanvas.dc)
        BitBlt(dc, box.toX, box.toY, box.toCx, box.toCy, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

void DrawSolidRoundRect(HDC dc, int left, int top, int right, int bottom, int corner, COLORREF colour) {
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
    pv::GdiBrush brush(CreateSolidBrush(colour));
    // Destroyed in reverse order, the selections end before the pen and brush they hold.
    pv::SelectedObject usePen(dc, pen.Get());
    pv::SelectedObject useBrush(dc, brush.Get());
    RoundRect(dc, left, top, right, bottom, corner, corner);
}

void FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    pv::GdiBrush brush(CreateSolidBrush(colour));
    RECT area{left, top, right, bottom};
    FillRect(dc, &area, brush.Get());
}

COLORREF LiftWhenLight(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // A mean of exactly 128, a sum of 384, is returned unchanged.
    if (r + g + b <= 3 * 128) return colour;
    auto lift = [](int c) { return c > 224 ? 255 : c + 30; };
    return RGB(lift(r), lift(g), lift(b));
}
