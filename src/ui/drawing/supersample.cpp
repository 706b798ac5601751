/*
 * Renders a painter at four times the size and averages the result into one shared canvas, which
 * stays available for copying until the next render replaces it.
 */
#include "ui/drawing/supersample.h"

#include "ui/drawing/downsample_kernel.h"
#include "ui/drawing/gdi_scope.h"

SupersampleCanvas gSupersampleCanvas;

namespace {

void ReleaseCanvas() {
    SupersampleCanvas& canvas = gSupersampleCanvas;
    // The bitmap must leave the DC before it can be deleted.
    if (canvas.dc && canvas.displaced) SelectObject(canvas.dc, canvas.displaced);
    if (canvas.bitmap) DeleteObject(canvas.bitmap);
    if (canvas.dc) DeleteDC(canvas.dc);
    canvas = SupersampleCanvas{};
}

}  // namespace

void RenderSupersampled(HWND hwnd, const SupersamplePainter& painter, int cx, int cy) {
    ReleaseCanvas();
    SupersampleCanvas& canvas = gSupersampleCanvas;
    canvas.dc = CreateCompatibleDC(nullptr);
    canvas.bitmap = pv::CreateDib32(canvas.dc, cx, cy, &canvas.pixels);
    if (canvas.dc && canvas.bitmap) {
        canvas.displaced = SelectObject(canvas.dc, canvas.bitmap);
        canvas.width = cx;
        canvas.height = cy;
    }
    Downsample4xIntoCanvas(hwnd, painter, cx, cy);
}

void Downsample4xIntoCanvas(HWND hwnd, const SupersamplePainter& painter, int cx, int cy) {
    SupersampleCanvas& canvas = gSupersampleCanvas;
    // The averaging writes straight into the canvas pixels, so the size must match the canvas
    // exactly.
    if (!painter || !canvas.pixels || cx != canvas.width || cy != canvas.height) return;
    pv::MemoryCanvas large(canvas.dc, 4 * cx, 4 * cy, pv::MemoryCanvas::Kind::kDib32);
    if (!large.Ok()) return;
    painter(hwnd, large.Dc(), 4);
    // GDI may still hold batched drawing; it must reach the bitmap before its pixels are read
    // directly.
    GdiFlush();
    pv::Downsample4x(large.Pixels(), canvas.pixels, cx, cy);
}
