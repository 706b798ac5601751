/*
 * Asks for a value from 0 to 100 in a modal popup with a track that can be dragged or wheeled, a
 * confirm button and a close mark. ShowSliderPopup seeds the shared result, creates the window and
 * runs a modal loop on gSliderDone. Presses and wheel turns are passed on as WM_MOUSEMOVE, where
 * the close mark is tested first and the container's controls after it. The slider changes its own
 * value and asks for a repaint, and painting copies that value into gSliderResult. The state is
 * global, so one popup can run at a time.
 */
#include "ui/windows/slider_popup.h"
#include "ui/windows/window_class.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/modal_loop.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"

KestrixControlContainer gSliderContainer;
HWND gSliderPopup = nullptr;
int gSliderInitial = 50;
int gSliderResult = 0;
int gSliderWheelStep = 0;

namespace {

using Kestrix::Window::Slider::TestControl;

constexpr COLORREF kFillColour = 0xC85C6C;
constexpr COLORREF kActiveColour = 0xFA8E9E;
constexpr COLORREF kCloseMarkColour = 0xC9C0BB;

bool gSliderDone = false;

// Made at the first run of the pop-up's procedure, after the palette is loaded, and kept.
TestControl& SliderControl() {
    static TestControl control;
    return control;
}

// Uses a throwaway "Button2" control as a rounded-rectangle painter; it has no callback and joins
// no container. Fractions are cut off, so 84.29 becomes 84.
void DrawRounded(HWND window, HDC dc, double x, double y, double cx, double cy, COLORREF face, int corner) {
    KestrixControlStyle style;
    style.fillColor = face;
    style.cornerRadius = corner;
    Kestrix::KestrixControl part;
    part.DefineAndDraw(L"Button2", window, dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx),
                       static_cast<int>(cy), {}, L"", style);
}

void SliderPopupClose() {
    DestroyWindow(gSliderPopup);
    pv::EndModalLoop(gSliderDone);
}

void OnMouseMove(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // A click shows up here as a move with gMouseClicked at 1, and resetting the flag uses it up.
    // Closing puts the initial value back over whatever painting has stored.
    if (IsCursorOver(hwnd, client.right - 40, 6, 35, 35) && gMouseClicked == 1) {
        gMouseClicked = 0;
        gSliderResult = gSliderInitial;
        DestroyWindow(hwnd);
        pv::EndModalLoop(gSliderDone);
        return;
    }
    // No control claimed the cursor, so the hover look is cleared with one repaint; the flag keeps
    // later moves from repainting again.
    if (gSliderContainer.Dispatch() == -1 && gMouseHovered == 1) {
        gMouseHovered = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // In a 380 px wide client the band ends at x = 345, just before the close mark drawn from 346.
    // A press in it is passed on as a caption press, so Windows moves the window and the slider
    // sees no press.
    const RECT band{0, 0, client.right - 35, 40};
    if (PtInRect(&band, pt)) {
        POINT screen = pt;
        ClientToScreen(hwnd, &screen);
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return;
    }
    gMouseDown = 1;
    SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
}

}  // namespace

namespace Kestrix::Window::Slider {

void TestControl::Draw(HWND hwnd, HDC hdc) {
    const int X = trackX, Y = trackY, W = trackWidth, H = trackHeight, v = value;
    // The knob is centred on X + 3v: for v = 50, X = 40 and H = 20 it runs from 175 to 205, centre
    // 190.
    const double knobLeft = 3 * v + X - 0.75 * H;
    const double knobTop = Y - H / 3.5;
    const int knob = static_cast<int>(1.5 * H);
    if (active) {
        pv::GdiPen pen(CreatePen(PS_SOLID, 2, kFillColour));
        pv::GdiBrush brush(CreateSolidBrush(kFillColour));
        {
            pv::SelectedObject usePen(hdc, pen.Get());
            pv::SelectedObject useBrush(hdc, brush.Get());
            const int left = static_cast<int>(knobLeft), top = static_cast<int>(knobTop);
            RoundRect(hdc, left, top, left + knob - 4, top + knob - 4, 2 * H, 2 * H);
        }
        // The blur softens whatever is already in the area, so the glow comes first and the
        // number, track and knob are drawn sharp over it.
        BlurDcArea(hdc, 3, 2, false, X - 30, Y - 20, W + 60, H + 40);
        const std::wstring number = std::to_wstring(v);
        DrawTextCentered(hdc, static_cast<int>(3 * v + X - 1.5 * H), Y - 35, 3 * H, 16, number.c_str(),
                         pv::PaletteText());
    }
    // The bar overshoots the track by 13 px at each end, so at value 0 the fill is a 26 px stub
    // under the 30 px knob.
    const double end = H / 1.5;
    DrawRounded(hwnd, hdc, X - end, Y, 2 * end + W, H, pv::PaletteTone30(), 12);
    DrawRounded(hwnd, hdc, X - end, Y, 2 * end + 3 * v, H, active ? kActiveColour : kFillColour, 12);
    DrawRounded(hwnd, hdc, knobLeft, knobTop, knob, knob, kActiveColour, 2 * H);
}

int TestControl::HandleMouse() {
    // Applied before the area test, so the wheel does not need the cursor on the track; 99 plus a
    // step of 2 stops at 100.
    value = std::clamp(value + gSliderWheelStep, 0, 100);
    // PtInRect leaves out the right edge, so the extra pixel lets x = 340 count, and (340 - 40) /
    // 3 reaches 100.
    const RECT area{trackX, trackY - 10, trackX + trackWidth + 1, trackY + trackHeight + 10};
    const POINT pt = CursorInClient(window);
    if (!PtInRect(&area, pt)) {
        active = 0;
        return -1;
    }
    if (gMouseClicked == 1) gMouseClicked = 0;
    if (gMouseDown == 1) {
        // The area starts at the track's left edge, so this stays within 0 to 100.
        value = std::clamp(static_cast<int>(pt.x - 40) / 3, 0, 100);
        gPageDirty = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        active = 1;
        gPageDirty = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    return 0;
}

void TestControl::AttachAndDraw(HWND hwnd, HDC hdc, Kestrix::KestrixControl*) {
    window = hwnd;
    Draw(hwnd, hdc);
}

}  // namespace Kestrix::Window::Slider

void PlaceInSliderGrid(Kestrix::KestrixControl* control) { gSliderContainer.PlaceInGrid(control); }

void PaintSliderPopup(HWND hwnd, HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillClientRect(hwnd, dc, pv::PaletteTone10());
    DrawCrossMark(dc, client.right - 34, 6, 25, 25, 4, kCloseMarkColour);
    // The container is refilled on every paint. The button goes in as a copy, the slider by
    // address, so the slider's value and hover state carry over from paint to paint.
    gSliderContainer.Reset(hwnd, dc);

    KestrixControlStyle style;
    style.fillColor = 0xC85C6C;
    style.textColor = 0xF4F4F4;
    style.hoverColor = 0xFA8E9E;
    style.cornerRadius = 12;
    Kestrix::KestrixControl confirm;
    confirm.Define(L"Button2", client.right / 2 - 60, client.bottom - 60, 120, 40, SliderPopupClose, L"确定", style);
    confirm.RedrawOn(gSliderContainer.window, gSliderContainer.dc, confirm);
    gSliderContainer.controls.push_back(confirm);

    TestControl& slider = SliderControl();
    slider.trackX = 40;
    slider.trackY = 90;
    slider.trackWidth = 300;
    slider.trackHeight = 20;
    PlaceInSliderGrid(&slider);
    slider.AttachAndDraw(hwnd, dc);
    gSliderContainer.controlRefs.push_back(&slider);
    gSliderResult = slider.value;
}

int ShowSliderPopup(HWND owner, int value) {
    gSliderInitial = value;
    // Set before the window exists, because WM_CREATE reads it; if creation fails, the caller
    // still finds the opening value here.
    gSliderResult = value;
    gSliderDone = false;
    pv::ModalOwner modal(owner);
    RECT ownerRect{};
    if (owner) GetWindowRect(owner, &ownerRect);

    pv::RegisterWindowClass(L"Pavolet.Slider.Class", SliderPopupWndProc, {.instance = gInstance});

    HWND popup = CreateWindowExW(0, L"Pavolet.Slider.Class", L"Pavolet_hSlider_legacy",
                                 WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, ownerRect.left,
                                 ownerRect.top + 1, 380, 230, nullptr, nullptr, gInstance, nullptr);
    gSliderPopup = popup;
    if (!popup) return 0;
    SendMessageW(popup, WM_CREATE, 0, 0);
    CenterWindowOnScreen(popup);
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pv::StripWindowFrame(popup);
    RegisterShadowWindowClass();
    Kestrix::Window::OuterShadow::DropShadow(nullptr, 160, 60, 25, 0, 0).Create(popup);

    if (pv::RunModalLoop(popup, gSliderDone) != pv::ModalEnd::kDone) {
        // Ended from outside: answered as if closed with the close mark.
        gSliderResult = gSliderInitial;
        if (IsWindow(popup)) DestroyWindow(popup);
    }
    return 0;
}

LRESULT CALLBACK SliderPopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Runs twice, from CreateWindowExW and from the explicit send, so it has to stay repeatable.
    // The system owns the region after SetWindowRgn, so it is not deleted here. An opening value
    // of 130 is shown as 100.
    case WM_CREATE: {
        OutputDebugStringW(L"Mask Created");
        RECT r{};
        GetWindowRect(hwnd, &r);
        SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, 4, 4), TRUE);
        SliderControl().value = std::clamp(gSliderResult, 0, 100);
        return 1;
    }
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        PaintBuffered(hwnd, hdc, PaintSliderPopup);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(hwnd); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, wParam, lParam); break;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        break;
    case WM_MOUSEWHEEL:
        // The step counts only during the synchronous send below and is zeroed after it, or every
        // later move would add it again. OnMouseMove asks for the cursor itself, so the wheel's
        // screen point is not read.
        gSliderWheelStep += GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 2 : (GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? -2 : 0);
        SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        gSliderWheelStep = 0;
        break;
    case WM_NCDESTROY:
        if (gSliderPopup == hwnd) gSliderPopup = nullptr;
        break;
    }
    if (!IsWindow(hwnd)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
