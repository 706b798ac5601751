/*
 * Captures the desktop wallpaper into gCatcherDc by way of a short-lived, fully transparent
 * full-screen window. CaptureDesktopWithCatcher creates the window, forces a paint that draws the
 * wallpaper, copies the window's pixels and leaves a timer to destroy it. The copy outlives the
 * window and stays until the next capture replaces it, so users of gCatcherDc must not keep the
 * handle across captures.
 */
#include "widgets/placement/desktop_catcher.h"

#include "ui/messages.h"
#include "ui/windows/window_descriptor.h"

HDC gCatcherDc = nullptr;

namespace {

WindowDescriptor gCatcherDescriptor;
HBITMAP gCatcherBitmap = nullptr;
HGDIOBJ gCatcherDisplaced = nullptr;

// The bitmap has to be selected out before it is deleted, which is why the displaced object is
// kept. A null gCatcherDc means there is nothing to free.
void DropLastCapture() {
    if (!gCatcherDc) return;
    SelectObject(gCatcherDc, gCatcherDisplaced);
    DeleteObject(gCatcherBitmap);
    DeleteDC(gCatcherDc);
    gCatcherDc = nullptr;
    gCatcherBitmap = nullptr;
    gCatcherDisplaced = nullptr;
}

// Overwrites the globals without freeing them, so DropLastCapture must run first. If GetDC fails,
// gCatcherDc stays null.
void KeepCopyOf(HWND window, int width, int height) {
    HDC windowDc = GetDC(window);
    if (!windowDc) return;
    gCatcherDc = CreateCompatibleDC(windowDc);
    // Made from the window's DC, since the new memory DC would give a monochrome bitmap.
    gCatcherBitmap = CreateCompatibleBitmap(windowDc, width, height);
    gCatcherDisplaced = SelectObject(gCatcherDc, gCatcherBitmap);
    BitBlt(gCatcherDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintDesktop(dc);
    EndPaint(hwnd, &ps);
}

}  // namespace

void CaptureDesktopWithCatcher() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    WindowDescriptor& d = gCatcherDescriptor;
    d.title = kCatcherTitle;
    d.className = kCatcherClass;
    d.wndProc = CatcherWndProc;
    d.x = 0;
    d.y = 0;
    d.width = width;
    d.height = height;
    d.style = WS_POPUP;
    d.borderless = 1;
    d.showCommand = SW_SHOW;
    // On failure the previous capture is left in place.
    if (CreateWindowFromDescriptor(d) != 1 || !d.hwnd) return;

    // The paint must cover the whole client area even if something validated it already.
    InvalidateRect(d.hwnd, nullptr, FALSE);
    // Sent, not posted, so the wallpaper is drawn before the copy below is taken.
    SendMessageW(d.hwnd, WM_PAINT, 0, 0);
    DropLastCapture();
    KeepCopyOf(d.hwnd, width, height);
    SetTimer(d.hwnd, kCatcherLifeTimer, kCatcherLifeMs, nullptr);
}

LRESULT CALLBACK CatcherWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        // Alpha 0 hides the window from the user. It works only once WS_EX_LAYERED is set, hence
        // the order.
        SetLayeredWindowAttributes(hwnd, 0, 0, LWA_ALPHA);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == kCatcherLifeTimer) {
            // Window timers repeat, so it is stopped before the window goes.
            KillTimer(hwnd, kCatcherLifeTimer);
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, leaving the drawing to WM_PAINT.
        return 1;
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_MOVING:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case pv::kMsgWindowCreated:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
