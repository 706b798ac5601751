/*
 * Runs windows whose messages are handled by an object. Init files a handler under the class name,
 * Create makes the window from a descriptor, and TarnelWindowProc finds the handler by the
 * window's class and so reaches HandleMessage. Painting goes through Direct2D, mouse input goes to
 * the panel, and a timer keeps repainting while a child is animating. Init has to come before
 * Create, since creation already sends messages that look up the handler.
 */
#include "ui/windows/tarnel_window.h"

#include <windowsx.h>

#include <cmath>

#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/messages.h"
#include "ui/windows/window_class.h"
#include "ui/windows/window_descriptor.h"

std::map<std::wstring, TarnelHandler> gTarnelHandlers;

namespace {

constexpr int kEdge = 5;  // resize band of the own frame, in pixels

POINT MessagePoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

TarnelWindow::TarnelWindow()
    : wndProc(TarnelWindowProc), panel(new Kestrix::tarnel::D2DKestrixPanel),
      alive_(std::make_shared<TarnelWindow*>(this)) {}

TarnelWindow::~TarnelWindow() {
    // Handlers still in the map fall back to the default procedure.
    *alive_ = nullptr;
    // Goes after alive_ is emptied, so no later message can reach a deleted panel.
    delete panel;
}

void TarnelWindow::Init(int left, int, int w, int h, const wchar_t* name, const wchar_t* caption) {
    x = left;
    y = 0;
    width = w;
    height = h;
    className = name;
    title = caption;
    // Holds the shared alive_ cell, not this, so the entry may outlive the object. There is one
    // handler per class name: a later Init with the same name takes over the messages of windows
    // already open.
    gTarnelHandlers[name] = [alive = alive_](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (TarnelWindow* owner = *alive) return owner->HandleMessage(window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    };
}

int TarnelWindow::Create() {
    WindowDescriptor d;
    d.hInstance = hInstance;
    d.title = title;
    d.className = className;
    d.wndProc = wndProc;
    d.iconName = iconName;
    d.backgroundColor = backgroundColor;
    d.style = style;
    d.showCommand = showCommand;
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    // Only mode 1 asks the descriptor for a borderless window; mode 2 is carried out by the
    // WM_NCCALCSIZE and WM_NCHITTEST cases.
    d.borderless = frameMode == 1 ? 1 : 0;
    d.afterShow = afterShow;
    d.notifyMainWindow = notifyMainWindow;
    d.requireMainWindow = requireMainWindow;
    d.createCallback = createCallback;
    const int radius = cornerRadius;
    const int result = CreateWindowFromDescriptor(d, [radius](HWND window) {
        if (radius == 0) return;
        // The scale is rounded up to a whole number: a radius of 8 at scale 1.25 becomes 16.
        const int r = radius * static_cast<int>(std::ceil(gDpiScale));
        RECT client{};
        GetClientRect(window, &client);
        SetWindowRgn(window, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, r, r), TRUE);
    });
    // Messages sent during creation arrive before this, so HandleMessage works with its window
    // argument, not with hwnd. With a createCallback the field is left as it was.
    if (!createCallback) hwnd = d.hwnd;
    return result;
}

void TarnelWindow::Repaint(HWND window) const { InvalidateRect(window, nullptr, FALSE); }

void TarnelWindow::StopAnimations(HWND window) const {
    Kestrix::tarnel::BringChildrenToRest(*panel);
    KillTimer(window, pv::kTimerRepaint);
    KillTimer(window, pv::kTimerAnimate);
}

// Called after each paint, which closes the loop: paint, 10 ms timer, invalidate, paint. Setting a
// running timer again restarts it and adds no second one, and the first paint with no child
// animating ends the loop.
void TarnelWindow::KeepAnimationTimer(HWND window) const {
    if (Kestrix::tarnel::AnyChildAnimating(*panel)) {
        SetTimer(window, pv::kTimerAnimate, 10, nullptr);
    } else {
        KillTimer(window, pv::kTimerRepaint);
        KillTimer(window, pv::kTimerAnimate);
    }
}

LRESULT TarnelWindow::HitTestOwnFrame(HWND window, LPARAM lParam) const {
    POINT p = MessagePoint(lParam);
    ScreenToClient(window, &p);
    RECT r{};
    GetClientRect(window, &r);
    // In a client 400 px wide, x from 0 to 4 is the left band and 396 to 399 the right; a corner
    // sets two flags.
    const bool left = p.x < r.left + kEdge, right = p.x > r.right - kEdge;
    const bool top = p.y < r.top + kEdge, bottom = p.y > r.bottom - kEdge;
    if (const int code = pv::ResizeEdgeHit(left, right, top, bottom)) return code;
    return DefWindowProcW(window, WM_NCHITTEST, 0, lParam);
}

LRESULT TarnelWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
            StopAnimations(window);
            return 0;
        case WM_SIZE:
            ResizeHwndTarget(window, lParam);
            return 0;
        case WM_ACTIVATE:
            // Only a real loss of activation: a click that activates this window is not one.
            if (closeOnDeactivate == 1 && LOWORD(wParam) == WA_INACTIVE) {
                StopAnimations(window);
                DestroyWindow(window);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
                // What a child's HWND target draws does not always reach the screen; the
                // DC target's copy does. Logical units as on the HWND target.
                DrawWithDcTarget(window, dc, [this](HWND w, ID2D1RenderTarget* target) {
                    const float scale = static_cast<float>(gDpiScale);
                    target->SetTransform(D2D1::Matrix3x2F::Scale(scale, scale));
                    if (paintFunction) paintFunction(w, target);
                });
            } else {
                // At scale 1.5 this is 144 dpi, so one drawing unit covers 1.5 pixels, as with the
                // scale transform of the child branch.
                DrawWithHwndTarget(window, paintFunction, static_cast<float>(96.0 * gDpiScale));
            }
            EndPaint(window, &ps);
            if (IsWindow(window)) KeepAnimationTimer(window);
            return 0;
        }
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            // During WM_WINDOWPOSCHANGING the structure can still be edited, so a z-order change
            // is turned into topmost before it takes effect.
            if (keepTopmost == 1) reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_NCCALCSIZE:
            if (frameMode != 2) return DefWindowProcW(window, message, wParam, lParam);
            // All of the window is client area but its top pixel row.
            if (wParam)
                reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += 1;
            else
                reinterpret_cast<RECT*>(lParam)->top += 1;
            return 0;
        case WM_NCHITTEST:
            if (frameMode != 2) return DefWindowProcW(window, message, wParam, lParam);
            return HitTestOwnFrame(window, lParam);
        case WM_TIMER:
            if (wParam == pv::kTimerRepaint || (wParam == pv::kTimerAnimate && gAnimationCount > 0)) Repaint(window);
            return 0;
        case WM_MOUSEMOVE: {
            // Leave tracking ends with each WM_MOUSELEAVE, so it is asked for again on every move.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, HOVER_DEFAULT};
            TrackMouseEvent(&track);
            if (panel->DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != 0) Repaint(window);
            return 0;
        }
        case WM_LBUTTONDOWN:
            panel->DispatchMouse(MessagePoint(lParam), kTarnelLeftDown);
            return 0;
        case WM_LBUTTONUP:
            panel->DispatchMouse(MessagePoint(lParam), kTarnelLeftUp);
            return 0;
        case WM_RBUTTONUP:
            // The flag is up only during the synchronous send, so later moves are not taken for
            // right clicks.
            gMouseRightClicked = 1;
            SendMessageW(window, WM_MOUSEMOVE, wParam, lParam);
            gMouseRightClicked = 0;
            return 0;
        case WM_MOUSEWHEEL: {
            // One notch forward is 120, giving -18; one notch back gives 18.
            panel->SetRefresh(static_cast<int>(-GET_WHEEL_DELTA_WPARAM(wParam) * 0.15));
            // The wheel's point is on the screen; the move wants it in the client area.
            POINT p = MessagePoint(lParam);
            ScreenToClient(window, &p);
            SendMessageW(window, WM_MOUSEMOVE, wParam, MAKELPARAM(p.x, p.y));
            Repaint(window);
            return 1;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSELEAVE:
            // This message carries no point: lParam is 0, so the panel gets (0, 0) and the event
            // kind marks it as a leave.
            panel->DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
            Repaint(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TarnelWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    wchar_t name[512] = {};
    // Looked up anew for each message, so a class's handler can be replaced while its windows are
    // open.
    GetClassNameW(hwnd, name, 512);
    auto entry = gTarnelHandlers.find(name);
    if (entry == gTarnelHandlers.end() || !entry->second) return DefWindowProcW(hwnd, message, wParam, lParam);
    // A copy: the handler may replace its own entry while it runs.
    const TarnelHandler handler = entry->second;
    return handler(hwnd, message, wParam, lParam);
}
