/*
 * Paints off screen and copies the result over in one BitBlt, so half-drawn content never reaches
 * the target DC. When the memory canvas cannot be made, nothing is painted.
 */
#include "ui/drawing/gdi_buffers.h"

#include "ui/drawing/gdi_scope.h"

void PaintBuffered(HWND hwnd, HDC hdc, const GdiPainter& painter) {
    if (!painter) throw std::bad_function_call();
    RECT client{};
    GetClientRect(hwnd, &client);
    pv::MemoryCanvas buffer(hdc, client.right, client.bottom);
    if (!buffer.Ok()) return;
    painter(hwnd, buffer.Dc());
    BitBlt(hdc, 0, 0, client.right, client.bottom, buffer.Dc(), 0, 0, SRCCOPY);
}

void PaintRegionBuffered(HWND hwnd, HDC hdc, const GdiPainter& painter, int x, int y, int cx, int cy, int sourceY,
                         HDC cachedDc) {
    // A cached DC takes precedence: the painter is not called and may even be empty.
    if (cachedDc) {
        BitBlt(hdc, x, y, cx, cy, cachedDc, 0, sourceY, SRCCOPY);
        return;
    }
    if (!painter) throw std::bad_function_call();
    pv::MemoryCanvas buffer(hdc, cx, cy);
    if (!buffer.Ok()) return;
    painter(hwnd, buffer.Dc());
    BitBlt(hdc, x, y, cx, cy, buffer.Dc(), 0, sourceY, SRCCOPY);
}
