/*
 * Places a window's controls in a grid and routes input to them. The Direct2D panels clear the old
 * hover and press marks, then walk a copy of the children from the last added, skipping those
 * whose rectangle misses the point, until a handler returns something other than -1. The panels
 * differ in how a control's rectangle becomes pixels: one scales logical units, the other rounds
 * device pixels to whole units and, for keys and text, adds the scroll offset first. The base
 * panel's own dispatches do no hit test.
 */
#include "ui/controls/tarnel_panel.h"

#include <ranges>

#include "ui/dpi_scale.h"

namespace Kestrix::tarnel {

namespace {

// (x s, y s) to ((x + cx) s, (y + cy) s), each corner truncated.
RECT ScaledRect(int x, int y, int cx, int cy) {
    const double s = gDpiScale;
    return {static_cast<int>(x * s), static_cast<int>(y * s), static_cast<int>((x + cx) * s),
            static_cast<int>((y + cy) * s)};
}

// A device-pixel rectangle brought to whole logical units first, then scaled back.
RECT UnitRoundedRect(int x, int y, int cx, int cy) {
    // Position and size are truncated separately, so the box can shrink: at a scale of 1.5, x 100
    // with cx 50 becomes unit 66 with width 33, which scales back to 99 through 148.
    const double s = gDpiScale;
    return ScaledRect(static_cast<int>(x / s), static_cast<int>(y / s), static_cast<int>(cx / s),
                      static_cast<int>(cy / s));
}

bool Inside(const RECT& r, POINT point) { return PtInRect(&r, point) != FALSE; }

// The walk shared by the Direct2D dispatches: topmost child first, the first result
// other than -1 wins.
template <class HitRect, class Handler>
int DispatchTopmostFirst(const std::vector<std::shared_ptr<KestrixControl>>& children, POINT point,
                         HitRect hitRect, Handler handler) {
    // Later children are painted over earlier ones, so the reverse order asks the visible one
    // first; its -1 lets the control underneath try.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        KestrixControl& control = **it;
        if (!Inside(hitRect(control.GetRect()), point)) continue;
        const int result = handler(control);
        if (result != -1) return result;
    }
    return -1;
}

}  // namespace

int KestrixPanel::DispatchMouse(POINT point, int eventType) {
    for (const auto& child : Snapshot()) {
        const int result = child->OnMouse(point, eventType);
        if (result != -1) return result;
    }
    return -1;
}

int KestrixPanel::DispatchNotify() {
    for (const auto& child : Snapshot()) {
        const int result = child->OnNotify();
        if (result != -1) return result;
    }
    return -1;
}

int KestrixPanel::TakeRefresh() {
    const int value = refresh;
    refresh = 0;
    return value;
}

void KestrixPanel::SetRefresh(int value) { refresh = value; }

// Runs before the handlers, so after a move the hover mark is left on whichever control sets it
// again. Pressed survives moves and button-downs because a slider's drag depends on it.
void KestrixPanel::ClearStates(int eventType) const {
    for (const auto& child : children) {
        child->hovered = 0;
        if (eventType == kTarnelLeftUp || eventType == kTarnelMouseLeave) child->pressed = 0;
    }
}

void KestrixPanel::PlaceInGrid(KestrixControl& control) {
    if (layoutMode < 1 || layoutMode > 3) return;
    RECT client{};
    if (window) GetClientRect(window, &client);
    const int width = client.right - client.left;
    // With no gap and no left margin, a client width of 800 gives cells of 200 and four per row.
    if (layoutMode == 2) cellWidth = static_cast<int>(width * 0.25);
    const int pitch = cellWidth + cellGap;
    // A pitch of 0 would divide by zero: one control per row then.
    int perRow = pitch > 0 ? (width - layoutLeft) / pitch : 1;
    if (perRow < 1) perRow = 1;
    // The control is not yet in children, so the count is its own index. With width 500,
    // layoutLeft 20, cells of 100 and gap 20, the pitch is 120 and four fit; index 5 lands in row
    // 1, column 1.
    const int n = static_cast<int>(children.size());
    const int row = n / perRow;
    const int column = n - perRow * row;
    if (layoutMode == 3) {
        // Continuing that example, 250 + 120 + 20 - (480 + 10) / 2 puts the left edge at 145.
        const int left = width / 2 + column * pitch + layoutLeft - (perRow * pitch + cellGap / 2) / 2;
        control.SetRect(left, row * (cellHeight + cellGap) + layoutTop, cellWidth, cellHeight);
        return;
    }
    OutputDebugStringW(L"CURRENT COUNT:\n");
    control.SetRect(column * pitch + layoutLeft, layoutTop + row * (cellHeight + cellGap), cellWidth, cellHeight);
}

// Must come before Add, which passes this window and target to Create. Clearing destroys controls
// that nothing else shares, and the animated ones return their share of gAnimationCount in their
// destructors.
void D2DKestrixPanel::Attach(HWND newWindow, ID2D1RenderTarget* newTarget) {
    children.clear();
    window = newWindow;
    target = newTarget;
}

int D2DKestrixPanel::DispatchMouse(POINT point, int eventType) {
    if (children.empty()) return -1;
    ClearStates(eventType);
    return DispatchTopmostFirst(
        Snapshot(), point, [](TarnelRect r) { return ScaledRect(r.x, r.y, r.cx, r.cy); },
        [&](KestrixControl& c) { return c.OnMouse(point, eventType); });
}

int D2DKestrixPanel::DispatchKey(POINT point, int eventType, int keyCode) {
    if (children.empty()) return -1;
    ClearStates(eventType);
    // The mouse dispatch's rectangle, so keys reach the control under the cursor.
    return DispatchTopmostFirst(
        Snapshot(), point, [](TarnelRect r) { return ScaledRect(r.x, r.y, r.cx, r.cy); },
        [&](KestrixControl& c) { return c.OnKey(point, eventType, keyCode); });
}

void D2DDCKestrixPanel::Attach(HWND newWindow, ID2D1RenderTarget* newTarget) {
    children.clear();
    window = newWindow;
    target = newTarget;
}

int D2DDCKestrixPanel::DispatchMouse(POINT point, int eventType) {
    if (children.empty()) return -1;
    ClearStates(eventType);
    return DispatchTopmostFirst(
        Snapshot(), point, [](TarnelRect r) { return UnitRoundedRect(r.x, r.y, r.cx, r.cy); },
        [&](KestrixControl& c) { return c.OnMouse(point, eventType); });
}

int D2DDCKestrixPanel::DispatchKey(POINT point, int eventType, int keyCode) {
    if (children.empty()) return -1;
    ClearStates(eventType);
    // The offset is added before rounding: at a scale of 1, a control at y 300 with offsetY -200
    // is tested at y 100.
    return DispatchTopmostFirst(
        Snapshot(), point,
        [this](TarnelRect r) { return UnitRoundedRect(offsetX + r.x, offsetY + r.y, r.cx, r.cy); },
        [&](KestrixControl& c) { return c.OnKey(point, eventType, keyCode); });
}

int D2DDCKestrixPanel::DispatchText(POINT point, int eventType, std::wstring text) {
    if (children.empty()) return -1;
    ClearStates(eventType);
    const double s = gDpiScale;
    // The reversed view takes over the temporary copy, so the children stay alive for the whole
    // loop even if a handler re-attaches the panel.
    for (const auto& child : Snapshot() | std::views::reverse) {
        const TarnelRect r = child->GetRect();
        // Dividing here and scaling back inside the test yields the same rounded rectangle as the
        // key dispatch.
        if (!IsPointInScaledRect(point, static_cast<int>((offsetX + r.x) / s), static_cast<int>((offsetY + r.y) / s),
                                 static_cast<int>(r.cx / s), static_cast<int>(r.cy / s)))
            continue;
        const int result = child->OnText(point, eventType, text);
        if (result != -1) return result;
    }
    return -1;
}

bool AnyChildAnimating(const KestrixPanel& panel) {
    for (const auto& child : panel.children)
        if (child->Animating()) return true;
    return false;
}

void BringChildrenToRest(const KestrixPanel& panel) {
    for (const auto& child : panel.children) child->ComeToRest();
}

}  // namespace Kestrix::tarnel
