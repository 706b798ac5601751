/*
 * Paints three number blocks and a confirm button into a popup and turns wheel steps and a click
 * into one duration in seconds. A wheel message travels through gTimeWheelStep and a sent
 * WM_MOUSEMOVE to the container's dispatch and on to TimeBlock::HandleMouse, which changes the
 * value the next paint shows. Each paint fills gTimeSelectorContainer anew, so input is matched
 * against the controls as last drawn. The state is global, which allows for one selector at a
 * time.
 */
#include "ui/windows/time_selector.h"
#include "ui/windows/window_class.h"

#include <windowsx.h>

#include <cwchar>

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/modal_loop.h"
#include "ui/windows/window_animations.h"

Kestrix::Window::TimeSelector::TimeBlock gHoursBlock;
Kestrix::Window::TimeSelector::TimeBlock gMinutesBlock;
Kestrix::Window::TimeSelector::TimeBlock gSecondsBlock;
KestrixControlContainer gTimeSelectorContainer;
HWND gTimeSelector = nullptr;
int gTimeSelectorSeconds = 0;
std::int16_t gTimeWheelStep = 0;

namespace {

using Kestrix::Window::TimeSelector::TimeBlock;

bool gTimeSelectorDone = false;

// Jumps to the opposite end instead of taking a remainder: 60 gives 0 and -1 gives 59, but 75
// would also give 0. That is exact for steps of one.
int Wrapped(int value) {
    if (value >= 60) return 0;
    if (value < 0) return 59;
    return value;
}

const wchar_t* UnitLabel(int unit) {
    switch (unit) {
    case 0: return L"秒";
    case 1: return L"分钟";
    case 2: return L"小时";
    default: return L"Unknown";
    }
}

void PlaceBlock(HWND hwnd, HDC dc, TimeBlock& block, int x, int unit) {
    block.blockX = x;
    block.blockY = 30;
    block.blockWidth = 100;
    block.blockHeight = 140;
    block.unit = unit;
    PlaceInTimeSelectorGrid(&block);
    block.AttachAndDraw(hwnd, dc);
    gTimeSelectorContainer.controlRefs.push_back(&block);
}

void PaintSelector(HWND hwnd, HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillClientRect(hwnd, dc, pv::PaletteTone10());
    gTimeSelectorContainer.Reset(hwnd, dc);
    // Columns are 100 wide with gaps of 20, so 31 + 120 = 151 and 151 + 120 = 271. The button
    // lines up under the seconds; in a client height of 230 it starts at 180, 10 below the blocks'
    // end at 170.
    PlaceBlock(hwnd, dc, gHoursBlock, 31, 2);
    PlaceBlock(hwnd, dc, gMinutesBlock, 151, 1);
    PlaceBlock(hwnd, dc, gSecondsBlock, 271, 0);

    KestrixControlStyle style;
    style.fillColor = pv::PaletteTone30();
    style.hoverColor = 0xFA8E9E;
    style.fontSize = 16;
    Kestrix::KestrixControl confirm;
    confirm.Define(L"Button2", 271, client.bottom - 50, 100, 40, TimeSelectorConfirm, L"确定", style);
    confirm.RedrawOn(gTimeSelectorContainer.window, gTimeSelectorContainer.dc, confirm);
    gTimeSelectorContainer.controls.push_back(confirm);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    pv::MemoryCanvas canvas(hdc, client.right, client.bottom);
    if (canvas.Ok()) {
        PaintSelector(hwnd, canvas.Dc());
        BitBlt(hdc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

void OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT band{0, 0, client.right - 35, 40};
    const RECT blocks{40, 65, 40 + 302, 65 + 50};
    if (PtInRect(&band, pt)) {
        POINT screen = pt;
        ClientToScreen(hwnd, &screen);
        // Posing as a press on the caption lets the system move a window that has none. This
        // message carries screen coordinates, hence the conversion.
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    } else if (PtInRect(&blocks, pt)) {
        gMouseDown = 1;
        SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
    }
}

}  // namespace

namespace Kestrix::Window::TimeSelector {

void TimeBlock::Draw(HWND hwnd, HDC hdc) {
    value = Wrapped(value);
    std::swprintf(label_, sizeof label_ / sizeof label_[0], L"%02d", value);
    KestrixControlStyle face;
    face.fillColor = pv::PaletteTone30();
    face.textColor = 0x9CBC1A;
    face.hoverColor = 0xD16B0F;
    face.fontSize = 30;
    face.cornerRadius = 12;
    Kestrix::KestrixControl number;
    number.DefineAndDraw(L"Button2", hwnd, hdc, blockX, blockY, blockWidth, blockHeight, {}, label_, face);
    DrawTextAligned(hdc, blockX, blockY + blockHeight - 40, blockWidth, 40, UnitLabel(unit), 14, 1,
                    pv::PaletteText());
}

// A plain mouse move comes through here too but adds 0; a wheel turn at 59 with step 1 gives 0.
int TimeBlock::HandleMouse() {
    // Wrapped here as well, so a confirmation before the next paint never sees 60 or -1.
    if (IsCursorOver(window, blockX, blockY, blockWidth, blockHeight)) value = Wrapped(value + gTimeWheelStep);
    return -1;
}

// HandleMouse tests the cursor against the window stored here. The blocks outlive each selector
// window, so every new one has to pass through this call.
void TimeBlock::AttachAndDraw(HWND hwnd, HDC hdc, Kestrix::KestrixControl*) {
    window = hwnd;
    Draw(hwnd, hdc);
}

}  // namespace Kestrix::Window::TimeSelector

void PlaceInTimeSelectorGrid(Kestrix::KestrixControl* control) { gTimeSelectorContainer.PlaceInGrid(control); }

void TimeSelectorMouseMove(HWND hwnd) {
    if (gTimeSelectorContainer.Dispatch() == -1 && gMouseHovered == 1) {
        gMouseHovered = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void TimeSelectorConfirm() {
    gTimeSelectorSeconds = gHoursBlock.value * 3600 + gMinutesBlock.value * 60 + gSecondsBlock.value;
    // A copy, since WM_NCDESTROY sets gTimeSelector to null while DestroyWindow runs.
    HWND hwnd = gTimeSelector;
    FadeOutWindow(hwnd);
    DestroyWindow(hwnd);
    // Only ends a loop of this selector: one opened without an owner has none, and the
    // program's own loop must go on.
    pv::EndModalLoop(gTimeSelectorDone);
}

int ShowTimeSelector(int* seconds, HWND owner) {
    // Written before anything can fail, so a failed creation still leaves the caller the previous
    // answer. Every path returns 0, which tells nothing about success.
    if (seconds) *seconds = gTimeSelectorSeconds;
    gMouseClicked = 0;
    gTimeSelectorDone = false;
    pv::ModalOwner modal(owner);
    RECT ownerRect{};
    if (owner) GetWindowRect(owner, &ownerRect);

    pv::RegisterWindowClass(L"Pavolet.TimeSelector.Class", TimeSelectorWndProc, {.instance = gInstance});

    HWND selector = CreateWindowExW(0, L"Pavolet.TimeSelector.Class", L"Pavolet_hTimeSelector_legacy",
                                    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, ownerRect.left,
                                    ownerRect.top + 1, 400, 230, nullptr, nullptr, gInstance, nullptr);
    gTimeSelector = selector;
    if (!selector) return 0;
    CenterWindowOnScreen(selector);
    SendMessageW(selector, WM_CREATE, 0, 0);
    SetWindowPos(selector, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pv::StripWindowFrame(selector);
    RegisterShadowWindowClass();
    Kestrix::Window::OuterShadow::DropShadow(nullptr, 160, 60, 25, 0, 0).Create(selector);

    // With a null owner the test stops before RunModalLoop. IsWindow covers a selector that was
    // already gone when the loop ended.
    if (owner && pv::RunModalLoop(selector, gTimeSelectorDone) != pv::ModalEnd::kDone && IsWindow(selector))
        DestroyWindow(selector);  // ended from outside: the previous answer stands
    if (seconds) *seconds = gTimeSelectorSeconds;
    return 0;
}

LRESULT CALLBACK TimeSelectorWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        OutputDebugStringW(L"Mask Created");
        RECT r{};
        GetWindowRect(hwnd, &r);
        // CreateRoundRectRgn leaves out its right and bottom edge, hence the + 1: 401 by 231 for a
        // window of 400 by 230. Once set, the region belongs to the system and must not be deleted
        // here.
        SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, 4, 4), TRUE);
        return 1;
    }
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); break;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_MOUSEMOVE: TimeSelectorMouseMove(hwnd); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, wParam, lParam); break;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        break;
    case WM_MOUSEWHEEL: {
        const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // Just the direction counts: deltas of 120 and 360 both step by one. The move must be
        // sent, not posted, because the step is back at 0 before a posted message could be
        // handled.
        gTimeWheelStep = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
        SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        gTimeWheelStep = 0;
        break;
    }
    case WM_NCDESTROY:
        if (gTimeSelector == hwnd) gTimeSelector = nullptr;
        break;
    }
    // DeliverClick can run TimeSelectorConfirm, which destroys this window, so the handle may be
    // dead by now.
    if (!IsWindow(hwnd)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
