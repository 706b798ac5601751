/*
 * Draws a blurred, tinted preview of the "Init" page while its window is being resized. The first
 * OnSizing call of a resize blurs the cached page once and keeps a copy; later calls stretch that
 * copy to the current client size and blit it straight to the window. EndResizePreview frees the
 * copy, so the next resize blurs the page afresh.
 */
#include "shell/resize_preview.h"

#include <cwchar>

#include "shell/main_window.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_transitions.h"

HBITMAP gSizingBlurBitmap = nullptr;
int gSizingBlurWidth = 0;
int gSizingBlurHeight = 0;
BYTE gSizingBlurValid = 0;

void OnSizing(HWND hwnd) {
    gPaintEnabled = 0;
    if (!pv::IsCurrentPage(pv::kPageInit)) {
        gPaintEnabled = 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return;
    if (!gSizingBlurValid && gPageCacheDc) {
        // The blur keeps its result only until its next call: take a copy of our own.
        HBITMAP blurred = BlurAreaToBitmapSigma(gPageCacheDc, 0, 0, w, h, 6, true, true, 6.0);
        if (blurred) {
            gSizingBlurWidth = w;
            gSizingBlurHeight = h;
            gSizingBlurBitmap = static_cast<HBITMAP>(CopyImage(blurred, IMAGE_BITMAP, 0, 0, 0));
            // After a failed copy this stays 0, and the next WM_SIZING tries again.
            gSizingBlurValid = gSizingBlurBitmap != nullptr;
        }
    }
    HDC windowDc = GetDC(hwnd);
    HDC frame = CreateCompatibleDC(windowDc);
    HBITMAP frameBitmap = CreateCompatibleBitmap(windowDc, w, h);
    HGDIOBJ frameOld = SelectObject(frame, frameBitmap);
    if (gSizingBlurValid) {
        HDC blurDc = CreateCompatibleDC(windowDc);
        HGDIOBJ blurOld = SelectObject(blurDc, gSizingBlurBitmap);
        SetStretchBltMode(frame, HALFTONE);
        SetBrushOrgEx(frame, 0, 0, nullptr);
        // The source is one sixth of the blurred size, rounded down: a page blurred at 1150 x 660
        // is read as 191 x 110, whatever w and h are by now.
        StretchBlt(frame, 0, 0, w, h, blurDc, 0, 0, gSizingBlurWidth / 6, gSizingBlurHeight / 6, SRCCOPY);
        SelectObject(blurDc, blurOld);
        DeleteDC(blurDc);
    }
    FillRectAlpha(frame, 0, 0, w, h, 200, pv::PaletteColor());
    BitBlt(windowDc, 0, 0, w, h, frame, 0, 0, SRCCOPY);
    SelectObject(frame, frameOld);
    DeleteObject(frameBitmap);
    DeleteDC(frame);
    ReleaseDC(hwnd, windowDc);
}

void EndResizePreview() {
    if (gSizingBlurBitmap) DeleteObject(gSizingBlurBitmap);
    gSizingBlurBitmap = nullptr;
    gSizingBlurValid = 0;
}
