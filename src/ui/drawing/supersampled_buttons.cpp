#include "ui/drawing/supersampled_buttons.h"

#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"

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
    DrawFilledRoundRect(hdc, 8, 8, factor * (b.cx - 7), factor * (b.cy - 7), factor * b.cornerRadius, b.text,
                        factor * b.style.fontSize, b.style.fillColor, b.style.textColor);
    if (b.backdrop) DeleteObject(b.backdrop);
    b.backdrop = nullptr;
}
