/*
 * Runs a small topmost popup with two pages, from its drop-in animation to the saving of the
 * settings when it closes. gDropDownMenuState.window is set in WM_CREATE and cleared on closing,
 * and handlers compare against it to learn whether a callback has closed the menu. Each paint
 * resets the shared control container and adds the current page's buttons with their callbacks;
 * mouse moves are dispatched through that container. A button release raises gMouseClicked and
 * replays itself as a mouse move, so hovering and clicking share one path.
 */
#include "shell/pages/drop_down_menu.h"

#include <algorithm>

#include "script/script_file_dialog.h"
#include "shell/autostart.h"
#include "shell/launch_router.h"
#include "shell/settings.h"
#include "shell/title_bar_buttons.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/util/hooks.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_descriptor.h"

DropDownMenuState gDropDownMenuState;
int gDropDownMenuExpanded = 0;
KestrixControlContainer gDropDownMenuControls;
KestrixControlStyle gDropDownMenuStyle;
DropDownMenuHooks gDropDownMenuHooks;

namespace {

struct DropStep {
    int offset;
    BYTE alpha;
};
// Offsets are relative to the resting top, negative being above it. The table stops at alpha 235;
// the last two steps to 255 come after the shadow is in place.
constexpr DropStep kDropSteps[] = {{-130, 60}, {-50, 90}, {-32, 140}, {-20, 190}, {-18, 225},
                                   {-10, 225}, {-6, 225},  {-4, 225},   {0, 235}};

// One table serves both painting and hit testing, so a row moved here moves in both. y is in
// unscaled client pixels; setting is only read for drawing, and changes go through toggle.
struct SwitchRow {
    int y;
    const wchar_t* label;
    int* setting;
    int (*toggle)();
};
const SwitchRow kSwitchRows[] = {{60, L"仅显示组件", &gAppSettings.hidemin, ToggleHideMainAtStart},
                                 {100, L"隐藏图标", &gAppSettings.hideico, ToggleHideTrayIcon},
                                 {140, L"开机自启动", &gAppSettings.autoboot, ToggleAutostart}};

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void SetRoundedRegion(HWND window) {
    // The region leaves out its right and bottom edge, hence the + 1. After a successful
    // SetWindowRgn the system owns the region, so it is not deleted here.
    const SIZE size = ClientSize(window);
    SetWindowRgn(window, CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 4, 4), TRUE);
}

void SetAlpha(HWND window, BYTE alpha) { SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA); }

// Compares addresses, not text: page must be set from the kDropDownPage constants, and an equal
// string stored elsewhere would not match.
bool IsMenuPage(const wchar_t* page) { return gDropDownMenuState.page == page; }

// A button's pressed look is drawn by a worker thread that may finish after the new
// page was painted: one repaint shortly after wipes it.
constexpr UINT_PTR kTimerSettlePage = 1;

void SwitchMenuPage(HWND window, const wchar_t* page) {
    gDropDownMenuState.previousPage = gDropDownMenuState.page;
    gDropDownMenuState.page = page;
    InvalidateRect(window, nullptr, TRUE);
    SetTimer(window, kTimerSettlePage, 50, nullptr);
}

// Closes once, whatever asked first (the deactivation that the destruction itself sends
// comes back here). A press on the drop-down button closed it when the strip is about to
// take that click: the strip's flag stays, so that click only clears it.
void CloseDropDownMenu(HWND window) {
    if (gDropDownMenuState.window != window) return;
    gDropDownMenuState.window = nullptr;
    gDropDownMenuExpanded = 0;
    bool pressOnButton = false;
    if (gMainWindow && IsWindowVisible(gMainWindow)) {
        RECT client{};
        GetClientRect(gMainWindow, &client);
        // The button's area is 30 x 40 at the top of the main window, starting 120 pixels from the
        // right: x 880 to 910 in a client 1000 wide.
        pressOnButton = IsCursorOver(gMainWindow, client.right - 120, 0, 30, 40) != 0;
    }
    if (!pressOnButton) gDropDownMenuOpen = 0;
    DestroyWindow(window);
    SaveSettings();
}

void OpenExtensionsPage(HWND window) {
    pv::SwitchPage(pv::kPageExtensions);
    gPageDirty = 1;
    if (gMainWindow) InvalidateRect(gMainWindow, nullptr, TRUE);
    // Closing comes last because it destroys the window whose control callback is running.
    CloseDropDownMenu(window);
}

void OpenDataFolder() {
    LaunchRequest request;
    request.command = L"%Appdata%\\Pavolet";
    request.hwnd = gMainWindow;
    RunLaunchCommand(request);
}

void ShowOptionsPage(HWND window) {
    if (gDropDownMenuExpanded == 1) {
        // The flag is cleared before the animation because each step repaints the menu at once and
        // PaintDropDownMenu reads it. The height ends at 400 - 140 = 260, that of the plain menu.
        gDropDownMenuExpanded = 0;
        AnimateDropDownMenuHeight(window, 400, -140);
    }
    SwitchMenuPage(window, kDropDownPageOptions);
}

// The flag changes before the height moves in both directions, so the extra buttons are already
// painted while the window grows from 260 to 460 and already gone while it shrinks back.
void ToggleAdvanced(HWND window) {
    if (gDropDownMenuExpanded == 1) {
        gDropDownMenuExpanded = 0;
        AnimateDropDownMenuHeight(window, kDropDownMenuExpandedHeight, -200);
    } else {
        gDropDownMenuExpanded = 1;
        AnimateDropDownMenuHeight(window, kDropDownMenuHeight, 200);
    }
}

// Draws the control at once and keeps a copy for later mouse dispatch. Callbacks therefore run
// long after the paint and must capture by value, as the callers do with the window handle.
void AddControl(HWND window, HDC dc, const wchar_t* type, int x, int y, int cx, int cy, const wchar_t* text,
                std::function<void()> click) {
    Kestrix::KestrixControl control;
    control.DefineAndDraw(type, window, dc, x, y, cx, cy, std::move(click), text, gDropDownMenuStyle);
    gDropDownMenuControls.controls.push_back(control);
}

LRESULT OnMouseMove(HWND window, LPARAM lParam) {
    if (IsMenuPage(kDropDownPageOptions) && gMouseClicked == 1) {
        // The back button gets the click first. If no control takes it, the flag is cleared before
        // the rows are tested, so the second Dispatch below sees a plain move and not a click.
        if (gDropDownMenuControls.Dispatch() == 0) return 0;
        gMouseClicked = 0;
        for (const SwitchRow& row : kSwitchRows)
            OnClickInArea(window, 120, row.y, 50, 20, lParam, [&] { row.toggle(); });
    }
    const int taken = gDropDownMenuControls.Dispatch();
    // A click may have closed the menu: nothing of it is touched then.
    if (gDropDownMenuState.window != window) return 0;
    // A nonzero result means that the cursor is on no control; the repaint removes the hover look
    // left on the last one.
    if (taken != 0 && gMouseHovered == 1) {
        gMouseHovered = 0;
        InvalidateRect(window, nullptr, FALSE);
    }
    return 0;
}

void OnLButtonUp(HWND window, WPARAM wParam, LPARAM lParam) {
    gMouseClicked = 1;
    // SendMessageW returns only after the move has been handled, so the click flag is up for
    // exactly this one dispatch.
    SendMessageW(window, WM_MOUSEMOVE, wParam, lParam);
    gMouseClicked = 0;
    gMouseDown = 0;
    if (gDropDownMenuState.window != window) return;
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // Rebuilt at each paint so that a changed palette shows up without reopening the menu.
    gDropDownMenuStyle = KestrixControlStyle(pv::PaletteTone30(), pv::PaletteText(), 0xFA8E9E, 0, 0, 0, 0, 15, 12);
    if (IsMenuPage(kDropDownPageMenu))
        PaintBuffered(window, dc, PaintDropDownMenu);
    else if (IsMenuPage(kDropDownPageOptions))
        PaintBuffered(window, dc, PaintStartupOptionsPage);
    EndPaint(window, &ps);
}

}  // namespace

// Returns 1 even when no window could be made, so the result does not tell whether a menu is open.
// The drop-in pumps messages, so the menu may also have been closed again by the time this
// returns.
int OpenDropDownMenu(HWND parent) {
    WindowDescriptor d;
    d.title = kDropDownMenuTitle;
    d.className = kDropDownMenuClass;
    d.borderless = 1;
    d.wndProc = DropDownMenuWndProc;
    d.width = kDropDownMenuWidth;
    d.height = kDropDownMenuHeight;
    if (parent) {
        RECT r{};
        GetWindowRect(parent, &r);
        // At 240 wide the menu ends 45 pixels left of the parent's right edge: with r.right 1200
        // it spans 915 to 1155.
        d.x = r.right - 285;
        d.y = r.top + 40;
    } else {
        const POINT cursor = CursorOnScreen();
        d.x = cursor.x;
        d.y = cursor.y;
    }
    RegisterShadowWindowClass();
    const Kestrix::Window::OuterShadow::DropShadow shadow(nullptr, 30, 60, 25, 0, 0, 0);
    // Layered and transparent before it is shown, so the drop starts unseen.
    const int made = CreateWindowFromDescriptor(d, [](HWND window) {
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetAlpha(window, 0);
        SetRoundedRegion(window);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    if (made != 1 || !d.hwnd) return 1;
    AnimateDropDownMenuIn(shadow, d.hwnd, 0);
    return 1;
}

void AnimateDropDownMenuIn(Kestrix::Window::OuterShadow::DropShadow shadow, HWND window, int top) {
    RECT r{};
    GetWindowRect(window, &r);
    // With a resting top of 240 the window appears at 110, then 190, 208 and 220, and settles at
    // 240.
    const int baseTop = top != 0 ? top : r.top;
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetAlpha(window, 0);
    for (const DropStep& step : kDropSteps) {
        if (!IsWindow(window)) return;  // closed while it dropped in
        SetWindowPos(window, HWND_TOPMOST, r.left, baseTop + step.offset, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        // Pumping keeps the program responsive, but it can also deliver the deactivation that
        // destroys the menu. The handle is therefore tested again after each pump.
        PumpMessagesFor(15);
        if (!IsWindow(window)) return;
        SetAlpha(window, step.alpha);
    }
    // The shadow is added only once the window is at rest, and is kept under the window's handle
    // when its creation succeeds.
    if (shadow.Create(window)) gWindowShadows[window] = shadow;
    PumpMessagesFor(15);
    if (!IsWindow(window)) return;
    SetAlpha(window, 245);
    PumpMessagesFor(15);
    if (!IsWindow(window)) return;
    SetAlpha(window, 255);
}

void AnimateDropDownMenuHeight(HWND window, int base, int delta) {
    for (int i = 0; i <= 10; ++i) {
        // Cubic ease-out: for base 260 and delta 200 the height is 260 at step 0, 435 at step 5
        // and 460 at step 10. A negative delta shrinks the window along the same curve.
        const double e = i / 10.0 - 1;
        const int height = base + static_cast<int>((e * e * e + 1) * delta);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, kDropDownMenuWidth, height, SWP_NOMOVE | SWP_NOACTIVATE);
        // The region has a fixed size, so without this a growing window would stay clipped to its
        // old height.
        SetRoundedRegion(window);
        Sleep(5);
        // This loop pumps no messages, so the repaint is forced here; otherwise the steps would
        // not be painted until the loop ended.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void PaintDropDownMenu(HWND window, HDC dc) {
    const int w = ClientSize(window).cx;
    FillClientRect(window, dc, pv::PaletteTone10());
    {
        RECT bar{w / 2 - 60, 8, w / 2 + 60, 11};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone30()));
        FillRect(dc, &bar, brush.Get());
    }
    gDropDownMenuControls.Reset(window, dc);
    AddControl(window, dc, L"Button2", 20, 40, w - 35, 45, L"启动选项", [window] { ShowOptionsPage(window); });
    AddControl(window, dc, L"Button2", 20, 90, w - 35, 45, L"检查更新",
               [] { pv::CallHook("checkForUpdates", gDropDownMenuHooks.checkForUpdates); });
    AddControl(window, dc, L"Button2", 20, 140, w - 35, 45, L"高级", [window] { ToggleAdvanced(window); });
    // The buttons below are neither drawn nor added to the container while the menu is collapsed,
    // so they cannot be clicked then.
    if (gDropDownMenuExpanded != 1) return;
    {
        RECT line{0, 260, w, 261};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone30()));
        FillRect(dc, &line, brush.Get());
    }
    AddControl(window, dc, L"Button", 0, 280, w, 40, L"组件分析", [window] { OpenExtensionsPage(window); });
    // The dialog belongs to the main window; the menu closes as it takes the focus.
    AddControl(window, dc, L"Button", 0, 330, w, 40, L"扩展", [] { RunScriptFromFileDialog(); });
    AddControl(window, dc, L"Button", 0, 380, w, 40, L"查看用户数据", [] { OpenDataFolder(); });
}

void PaintStartupOptionsPage(HWND window, HDC dc) {
    const SIZE size = ClientSize(window);
    gDropDownMenuControls.Reset(window, dc);
    // For a client of 240 x 260 the size arguments are 262 and 262, while the copy below takes 242
    // x 262 of the canvas.
    RenderSupersampled(window, PaintStartupOptionLabels, std::max(size.cx + 2, size.cy + 2), size.cy + 2);
    if (gSupersampleCanvas.dc) BitBlt(dc, 0, 0, size.cx + 2, size.cy + 2, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    // Over the labels' canvas, which covers the whole page.
    AddControl(window, dc, L"Button2", 8, 8, 70, 40, L"< 返回",
               [window] { SwitchMenuPage(window, kDropDownPageMenu); });
}

// Drawing coordinates are multiplied by s: with s = 2 the row at 60 is drawn at 120.
// DrawToggleSwitch takes the plain row position and the factor separately.
void PaintStartupOptionLabels(HWND window, HDC dc, int s) {
    const SIZE size = ClientSize(window);
    {
        RECT all{0, 0, s * size.cx + 4, s * size.cy + 4};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone10()));
        FillRect(dc, &all, brush.Get());
    }
    for (const SwitchRow& row : kSwitchRows) {
        DrawTextAligned(dc, 10 * s, row.y * s, 120 * s, 20 * s, row.label, 20 * s, 0, pv::PaletteText());
        DrawToggleSwitch(dc, row.y, *row.setting != 0 ? 1 : 0, s);
    }
}

int ToggleHideMainAtStart() {
    // Only 0 and 1 are flipped; another value is left as it is. The change lives in memory until
    // CloseDropDownMenu saves the settings.
    int& v = gAppSettings.hidemin;
    if (v == 0 || v == 1) v = 1 - v;
    return 0;
}

int ToggleHideTrayIcon() {
    int& v = gAppSettings.hideico;
    if (v == 0 || v == 1) v = 1 - v;
    return 0;
}

LRESULT CALLBACK DropDownMenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return HandleDropDownMenuMessage(hwnd, message, wParam, lParam);
}

LRESULT HandleDropDownMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        gDropDownMenuState.window = hwnd;
        gDropDownMenuState.previousPage = gDropDownMenuState.page;
        // A newly created menu starts on the main page, whichever page was showing when the last
        // one closed.
        gDropDownMenuState.page = kDropDownPageMenu;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            CloseDropDownMenu(hwnd);
            return 0;
        }
        break;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    // Reporting the background as erased avoids a flash, since both pages fill the whole client
    // area themselves.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
        if (wParam == kTimerSettlePage) {
            // Windows timers repeat, so it is killed at its first tick to give a single repaint.
            KillTimer(hwnd, kTimerSettlePage);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Rewrites each requested change of position, so the menu cannot be moved below the
        // topmost windows.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        break;
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONDOWN:
        gMouseDown = 1;
        SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(hwnd, wParam, lParam);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
