#include "shell/resize_preview.h"

#include <cwchar>

#include "shell/main_window.h"
#include "ui/windows/page_transitions.h"

HBITMAP gSizingBlurBitmap = nullptr;
int gSizingBlurWidth = 0;
int gSizingBlurHeight = 0;
BYTE gSizingBlurValid = 0;

void OnSizing(HWND hwnd) {
    gPaintEnabled = 0;
    if (!gCurrentPage || wcscmp(gCurrentPage, pv::kPageInit) != 0) {
        gPaintEnabled = 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
}

void EndResizePreview() {
    if (gSizingBlurBitmap) DeleteObject(gSizingBlurBitmap);
    gSizingBlurBitmap = nullptr;
    gSizingBlurValid = 0;
}
