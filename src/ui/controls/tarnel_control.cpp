/*
 * Supplies the default behaviour behind the controls: input and notify handlers that decline with
 * -1, so a panel's walk goes on to the next child, and setters that store a rectangle or text.
 * Redraw and RedrawOn unpack another control's fields into the virtual DefineAndDraw, which draws
 * nothing unless a derived class overrides it. The hit test at the end maps logical units to
 * pixels through gDpiScale.
 */
#include "ui/controls/tarnel_control.h"

#include "ui/dpi_scale.h"

namespace Kestrix::tarnel {

int KestrixControl::Define(const wchar_t*, int, int, int, int, std::function<void()>, const wchar_t*,
                           const KestrixControlStyle&) {
    return 0;
}

int KestrixControl::DefineAndDraw(const wchar_t*, HWND, ID2D1RenderTarget*, int, int, int, int,
                                  std::function<void()>, const wchar_t*, const KestrixControlStyle&) {
    return 0;
}

int KestrixControl::OnKey(POINT, int, int) { return -1; }
int KestrixControl::OnText(POINT, int, std::wstring) { return -1; }
int KestrixControl::OnMouse(POINT, int) { return -1; }
int KestrixControl::OnNotify() { return -1; }
int KestrixControl::OnQuery() { return 0; }

int KestrixControl::SetRect(int left, int top, int width, int height) {
    x = left;
    y = top;
    cx = width;
    cy = height;
    positioned = 1;
    return 0;
}

int KestrixControl::SetTextAndRect(int left, int top, int width, int height, const wchar_t* newText, int flag) {
    positioned = 1;
    // The pointer is stored without copying the characters, so the caller's string must outlive
    // its use here; null leaves the present text.
    if (newText) text = newText;
    if (flag == 1) {
        x = left;
        y = top;
        cx = width;
        cy = height;
    }
    return 0;
}

void KestrixControl::Attach(KestrixControl control) {
    window = control.window;
    target = control.target;
    type = control.type;
    if (!text) text = L"NULL";
}

void KestrixControl::Redraw(KestrixControl control) {
    DefineAndDraw(control.type, control.window, control.target, control.x, control.y, control.cx, control.cy,
                  control.onClick, control.text, control.style);
}

void KestrixControl::RedrawOn(HWND onWindow, ID2D1RenderTarget* onTarget, KestrixControl control) {
    DefineAndDraw(control.type, onWindow, onTarget, control.x, control.y, control.cx, control.cy, control.onClick,
                  control.text, control.style);
}

TarnelRect KestrixControl::GetRect() { return {x, y, cx, cy}; }

void KestrixControl::Invalidate() const {
    if (window) InvalidateRect(window, nullptr, FALSE);
}

}  // namespace Kestrix::tarnel

int IsPointInScaledRect(POINT point, int x, int y, int cx, int cy) {
    const double s = gDpiScale;
    // Right and bottom are scaled from the sum, so neighbours share an edge: at a scale of 1.5, x
    // 3 with cx 5 ends at 12, where x 8 begins.
    const RECT r{static_cast<int>(x * s), static_cast<int>(y * s), static_cast<int>((x + cx) * s),
                 static_cast<int>((y + cy) * s)};
    return PtInRect(&r, point) ? 1 : 0;
}
