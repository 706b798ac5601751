#include "shell/main_window.h"

#include "script/script_listeners.h"
#include "shell/backdrop.h"
#include "shell/desktop_layer.h"
#include "shell/mouse_dispatch.h"
#include "shell/nav_bar.h"
#include "shell/pages/card_list.h"
#include "shell/pages/tip_panel.h"
#include "shell/process_exit.h"
#include "shell/resize_preview.h"
#include "shell/settings.h"
#include "shell/sponsors.h"
#include "shell/startup.h"
#include "shell/startup_trace.h"
#include "shell/tray_icon.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/windows_version.h"
#include "ui/windows/frame_hit_test.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"

int gPaintEnabled = 1;
int gMainShown = 1;
int gMainRestoreWidth = 0;
int gMainRestoreHeight = 0;
BYTE gDesktopIconsVisible = 0;
int gCardsRelayout = 0;
std::function<bool(HWND window, HDC dc)> gScriptPanelPainter;

namespace {

bool gFirstMessageSeen = false;
// Timer 10 was stopped while the window could not be seen; it comes back with the window.
bool gRepaintTimerParked = false;

void Repaint(HWND hwnd) {
    gPageDirty = 1;
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT OnCreate(HWND hwnd) {
    AddTrayIcon(hwnd);
    // The first snapshot waits for the first window that shows it: the first paint needs none.
    KeepBackdropForViewers(hwnd);
    HWND list = ProbeDesktopIconList();
    gDesktopIconsVisible = list && IsWindowVisible(list) ? 1 : 0;
    return 0;
}

LRESULT OnPaint(HWND hwnd) {
    if (gPaintEnabled != 1) {
        // The resize preview stands on the window: nothing is drawn, but the update region is
        // still validated, or WM_PAINT comes back at once and the thread spins until the resize ends.
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!gScriptPanelPainter || !gScriptPanelPainter(hwnd, hdc)) PaintCurrentPage(hwnd, hdc);
    EndPaint(hwnd, &ps);
    static bool firstPaintTraced = false;
    if (!firstPaintTraced) {
        firstPaintTraced = true;
        pv::TraceStartupStep(L"first paint");
    }
    // The controls step their animations while painting.
    pv::SyncAnimationTimer(hwnd);
    return 0;
}

// Hidden or minimised, the window's repaint timers have nothing to show: they stop, and
// whatever was animating goes on when the window is seen again.
void FollowVisibility(HWND hwnd) {
    if (!pv::IsWindowSeen(hwnd)) {
        if (KillTimer(hwnd, pv::kTimerRepaint)) gRepaintTimerParked = true;
    } else if (gRepaintTimerParked) {
        gRepaintTimerParked = false;
        SetTimer(hwnd, pv::kTimerRepaint, 10, nullptr);
    }
    pv::SyncAnimationTimer(hwnd);
}

LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
    if (gLegacyWindows) return 0;
    RECT* proposed = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    proposed->top += 1;
    return 0;
}

LRESULT OnNcHitTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const int zone = FrameZoneHitTest(hwnd, lParam, 5)) return zone;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT OnTimer(HWND hwnd, WPARAM id) {
    switch (id) {
    case pv::kTimerRepaint:
        // Started while the window was hidden: it waits for the window to be seen.
        if (!pv::IsWindowSeen(hwnd)) FollowVisibility(hwnd);
        else Repaint(hwnd);
        break;
    case pv::kTimerAnimate:
        if (gAnimationCount >= 1) Repaint(hwnd);
        pv::SyncAnimationTimer(hwnd);
        break;
    case pv::kTimerBackdropRefresh:
        OnBackdropTimer(hwnd);
        break;
    case pv::kTimerDesktopProbe:
        if (!gLegacyWindows) CheckDesktopIconLayer(hwnd);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    gMouseDown = 1;
    SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
    RECT client{};
    GetClientRect(hwnd, &client);
    int inButtons = 0, inBadge = 0, inStrip = 0;
    TestMessagePointInRect(hwnd, client.right - 260, 0, 260, 40, lParam, &inButtons);
    TestMessagePointInRect(hwnd, 184, 12, 35, 20, lParam, &inBadge);
    TestMessagePointInRect(hwnd, 0, 0, client.right, 40, lParam, &inStrip);
    if (!inButtons && !inBadge && !IsCursorOver(hwnd, 16, 8, 24, 24) && gPaintEnabled != 0 && inStrip)
        BeginCaptionDrag();
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    DeliverClick(hwnd, wParam, lParam);
    return 0;
}

LRESULT OnRButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    DeliverRightClick(hwnd, wParam, lParam);
    return 0;
}

LRESULT OnExitSizeMove(HWND hwnd) {
    // The show steps size the whole window, so the whole window's size is what is kept:
    // the client size would lose the frame's rows at every round through the tray.
    RECT window{};
    GetWindowRect(hwnd, &window);
    gMainRestoreWidth = window.right - window.left;
    gMainRestoreHeight = window.bottom - window.top;
    gPaintEnabled = 1;
    gCardsRelayout = 1;
    gNavBarCacheValid = 0;
    EndResizePreview();
    Repaint(hwnd);
    return 0;
}

LRESULT OnShowMainWindow(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOW);
    SetWindowPos(hwnd, nullptr, 0, 0, gMainRestoreWidth, gMainRestoreHeight, SWP_NOMOVE | SWP_NOZORDER);
    FadeInWindow(hwnd);
    return 0;
}

LRESULT OnRefreshBackdrop(HWND hwnd, WPARAM which) {
    if (which == 0) {
        RebuildBackdrop(hwnd);
    } else if (which == 1) {
        LoadThemeColours();
        UpdateThemePalette();
    }
    return 0;
}

LRESULT OnExitApp(HWND hwnd, LPARAM lParam) {
    if (lParam != 1) return 0;
    FadeOutWindow(hwnd);
    ExitProgram(0);
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    gMainWindow = hwnd;
    if (!gFirstMessageSeen) {
        gFirstMessageSeen = true;
        gMainRestoreWidth = pv::Scaled(1150);
        gMainRestoreHeight = pv::Scaled(660);
    }
    bool handledByScript = false;
    const int scriptResult = DispatchScriptMessage(hwnd, message, wParam, lParam, handledByScript);
    if (handledByScript) return scriptResult;
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_DESTROY: ShutDownAndExit();
    case WM_PAINT: return OnPaint(hwnd);
    case WM_ERASEBKGND: return 1;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {900, 720};
        return 0;
    }
    case WM_NCCALCSIZE: return OnNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (wParam == 13) gMouseClicked = 1;
        return 0;
    case WM_TIMER: return OnTimer(hwnd, wParam);
    case WM_WININICHANGE:
        // Most setting changes leave the desktop picture as it is.
        if (wParam == SPI_SETDESKWALLPAPER) SendMessageW(hwnd, pv::kMsgRefreshBackdrop, 0, 0);
        else RefreshBackdropIfChanged(hwnd);
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        SendMessageW(hwnd, pv::kMsgRefreshBackdrop, 0, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        DispatchMainMouseMove(hwnd, lParam);
        return 0;
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, wParam, lParam);
    case WM_RBUTTONUP: return OnRButtonUp(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL:
        ScrollCardList(hwnd, wParam);
        return 0;
    case WM_SIZING:
        OnSizing(hwnd);
        return 0;
    case WM_MOVING:
        gMouseHovered = 1;
        return 0;
    case WM_EXITSIZEMOVE: return OnExitSizeMove(hwnd);
    case WM_SIZE:
        // A Direct2D page draws on the window's own target, which keeps its first size.
        ResizeHwndTarget(hwnd, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        FollowVisibility(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default: break;
    }
    if (message == pv::kMsgNotifyMainWindow) return 0;
    if (message == pv::kMsgExitApp) return OnExitApp(hwnd, lParam);
    if (message == pv::kMsgRefreshBackdrop) return OnRefreshBackdrop(hwnd, wParam);
    if (message == pv::kMsgShowMainWindow) return OnShowMainWindow(hwnd);
    if (message == pv::kMsgTrayNotify) return OnTrayNotify(hwnd, lParam);
    if (message == pv::kMsgShowTipPanel) return ShowPostedTipPanel(wParam, lParam);
    if (message == pv::kMsgWebTextReady) return TakePostedWebText(wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
