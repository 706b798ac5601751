/*
 * Copies the DC through a temporary memory DC into a bitmap that outlives it.
 */
#include "ui/drawing/gdi_capture.h"

HBITMAP CaptureClientBitmap(HWND hwnd, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // An empty client area still yields a 1 x 1 bitmap.
    const int w = client.right > 0 ? client.right : 1;
    const int h = client.bottom > 0 ? client.bottom : 1;
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, w, h);
    if (!bitmap) return nullptr;
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, hdc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}
