#pragma once

#include <windows.h>

// The blurred page preview of the resize under way.
extern HBITMAP gSizingBlurBitmap;
extern int gSizingBlurWidth;
extern int gSizingBlurHeight;
extern BYTE gSizingBlurValid;

// WM_SIZING: painting stops while the window is resized; on the "Init" page a
// blurred preview of the page is drawn instead.
void OnSizing(HWND hwnd);
// WM_EXITSIZEMOVE: drops the preview of the finished resize.
void EndResizePreview();
