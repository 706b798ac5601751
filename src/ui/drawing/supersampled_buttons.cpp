/*
 * Paints rounded buttons over what the target already shows, at four times the size for smooth
 * edges. The painter signature has no room for button settings, so they travel in the shared
 * ButtonScratch block, which must be filled before a renderer runs. DrawAcrylicButton does this,
 * has the canvas rendered and copies it to the target. Since block and canvas are shared, one
 * button must be finished before the next begins.
 */
#include "ui/drawing/supersampled_buttons.h"

#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/supersample.h"

ButtonScratchBlock ButtonScratch;

namespace {

// The scratch rectangle of the target DC's client area, stretched onto (0, 0, k cx, k cy).
void StretchBackdrop(HDC hdc, HDC backdropDc, int factor) {
    const ButtonScratchBlock& b = ButtonScratch;
    StretchBlt(hdc, 0, 0, factor * b.cx, factor * b.cy, backdropDc, b.x, b.y, b.cx, b.cy, SRCCOPY);
}

}  // namespace

void RenderRoundButton4x(HWND hwnd, HDC hdc, int factor) {
    ButtonScratchBlock& b = ButtonScratch;
    b.backdrop = CaptureClientBitmap(hwnd, b.targetDc);
    if (b.backdrop) {
        pv::MemoryDc source(hdc);
        pv::SelectedObject use(source.Get(), b.backdrop);
        StretchBackdrop(hdc, source.Get(), factor);
    }
    // The shape starts 8 enlarged pixels in, which is 2 final ones. With cx = 100 and factor 4 its
    // width is 372, so it ends at 380, or 95 final pixels.
    DrawFilledRoundRect(hdc, 8, 8, factor * (b.cx - 7), factor * (b.cy - 7), factor * b.cornerRadius, b.text,
                        factor * b.style.fontSize, b.style.fillColor, b.style.textColor);
    if (b.backdrop) DeleteObject(b.backdrop);
    b.backdrop = nullptr;
}

void RenderAcrylicButton4x(HWND hwnd, HDC hdc, int factor) {
    ButtonScratchBlock& b = ButtonScratch;
    const int width = factor * b.cx;
    const int height = factor * b.cy;
    b.backdrop = CaptureClientBitmap(hwnd, b.targetDc);
    {
        // The inner scope takes the backdrop out of this DC before the DeleteObject at the end.
        pv::MemoryDc source(hdc);
        pv::SelectedObject useBackdrop(source.Get(), b.backdrop);
        if (b.backdrop) StretchBackdrop(hdc, source.Get(), factor);

        pv::MemoryCanvas layer(hdc, width, height);
        pv::MemoryCanvas mask(hdc, width, height);
        if (layer.Ok() && mask.Ok()) {
            RECT all{0, 0, width, height};
            // Black outside and white inside: the mask has the same geometry as the round button.
            FillRect(mask.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DrawFilledRoundRect(mask.Dc(), 8, 8, factor * (b.cx - 7), factor * (b.cy - 7), factor * b.cornerRadius,
                                L"", 0, RGB(255, 255, 255), RGB(255, 255, 255));
            if (b.backdrop) StretchBackdrop(layer.Dc(), source.Get(), factor);
            // The radius is in enlarged pixels, so 10 spans 2.5 final ones at factor 4. With
            // blurExtra 5 the next argument is 5 - 1 + 15 + 4 = 23.
            if (b.blurRadius != 0)
                BlurDcArea(layer.Dc(), b.blurRadius, static_cast<int>(b.blurExtra - 1 + 1.5 * b.blurRadius + factor),
                           b.blurThreads, 0, 0, width, height);
            // Tint and text come after the blur, so the text stays sharp.
            FillRectAlpha(layer.Dc(), 0, 0, width, height, b.alpha, b.style.fillColor);
            if (b.text) DrawTextAligned(layer.Dc(), 0, 0, width, height, b.text, factor * b.style.fontSize, 1,
                                        b.style.textColor);
            // White is the mask's see-through colour, so only its black corners reach the
            // layer; then black is the layer's, so only the button covers the backdrop.
            TransparentBlt(layer.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, width, height, RGB(255, 255, 255));
            // The colour key is exact: any pure black layer pixel, inside the button too, leaves
            // the unblurred backdrop in view.
            TransparentBlt(hdc, 0, 0, width, height, layer.Dc(), 0, 0, width, height, RGB(0, 0, 0));
        }
    }
    if (b.backdrop) DeleteObject(b.backdrop);
    b.backdrop = nullptr;
}

void DrawAcrylicButton(HWND hwnd, HDC hdc, int x, int y, int cx, int cy, int corner, int alpha, int blurRadius,
                       int blurExtra, bool blurThreads, const wchar_t* text, const KestrixControlStyle& style) {
    ButtonScratchBlock& b = ButtonScratch;
    b.x = x;
    b.y = y;
    b.cx = cx;
    b.cy = cy;
    b.text = text;
    b.targetDc = hdc;
    b.cornerRadius = corner;
    b.style = style;
    b.alpha = alpha;
    b.blurRadius = blurRadius;
    b.blurExtra = blurExtra;
    b.blurThreads = blurThreads;
    // The canvas is at least as wide as it is high: a 30 x 40 button gets 40 x 40.
    RenderSupersampled(hwnd, RenderAcrylicButton4x, cx > cy ? cx : cy, cy);
    // Leaves out the canvas's right and bottom edges, which include the strips that stay black.
    // For cx = 100, columns 0 to 94 are copied, just reaching the shape's right edge.
    BitBlt(hdc, x + 1, y + 1, cx - 5, cy - 5, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}
