/*
 * Covers the primary screen with a borderless popup, fades it in, and closes it on a click or on
 * request. ShowScreenMask stores the callbacks in globals, creates a dialog-class window and swaps
 * in ScreenMaskWndProc, whose paint, click and key handling read those globals. One set of globals
 * serves whichever mask was opened last. Showing the mask does not wait for it to close.
 */
#include "ui/windows/screen_mask.h"

#include "ui/app_window.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/messages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/window_animations.h"

HWND gScreenMask = nullptr;
MaskPaintFunction gMaskPaint = nullptr;
MaskClickFunction gMaskClick = nullptr;
unsigned char gMaskArmed = 0;
MaskClickFunction gBedScreenClickHandler = nullptr;
MaskKeyFunction gBedScreenKeyHandler = nullptr;

namespace {

constexpr BYTE kPlainMaskAlpha = 200;

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintBuffered(hwnd, hdc, [](HWND window, HDC dc) {
        if (gMaskPaint) gMaskPaint(window, dc);
        else FillClientRect(window, dc, RGB(0, 0, 0));
    });
    EndPaint(hwnd, &ps);
}

void OnInitDialog(HWND hwnd) {
    gMaskArmed = 1;
    if (!gMaskPaint) {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(hwnd, 0, kPlainMaskAlpha, LWA_ALPHA);
    }
    OutputDebugStringW(L"Mask Created");
}

void FadeOutAndDestroy(HWND hwnd) {
    FadeOutWindow(hwnd);
    DestroyWindow(hwnd);
}

// The mask takes only its first button-up after set-up.
void OnLButtonUp(HWND hwnd) {
    if (!gMaskArmed) return;
    // Cleared before the handler or the fade runs, so a second button-up handled in the meantime
    // is ignored.
    gMaskArmed = 0;
    if (gMaskClick) {
        gMaskClick();
        return;
    }
    // An input box opened over the mask keeps it.
    if (FindWindowW(L"Pavolet.editctl", L"Pavolet_hEdit_legacy")) return;
    FadeOutAndDestroy(hwnd);
}

}  // namespace

int ShowScreenMask(MaskPaintFunction paint) {
    gMaskPaint = paint;
    // Fixed at opening time: a handler changed later affects the next mask, whereas the key
    // handler is looked up at each key press.
    gMaskClick = gBedScreenClickHandler;
    HWND hwnd = CreateWindowExW(0, L"#32770", L"Pavolet_Mask", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), gMainWindow, nullptr,
                                gInstance, nullptr);
    gScreenMask = hwnd;
    if (!hwnd) return -1;
    // The creation messages went to the dialog class's own procedure. From here on
    // ScreenMaskWndProc gets them, and WM_INITDIALOG is sent by hand once the fade is over.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScreenMaskWndProc));
    PumpMessagesFor(2);
    if (!IsWindow(hwnd)) return -1;
    ShowWindow(hwnd, SW_SHOW);
    FadeInWindow(hwnd);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_INITDIALOG, 0, 0);
    return -1;
}

LRESULT CALLBACK ScreenMaskWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(hwnd); break;
    case WM_INITDIALOG: OnInitDialog(hwnd); return 1;
    case WM_LBUTTONUP: OnLButtonUp(hwnd); break;
    case WM_KEYDOWN:
        if (gBedScreenKeyHandler) gBedScreenKeyHandler(wParam);
        break;
    case pv::kMsgMaskFadeClose: FadeOutAndDestroy(hwnd); break;
    case pv::kMsgMaskClose: DestroyWindow(hwnd); break;
    case WM_NCDESTROY:
        // A newer mask may already have taken the global, so only the matching handle is cleared.
        if (gScreenMask == hwnd) gScreenMask = nullptr;
        break;
    }
    // The handlers above may have destroyed the window.
    if (!IsWindow(hwnd)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
