/*
 * Opens a pop-up at the cursor and animates its size, opacity and rounded outline from a window
 * timer. ShowComboPopup fills gComboDescriptor and asks for the window; kMsgWindowCreated then
 * starts the timer, and each tick goes through OnTimer to Grow until the progress is complete.
 * Grow writes gComboAnimation, and the repaint it requests lets gComboPaint read those values.
 * Loss of activation ends in Close, which acts once per window.
 */
#include "ui/windows/combo_box.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/messages.h"
#include "ui/util/easing.h"

WindowDescriptor gComboDescriptor;
ComboPaintFunction gComboPaint = nullptr;
std::function<void(HWND)> gComboClick;
ComboAnimationState gComboAnimation;

namespace {

constexpr wchar_t kComboTitle[] = L"Pavolet.ComBox";
constexpr wchar_t kComboClass[] = L"Pavolet.ComBox.Class";
constexpr wchar_t kClosingProp[] = L"Pavolet.ComBox.Closing";
constexpr UINT_PTR kGrowTimer = 1;
constexpr UINT kGrowTimerMs = 10;
constexpr double kOpenWidth = 220;   // logical
constexpr double kOpenHeight = 59;   // logical
constexpr double kEaseDuration = 92;  // in progress units

void OnCreated(HWND hwnd) {
    ComboAnimationState& a = gComboAnimation;
    a.progress = 0;
    a.openScale = 0;
    SetTimer(hwnd, kGrowTimer, kGrowTimerMs, nullptr);
    const double s = gDpiScale;
    RECT r{};
    GetWindowRect(hwnd, &r);
    pv::WindowDc desktop(GetDesktopWindow());
    // The window is created without a width, so the sample points come from the open width of 220:
    // its left end, middle and right end, two logical pixels above the top.
    const int y = static_cast<int>(r.top - 2 * s);
    a.edgeColors[0] = GetPixel(desktop.Get(), r.left, y);
    a.edgeColors[1] = GetPixel(desktop.Get(), static_cast<int>(r.left + 109 * s), y);
    a.edgeColors[2] = GetPixel(desktop.Get(), static_cast<int>(r.left + 219 * s), y);
}

void Grow(HWND hwnd) {
    ComboAnimationState& a = gComboAnimation;
    const double s = gDpiScale;
    a.progress += 4;
    const double o = (a.progress + 10) / 50.0;
    // Cubic ease-in-out with its midpoint at o = 1: progress 4 gives o = 0.28 and about 2.4,
    // progress 40 gives 110, and progress 80 gives about 219.1.
    a.openScale = static_cast<float>(o < 1 ? 110 * o * o * o : 110 * (std::pow(o - 2, 3) + 2));
    a.width = static_cast<float>(CubicBezierEase(0.01, 0.73, 0.4, 1.17, a.progress, 0, kOpenWidth, kEaseDuration));
    a.widthAlt = static_cast<float>(CubicBezierEase(0.01, 0.73, 0.38, 1.17, a.progress, 0, kOpenWidth, kEaseDuration));
    a.height = static_cast<float>(CubicBezierEase(0.01, 0.73, 0.4, 1.17, a.progress, 0, kOpenHeight, kEaseDuration));

    const int width = static_cast<int>(a.width * s);
    const int height = std::min(static_cast<int>(a.height * s), static_cast<int>(gComboDescriptor.height * s + 15 * s));
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // SetLayeredWindowAttributes needs a layered window, so the style is added when it is not
    // there yet.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    // Opacity follows the progress, 10 of 255 at progress 4. Colour key 0 makes pure black pixels
    // fully transparent, which the paint function has to allow for.
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(static_cast<int>(a.progress * 2.55)),
                               LWA_COLORKEY | LWA_ALPHA);

    RECT c{};
    GetClientRect(hwnd, &c);
    // The system owns the region once it is set, so it is not deleted here.
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, c.right, c.bottom + 1, static_cast<int>(6 * s), static_cast<int>(6 * s)),
                 TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void OnTimer(HWND hwnd) {
    // Progress reaches 100 after 25 ticks and the next tick stops the timer. openScale keeps its
    // final value, which the WM_MOUSEMOVE case relies on.
    if (gComboAnimation.progress >= 99) {
        KillTimer(hwnd, kGrowTimer);
        gComboAnimation.progress = 0;
        return;
    }
    Grow(hwnd);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (gComboPaint) PaintBuffered(hwnd, hdc, gComboPaint);
    EndPaint(hwnd, &ps);
}

void Close(HWND hwnd) {
    // Hiding the window on its way out can deactivate it once more: close only once.
    if (GetPropW(hwnd, kClosingProp)) return;
    // GetPropW returns null for a missing property, so the stored value has to be non-zero.
    SetPropW(hwnd, kClosingProp, reinterpret_cast<HANDLE>(1));
    KillTimer(hwnd, kGrowTimer);
    DestroyWindow(hwnd);
}

void OnLButtonUp(HWND hwnd) {
    // Called from a copy: the click function may install another one.
    const std::function<void(HWND)> click = gComboClick;
    if (click) click(hwnd);
}

}  // namespace

int ShowComboPopup() {
    const double s = gDpiScale;
    const POINT cursor = CursorOnScreen();
    int x = cursor.x, y = cursor.y;
    // Opens to the left of the cursor when the right side has no room: at scale 1 on a 1920-pixel
    // screen, x = 1800 becomes 1580.
    if (cursor.x + kOpenWidth * s > GetSystemMetrics(SM_CXSCREEN)) x = static_cast<int>(cursor.x - kOpenWidth * s);
    if (cursor.y - 50 * s < 0) y = static_cast<int>(cursor.y + 50 * s);

    WindowDescriptor& d = gComboDescriptor;
    d.title = kComboTitle;
    d.className = kComboClass;
    d.wndProc = ComboPopupWndProc;
    d.style = WS_POPUP;
    d.x = x;
    d.y = y;
    d.width = 0;
    d.height = static_cast<int>(kOpenHeight * s);
    d.borderless = 1;
    return CreateWindowFromDescriptor(d);
}

LRESULT CALLBACK ComboPopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated: OnCreated(hwnd); return 0;
    case WM_TIMER:
        if (wParam == kGrowTimer) OnTimer(hwnd);
        return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
        gComboAnimation.activation = LOWORD(wParam);
        if (LOWORD(wParam) != WA_ACTIVE) Close(hwnd);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == 0) Close(hwnd);
        break;
    case WM_CLOSE: Close(hwnd); return 0;
    // Destroying the window again from here would send WM_DESTROY once more, without end.
    case WM_DESTROY: KillTimer(hwnd, kGrowTimer); return 0;
    case WM_NCDESTROY: RemovePropW(hwnd, kClosingProp); break;
    // Rewriting hwndInsertAfter while a change is pending keeps the pop-up among the topmost
    // windows. Because WM_WINDOWPOSCHANGED does not reach DefWindowProcW, it produces no WM_SIZE
    // or WM_MOVE.
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST; return 0;
    case WM_MOUSEMOVE:
        // openScale passes 219 from progress 80 on, so mouse moves repaint once the opening is
        // nearly done; before that the timer does the repainting.
        if (gComboAnimation.openScale >= 219) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: OnLButtonUp(hwnd); return 0;
    case WM_CREATE:
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING: return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
