#include "shell/backdrop.h"

#include "shell/startup.h"
#include "ui/drawing/blur.h"

HDC gBackdropDc = nullptr;

namespace {

HBITMAP gBackdropBitmap = nullptr;
HGDIOBJ gBackdropDisplaced = nullptr;

void InvalidateStickyNotes() {
    for (HWND note = FindWindowW(L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"); note;
         note = FindWindowExW(nullptr, note, L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"))
        InvalidateRect(note, nullptr, FALSE);
}

}  // namespace

void RebuildBackdrop(HWND mainWindow) {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    HDC windowDc = GetDC(mainWindow);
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
    ReleaseDC(mainWindow, windowDc);

    InvalidateStickyNotes();
    // The notes embedded in the icon layer are not top-level: a redraw of every
    // window reaches them.
    InvalidateRect(nullptr, nullptr, FALSE);
    InvalidateStickyNotes();
}
