/*
 * Holds the mouse flags that windows and controls share, and turns button-ups into clicks. A click
 * is a flag raised around a synchronous WM_MOUSEMOVE, during which a control that finds the cursor
 * inside its rectangle can act on it. The hit tests differ only in where their point comes from
 * and end in one rectangle test.
 */
#include "ui/controls/click_model.h"

#include "ui/windows/screen_mask.h"

std::atomic<int> gMouseDown = 0;
std::atomic<int> gMouseClicked = 0;
std::atomic<int> gMouseRightClicked = 0;
std::atomic<int> gMouseHovered = 0;
std::atomic<int> gStopAnimations = 0;
std::atomic<int> gAnimationCount = 0;
BYTE gButtonPressedDrawn = 0;

namespace {

// The right and bottom edges lie outside: x = 10 with width 20 accepts 10 to 29 but not 30.
int PointInRect(POINT pt, int x, int y, int width, int height, RECT* out) {
    RECT r{x, y, x + width, y + height};
    if (out) *out = r;
    return PtInRect(&r, pt) ? 1 : 0;
}

}  // namespace

void DeliverClick(HWND window, WPARAM wParam, LPARAM lParam) {
    gMouseClicked = 1;
    SendMessageW(window, WM_MOUSEMOVE, wParam, lParam);
    // SendMessageW returns after the window has handled the move, so a click that no control took
    // is dropped here instead of firing on a later move.
    gMouseClicked = 0;
    gMouseDown = 0;
}

void DeliverRightClick(HWND window, WPARAM wParam, LPARAM lParam) {
    gMouseRightClicked = 1;
    SendMessageW(window, WM_MOUSEMOVE, wParam, lParam);
    gMouseRightClicked = 0;
}

POINT CursorOnScreen() {
    POINT pt{};
    GetCursorPos(&pt);
    return pt;
}

POINT CursorInClient(HWND window) {
    POINT pt = CursorOnScreen();
    // Without a window the point stays in screen coordinates.
    if (window) ScreenToClient(window, &pt);
    return pt;
}

int IsCursorInRect(HWND window, int x, int y, int width, int height, RECT* out) {
    return PointInRect(CursorInClient(window), x, y, width, height, out);
}

int IsCursorOver(HWND window, int x, int y, int width, int height) {
    return IsCursorInRect(window, x, y, width, height, nullptr);
}

int IsCursorInScreenRect(int x, int y, int width, int height, RECT* out) {
    return PointInRect(CursorOnScreen(), x, y, width, height, out);
}

int IsMessagePointInRect(HWND, int x, int y, int width, int height, RECT* out, LPARAM lParam) {
    POINT pt{static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
    return PointInRect(pt, x, y, width, height, out);
}

int TestMessagePointInRect(HWND window, int x, int y, int width, int height, LPARAM lParam, int* result) {
    const int inside = IsMessagePointInRect(window, x, y, width, height, nullptr, lParam);
    if (result) *result = inside;
    return -1;
}

int HitTestMaskButton(int x, int y, int, int, const std::function<void()>& action) {
    if (gScreenMask && IsCursorOver(gScreenMask, x, y, 140, 40) && action) action();
    return -1;
}
