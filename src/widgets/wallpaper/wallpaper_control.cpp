/*
 * Fades the desktop from the old wallpaper to the new one in a full-screen window set behind the
 * desktop icons. StartWallpaperChange stores the path and creates the window, whose created
 * message runs OnSetUp: it rearranges the shell's windows, captures the old picture, changes the
 * wallpaper and captures the new one. Timer steps then blend the two until EndChange frees the
 * pictures and puts the shell's windows back. The pictures, DCs and shell state are globals that
 * hold a single change, marked by gWallpaperCtlBusy.
 */
#include "widgets/wallpaper/wallpaper_control.h"

#include <cwchar>

#include "shell/launch_router.h"
#include "ui/app_window.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/messages.h"

WindowDescriptor gWallpaperCtlDescriptor;
std::wstring gWallpaperCtlPath;
BYTE gWallpaperCtlBusy = 0;
BYTE gWallpaperCtlArmed = 0;
HDC gWallpaperCtlOldImageDc = nullptr;
HDC gWallpaperCtlNewImageDc = nullptr;
HDC gWallpaperCtlPaintDc = nullptr;
int gWallpaperCtlStep = 0;
WallpaperPainter gWallpaperCtlPainter;

namespace {

// Asks the shell to make the window layer a wallpaper can be drawn into.
constexpr UINT kMsgSpawnWorker = 0x052C;

// What the set-up changed in the shell's windows, put back when the change ends.
struct ShellWindowsState {
    HWND view = nullptr;
    HWND host = nullptr;
    LONG_PTR exStyle = 0;
    // True only when the view was already layered and its attributes could be read; key, alpha and
    // layeredFlags count only then.
    bool layered = false;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD layeredFlags = 0;
    HWND hiddenWorker = nullptr;
};
ShellWindowsState gShellState;

// A client-sized 32-bit picture selected into its own memory DC.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ displaced = nullptr;
};
Picture gOldPicture, gNewPicture, gFrame;

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// The next top-level "WorkerW" without a title after the window in the stacking order.
// Walked by hand: this Wine's FindWindowExW misses it when the window before is another
// process's.
HWND NextWorkerAfter(HWND top) {
    for (HWND w = GetWindow(top, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        wchar_t title[2] = {};
        if (GetClassNameW(w, cls, 16) && wcscmp(cls, L"WorkerW") == 0 && GetWindowTextW(w, title, 2) == 0) return w;
    }
    return nullptr;
}

void PaintDesktopInto(HDC dc, int width, int height) {
    if (gWallpaperCtlPainter) gWallpaperCtlPainter(dc, width, height);
    else PaintDesktop(dc);
}

HDC MakePicture(Picture& p, HWND hwnd, bool paintDesktop) {
    const SIZE size = ClientSize(hwnd);
    pv::WindowDc windowDc(hwnd);
    p.dc = CreateCompatibleDC(windowDc.Get());
    p.bitmap = pv::CreateDib32(windowDc.Get(), size.cx, size.cy, nullptr);
    if (!p.dc || !p.bitmap) return p.dc;
    p.displaced = SelectObject(p.dc, p.bitmap);
    if (paintDesktop) PaintDesktopInto(p.dc, size.cx, size.cy);
    return p.dc;
}

void FreePicture(Picture& p) {
    // GDI does not delete a bitmap that is selected into a DC, so the displaced one goes back in
    // before both are deleted.
    if (p.dc && p.displaced) SelectObject(p.dc, p.displaced);
    if (p.bitmap) DeleteObject(p.bitmap);
    if (p.dc) DeleteDC(p.dc);
    p = Picture{};
}

void FreePictures() {
    FreePicture(gOldPicture);
    FreePicture(gNewPicture);
    FreePicture(gFrame);
    gWallpaperCtlOldImageDc = gWallpaperCtlNewImageDc = gWallpaperCtlPaintDc = nullptr;
}

void RestoreShellWindows() {
    ShellWindowsState& s = gShellState;
    if (s.view && IsWindow(s.view)) {
        SetParent(s.view, s.host);
        SetWindowLongPtrW(s.view, GWL_EXSTYLE, s.exStyle);
        // This needs WS_EX_LAYERED back in the style, so it follows the line that restores the
        // style.
        if (s.layered) SetLayeredWindowAttributes(s.view, s.key, s.alpha, s.layeredFlags);
    }
    if (s.hiddenWorker && IsWindow(s.hiddenWorker)) ShowWindow(s.hiddenWorker, SW_SHOWNA);
    s = ShellWindowsState{};
}

// A finished fade runs this twice, from OnStep and again from WM_DESTROY; the second run finds the
// pictures and the shell state already reset. The busy flag falls last, once the shared state is
// free for another change.
void EndChange(HWND hwnd) {
    KillTimer(hwnd, kWallpaperCtlTimerStep);
    gWallpaperCtlStep = 0;
    FreePictures();
    RestoreShellWindows();
    gWallpaperCtlBusy = 0;
}

void OnSetUp(HWND hwnd) {
    gWallpaperCtlBusy = 1;
    // No shell window under Wine: the change goes on without the worker layer.
    if (HWND shell = GetShellWindow()) SendMessageW(shell, kMsgSpawnWorker, 13, 1);
    EnumWindows(EmbedBehindDesktopIcons, reinterpret_cast<LPARAM>(hwnd));
    // The old picture must be taken before SystemParametersInfoW and the new one after it, since
    // both paint the desktop as it is at that moment.
    gWallpaperCtlOldImageDc = MakePicture(gOldPicture, hwnd, true);
    gWallpaperCtlPaintDc = MakePicture(gFrame, hwnd, false);
    const SIZE size = ClientSize(hwnd);
    if (gWallpaperCtlPaintDc) BitBlt(gWallpaperCtlPaintDc, 0, 0, size.cx, size.cy, gWallpaperCtlOldImageDc, 0, 0, SRCCOPY);
    gWallpaperCtlStep = 0;
    SetTimer(hwnd, kWallpaperCtlTimerStep, 10, nullptr);
    // Armed before the wallpaper changes: a repaint the change causes then copies the old picture
    // instead of the new desktop.
    gWallpaperCtlArmed = 1;
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, gWallpaperCtlPath.data(), SPIF_SENDWININICHANGE);
    gWallpaperCtlNewImageDc = MakePicture(gNewPicture, hwnd, true);
    if (gMainWindow) PostMessageW(gMainWindow, pv::kMsgRefreshBackdrop, 0, 0);
}

// Step s shows the new picture over the old one at 255 s / 60.
void OnStep(HWND hwnd) {
    if (gWallpaperCtlStep < kWallpaperCtlSteps) {
        ++gWallpaperCtlStep;
        const SIZE size = ClientSize(hwnd);
        // A tick without all three DCs still counts, so the change ends even if a picture could
        // not be made.
        if (gWallpaperCtlPaintDc && gWallpaperCtlOldImageDc && gWallpaperCtlNewImageDc) {
            // The old picture is laid down again each time, since blending over the last result
            // would add up. Step 30 of 60 blends at 255 * 30 / 60 = 127 and step 60 at 255;
            // multiplying first keeps the division from losing the remainder.
            BitBlt(gWallpaperCtlPaintDc, 0, 0, size.cx, size.cy, gWallpaperCtlOldImageDc, 0, 0, SRCCOPY);
            BlendDcAlpha(gWallpaperCtlPaintDc, 0, 0, size.cx, size.cy, 255 * gWallpaperCtlStep / kWallpaperCtlSteps,
                         gWallpaperCtlNewImageDc);
            pv::WindowDc dc(hwnd);
            BitBlt(dc.Get(), 0, 0, size.cx, size.cy, gWallpaperCtlPaintDc, 0, 0, SRCCOPY);
        }
    }
    if (gWallpaperCtlStep >= kWallpaperCtlSteps) {
        EndChange(hwnd);
        DestroyWindow(hwnd);
    }
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const SIZE size = ClientSize(hwnd);
    if (gWallpaperCtlArmed && gWallpaperCtlPaintDc) {
        BitBlt(dc, 0, 0, size.cx, size.cy, gWallpaperCtlPaintDc, 0, 0, SRCCOPY);
    } else {
        // Before the set-up or after the pictures are freed, the desktop is painted through a
        // buffer; without one, EndPaint still validates the window.
        pv::MemoryCanvas buffer(dc, size.cx, size.cy);
        if (buffer.Ok()) {
            PaintDesktopInto(buffer.Dc(), size.cx, size.cy);
            BitBlt(dc, 0, 0, size.cx, size.cy, buffer.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

BOOL CALLBACK EmbedBehindDesktopIcons(HWND top, LPARAM control) {
    HWND view = FindWindowExW(top, nullptr, L"SHELLDLL_DefView", L"");
    if (!view) return TRUE;
    ShellWindowsState& s = gShellState;
    s.view = view;
    s.host = top;
    s.exStyle = GetWindowLongPtrW(view, GWL_EXSTYLE);
    s.layered = (s.exStyle & WS_EX_LAYERED) &&
                GetLayeredWindowAttributes(view, &s.key, &s.alpha, &s.layeredFlags);
    SetWindowLongPtrW(view, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    // With black as the colour key, black pixels of the icon view become transparent and the
    // control behind it shows through.
    SetLayeredWindowAttributes(view, RGB(0, 0, 0), 0, LWA_COLORKEY);
    SetParent(view, nullptr);
    SetParent(reinterpret_cast<HWND>(control), top);
    if (HWND worker = NextWorkerAfter(top); worker && IsWindowVisible(worker)) {
        ShowWindow(worker, SW_HIDE);
        // Noted only when it was visible, so the restoration does not show a worker that was
        // hidden before.
        s.hiddenWorker = worker;
    }
    return FALSE;
}

LRESULT CALLBACK WallpaperCtlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated:
        OnSetUp(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == kWallpaperCtlTimerStep) OnStep(hwnd);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        EndChange(hwnd);
        return 0;
    case WM_CREATE:
    case WM_SIZE:
    case WM_MOUSEMOVE:
    case WM_MOVING:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void StartWallpaperChange(const wchar_t* picture) {
    // The text is copied because the set-up reads the path later, through this global.
    gWallpaperCtlPath = picture ? picture : L"";
    WindowDescriptor& d = gWallpaperCtlDescriptor;
    d.hInstance = gInstance;
    d.title = kWallpaperCtlTitle;
    d.className = kWallpaperCtlClass;
    d.wndProc = WallpaperCtlWndProc;
    d.x = 0;
    d.y = 0;
    d.width = GetSystemMetrics(SM_CXSCREEN);
    d.height = GetSystemMetrics(SM_CYSCREEN);
    d.borderless = 1;
    d.notifyMainWindow = 0;
    // Sends paints that come before OnSetUp to the desktop branch of OnPaint.
    gWallpaperCtlArmed = 0;
    CreateWindowFromDescriptor(d);
}

void ConnectWallpaperControl() {
    gLaunchHandlers.wallpaperChangeRunning = [] { return gWallpaperCtlBusy != 0; };
    gLaunchHandlers.startWallpaperChange = StartWallpaperChange;
}
