/*
 * Shows a short message in a frameless topmost window whose whole picture is drawn with Direct2D
 * and presented as a layered image. The message is stored as the window's caption and read back at
 * each drawing. CreatePopup installs the window procedure and sends WM_ACTIVATEAPP by hand, which
 * styles the window and draws it before it is shown; mouse moves draw it again. Closing by mouse
 * happens in the move handler, when the shared click flag is set over the close box.
 */
#include "ui/windows/message_popup.h"

#include <windowsx.h>

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "ui/util/text_util.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/window_class.h"

HWND gMessagePopup = nullptr;
int gMessagePopupHover = 0;

namespace {

// Longer messages are cut when painted.
constexpr int kMaxMessageLength = 1024;
constexpr COLORREF kHoverBarColour = 0x6A8A04;

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The close glyph's hot rectangle.
RECT CloseBox(HWND hwnd) {
    const double s = gDpiScale;
    // The 5 pixel offset is not scaled. At scale 1 and width 400 the box is x 350 to 390, y 5 to
    // 45; at scale 1.5 and width 360 it is x 285 to 345, y 5 to 72.
    const int left = static_cast<int>(ClientSize(hwnd).cx - 50 * s);
    return {left, 5, left + static_cast<int>(40 * s), static_cast<int>(45 * s) + 5};
}

HWND CreatePopup(HWND owner, int x, int y, int width, int height, const wchar_t* message) {
    // Made hidden and shown once it is subclassed and styled, so it never shows unstyled.
    HWND hwnd = CreateWindowExW(0, L"#32770", message ? message : L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                x, y, width, height, owner, nullptr, gInstance, nullptr);
    if (!hwnd) return nullptr;
    // Set before any message is pumped: if the window is destroyed during the first activation,
    // WM_NCDESTROY can still clear the handle.
    gMessagePopup = hwnd;
    // The dialog class's own procedure is replaced and not kept; unhandled messages go to
    // DefWindowProcW.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MessagePopupWndProc));
    SendMessageW(hwnd, WM_ACTIVATEAPP, 0, 0);
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

LRESULT OnActivateApp(HWND hwnd) {
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pv::StripWindowFrame(hwnd);
    // Read after the frame is stripped, so the new bits are added to the style that step left.
    // WS_EX_LAYERED is what lets the window be presented through UpdateLayeredWindow.
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_NOREDIRECTIONBITMAP | WS_EX_LAYERED);
    PumpMessagesFor(1);
    // The pumped messages may have destroyed the window.
    if (IsWindow(hwnd)) RenderMessagePopup(hwnd);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT box = CloseBox(hwnd);
    const bool inside = PtInRect(&box, pt);
    if (inside && gMouseClicked == 1) {
        // The click is consumed before the window goes, so it cannot be acted on a second time.
        // There is nothing left to draw after that, hence the early return.
        gMouseClicked = 0;
        DestroyWindow(hwnd);
        return 0;
    }
    if (inside) gMessagePopupHover = 1;
    else if (gMessagePopupHover) gMessagePopupHover = 0;
    RenderMessagePopup(hwnd);
    return 0;
}

LRESULT OnLButtonDown(HWND hwnd, LPARAM lParam) {
    const double s = gDpiScale;
    const int left = static_cast<int>(ClientSize(hwnd).cx - 40 * s);
    const RECT closeSquare{left, 0, left + static_cast<int>(30 * s), static_cast<int>(30 * s)};
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!PtInRect(&closeSquare, pt)) {
        POINT screen = pt;
        ClientToScreen(hwnd, &screen);
        // Passing the press on as a caption press lets the user drag a window that has no title
        // bar. Non-client messages carry screen coordinates, hence the conversion. Presses in the
        // close square are left out so that they can end as a click.
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Nothing is closed here: OnMouseMove destroys the popup once it finds gMouseClicked at 1
    // inside the close box.
    DeliverClick(hwnd, wParam, lParam);
    return 0;
}

}  // namespace

int ShowMessagePopup(HWND owner, int x, int y, const wchar_t* message) {
    // Returns without waiting for the popup to close. An earlier popup stays open, and
    // gMessagePopup then refers to the newer one.
    CreatePopup(owner, x, y, 400, 200, message);
    return -1;
}

int ShowTopNotice(HWND owner, const wchar_t* message) {
    // DestroyWindow delivers WM_NCDESTROY before it returns, so the handle is already null when
    // the new notice is made.
    if (gMessagePopup) DestroyWindow(gMessagePopup);
    const double s = gDpiScale;
    const int width = static_cast<int>(240 * s);
    // Two lines at scale 1.5 give 2 * 45 * 1.5 = 135 pixels.
    const int height = static_cast<int>(CountLines(message) * 45 * s);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    CreatePopup(owner, x, static_cast<int>(20 * s), width, height, message);
    return -1;
}

void RenderMessagePopup(HWND hwnd) { PresentLayeredWithDcTarget(hwnd, PaintMessagePopup); }

void PaintMessagePopup(HWND hwnd, ID2D1RenderTarget* target) {
    const double s = gDpiScale;
    const SIZE size = ClientSize(hwnd);
    const float w = static_cast<float>(size.cx), h = static_cast<float>(size.cy);
    const float fs = static_cast<float>(s);
    DrawRoundRectD2D(target, pv::PaletteTone10(), 2 * fs, 2 * fs, w - 4 * fs, h - 4 * fs, 12 * fs, 1.0f, 2 * fs,
                     pv::PaletteTone30(), 1.0f, false);
    wchar_t text[kMaxMessageLength + 1] = {};
    GetWindowTextW(hwnd, text, kMaxMessageLength + 1);
    // At scale 1 and width 400 the text area ends at x 370, just short of the close glyph at 372.
    DrawTextD2D(target, text, static_cast<int>(10 * s), static_cast<int>(10 * s), static_cast<int>(w - 40 * s),
                static_cast<int>(h - 20 * s), 17 * fs, pv::PaletteText(), L"Segoe UI", 1.0f);
    DrawTextD2D(target, L"\u274C", static_cast<int>(w - 28 * s), static_cast<int>(14.5 * s),
                static_cast<int>(40 * s), static_cast<int>(40 * s), 11 * fs, pv::PaletteText(),
                L"Font Awesome 6 Free", 1.0f);
    // The hover bar belongs in the layered image: GDI on the window DC of a window shown
    // through UpdateLayeredWindow never reaches the screen.
    if (gMessagePopupHover) {
        const RECT box = CloseBox(hwnd);
        // For a close box of x 350 to 390, y 5 to 45, the bar starts at (353, 43) and is 34 wide
        // and 2 high.
        FillRectD2D(target, kHoverBarColour, static_cast<float>(box.left + 3), static_cast<float>(box.bottom - 2),
                    static_cast<float>(box.right - box.left - 6), 2.0f, 1.0f);
    }
}

LRESULT CALLBACK MessagePopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATEAPP: return OnActivateApp(hwnd);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair merely validates the window, or WM_PAINT would keep coming; the picture itself
        // comes from RenderMessagePopup.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, wParam, lParam);
    case WM_MOVE:
    case WM_SIZE:
    case WM_COMMAND: return 0;
    case WM_NCDESTROY:
        // Nobody may later destroy a window that reuses this handle.
        if (gMessagePopup == hwnd) gMessagePopup = nullptr;
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
