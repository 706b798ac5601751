#include "ui/drawing/backdrop_snapshot.h"

#include <cstdint>

#include "ui/drawing/backdrop_blur.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/gdi_scope.h"

HDC gBackdropDc = nullptr;

namespace {

HBITMAP gBackdropBitmap = nullptr;
HGDIOBJ gBackdropDisplaced = nullptr;
// The DIB section's pixels and size, kept so that the next capture at the same size
// paints over them instead of making a new screen-sized bitmap.
std::uint32_t* gBackdropPixels = nullptr;
SIZE gBackdropSize{};

}  // namespace

void CaptureBackdropSnapshot(HWND window) {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    HDC windowDc = GetDC(window);
    const bool reuse = gBackdropDc && gBackdropPixels && gBackdropSize.cx == w && gBackdropSize.cy == h;
    if (gBackdropDc && !reuse) {
        SelectObject(gBackdropDc, gBackdropDisplaced);
        DeleteObject(gBackdropBitmap);
        DeleteDC(gBackdropDc);
        gBackdropPixels = nullptr;
    }
    if (!reuse) {
        gBackdropDc = CreateCompatibleDC(windowDc);
        // A DIB section, so that the blurs work on its pixels in place: the system's
        // HALFTONE stretching of a whole screen costs several times the blurs themselves.
        gBackdropBitmap = pv::CreateDib32(windowDc, w, h, &gBackdropPixels);
        if (!gBackdropBitmap) gBackdropBitmap = CreateCompatibleBitmap(windowDc, w, h);
        gBackdropDisplaced = SelectObject(gBackdropDc, gBackdropBitmap);
        gBackdropSize = {w, h};
    }
    PaintDesktopPicture(gBackdropDc);
    GdiFlush();
    if (!gBackdropPixels || !pv::BlurBackdropPixels(gBackdropPixels, w, h)) {
        BlurDcArea(gBackdropDc, 4, 6, true, 0, 0, w, h);
        BlurDcArea(gBackdropDc, 4, 2, true, 0, 0, w, h);
    }
    ReleaseDC(window, windowDc);
}
