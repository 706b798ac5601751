/*
 * Converts the screen point to client coordinates and compares it with the four edges of the
 * client area.
 */
#include "ui/windows/frame_hit_test.h"

#include <windowsx.h>

int FrameZoneHitTest(HWND hwnd, LPARAM screenPoint, int border) {
    POINT pt{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(hwnd, &pt);
    RECT client{};
    GetClientRect(hwnd, &client);
    // With border 6 and width 100, x below 6 is left and x above 94 is right; points outside the
    // client area count as well.
    const bool left = pt.x < client.left + border, right = pt.x > client.right - border;
    const bool top = pt.y < client.top + border, bottom = pt.y > client.bottom - border;
    if (left && top) return HTTOPLEFT;
    if (right && top) return HTTOPRIGHT;
    if (left && bottom) return HTBOTTOMLEFT;
    if (right && bottom) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return 0;
}
