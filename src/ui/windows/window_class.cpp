/*
 * Registers window classes from a few options, takes frame bits off a window and turns resize
 * bands into hit-test codes, keeping no state between calls.
 */
#include "ui/windows/window_class.h"

#include "resource.h"

namespace pv {

int ResizeEdgeHit(bool left, bool right, bool top, bool bottom) {
    // A corner point lies in two bands at once, so testing the edges first would turn the top left
    // corner into a plain edge.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return 0;
}

void StripWindowFrame(HWND hwnd) {
    constexpr LONG_PTR kFrameBits = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // Changes the style bits alone; the frame is worked out again once SetWindowPos is called with
    // SWP_FRAMECHANGED.
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) & ~kFrameBits);
}

bool RegisterWindowClass(const wchar_t* className, WNDPROC procedure, const WindowClassOptions& options) {
    HINSTANCE instance = options.instance ? options.instance : GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = options.style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    if (options.programIcon) {
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PAVOLET));
        wc.hIconSm = wc.hIcon;
    }
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = options.background;
    wc.lpszClassName = className;
    // A class that already exists keeps its first procedure and options; those given now have no
    // effect.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace pv
