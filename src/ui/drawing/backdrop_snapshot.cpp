#include "ui/drawing/backdrop_snapshot.h"

#include "ui/drawing/blur.h"

HDC gBackdropDc = nullptr;

namespace {

HBITMAP gBackdropBitmap = nullptr;
HGDIOBJ gBackdropDisplaced = nullptr;

}  // namespace

void CaptureBackdropSnapshot(HWND window) {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    HDC windowDc = GetDC(window);
    if (gBackdropDc) {
        SelectObject(gBackdropDc, gBackdropDisplaced);
        DeleteObject(gBackdropBitmap);
        DeleteDC(gBackdropDc);
    }
    gBackdropDc = CreateCompatibleDC(windowDc);
    gBackdropBitmap = CreateCompatibleBitmap(windowDc, w, h);
    gBackdropDisplaced = SelectObject(gBackdropDc, gBackdropBitmap);
    PaintDesktop(gBackdropDc);
    BlurDcArea(gBackdropDc, 4, 6, true, 0, 0, w, h);
    BlurDcArea(gBackdropDc, 4, 2, true, 0, 0, w, h);
    ReleaseDC(window, windowDc);
}
