/*
 * Shows a pop-up menu at the cursor, lets the mouse pick a row and closes it. ShowPopupMenu stores
 * the descriptor in gPopupMenu before it creates the window, because the window procedure reads
 * rows, title and close mode from there, from WM_CREATE on. Mouse moves do two jobs:
 * PopupMenuTrackItems highlights the row under the cursor, or runs its action when gMouseClicked
 * is 1. The menu ends by a chosen row, by losing activation or, in some close modes, by the fade
 * timer. The descriptor is shared, so a newer menu replaces the rows of one still open.
 */
#include "ui/windows/popup_menu.h"
#include "ui/windows/window_class.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/backdrop_viewers.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/window_animations.h"

PopupMenuDescriptor gPopupMenu;
HWND gPopupMenuWindow = nullptr;
std::clock_t gPopupMenuCreatedAt = 0;
int gPopupMenuOpaque = 0;

namespace {

constexpr wchar_t kMenuClass[] = L"Pavolet.iContainerctl";
constexpr wchar_t kMenuTitle[] = L"Pavolet_hiContainer_legacy";
constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT_PTR kFadeTimerMs = 10;
constexpr int kDefaultFadeDistance = 60;
constexpr wchar_t kClosingProp[] = L"Pavolet.Menu.Closing";
constexpr DWORD kKeyedAlpha = LWA_COLORKEY | LWA_ALPHA;  // black is see-through

double S() { return gDpiScale; }

bool HasTitle() { return gPopupMenu.title && gPopupMenu.title[0]; }

// The text of row i (1-based), or null where the list has ended.
const wchar_t* RowText(int i) {
    const auto& texts = gPopupMenu.itemTexts;
    if (i < 1 || i >= PopupMenuDescriptor::kSlots || i >= static_cast<int>(texts.size())) return nullptr;
    const wchar_t* text = texts[static_cast<size_t>(i)];
    return text && text[0] ? text : nullptr;
}

// Rows are 36 * s apart. At s = 1 the first is at 36 under a title, or at 4 without one.
double RowTop(int i) {
    const double s = S();
    return HasTitle() ? 36 * i * s : static_cast<int>(36 * i * s) - 32 * s;
}

int ClientWidth(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    return c.right - c.left;
}

// Dark tones, with a sum below 384, are lifted by 80 a channel up to 255: 30, 30, 30 becomes 110,
// 110, 110.
COLORREF TitleColour() {
    int r = gThemePalette.tone30R, g = gThemePalette.tone30G, b = gThemePalette.tone30B;
    if (r + g + b < 3 * 128) {
        r = std::min(r + 80, 255);
        g = std::min(g + 80, 255);
        b = std::min(b + 80, 255);
    }
    return RGB(r, g, b);
}

// DistanceAlpha goes below 0 far from the menu; unclamped, -12 would wrap to 244 and show the menu
// again.
void KeyedAlpha(HWND hwnd, int alpha) {
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), kKeyedAlpha);
}

void RegisterMenuClass() {
    pv::RegisterWindowClass(kMenuClass, PopupMenuWndProc,
                            {.background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});
}

// A scaled value outside its range is skipped and the constructor's stays, so the narrowing casts
// cannot wrap. At s = 5, for example, size 40 is still taken but offset 25 is not.
void AttachShadow(HWND menu) {
    RegisterShadowWindowClass();
    Kestrix::Window::OuterShadow::DropShadow shadow(nullptr, 150, 5, 50, 5, 5);
    const double s = S();
    const int sharpness = static_cast<int>(20 * s);
    const int size = static_cast<int>(8 * s);
    const int offset = static_cast<int>(5 * s);
    if (sharpness <= 160) shadow.sharpness = static_cast<BYTE>(sharpness);
    if (size >= -20 && size <= 40) shadow.size = static_cast<signed char>(size);
    shadow.darkness = 128;
    if (offset >= -20 && offset <= 20) {
        shadow.offsetX = static_cast<signed char>(offset);
        shadow.offsetY = static_cast<signed char>(offset);
    }
    shadow.Create(menu);
}

// Draws straight to the window, outside WM_PAINT, so the highlight lasts until the menu is next
// repainted.
void DrawRowHighlight(HWND hwnd, int row, double top) {
    const double s = S();
    const int c = ClientWidth(hwnd);
    pv::WindowDc dc(hwnd);
    ButtonScratchBlock& b = ButtonScratch;
    b.x = static_cast<int>(6 * s);
    b.y = static_cast<int>(top + 2 * s);
    b.cx = static_cast<int>(c - 10 * s);
    b.cy = static_cast<int>(36 * s);
    b.text = L"";
    b.targetDc = dc.Get();
    b.cornerRadius = static_cast<int>(4 * s);
    b.style = KestrixControlStyle(pv::PaletteTone30(), pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(hwnd, RenderRoundButton4x, std::max(b.cx, b.cy), b.cy);
    BitBlt(dc.Get(), b.x + 1, b.y + 1, b.cx - 5, b.cy - 5, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    // Comes after the bar, which covers the text from OnPaint, and uses 17 * s instead of 16 * s.
    DrawTextAligned(dc.Get(), static_cast<int>(12 * s), static_cast<int>(top + 2 * s), static_cast<int>(c - 10 * s),
                    static_cast<int>(34 * s), RowText(row), static_cast<int>(17 * s), 0, pv::PaletteText());
}

// Runs twice for each menu: inside CreateWindowExW and again when ShowPopupMenu sends WM_CREATE.
// The timer keeps one id, so the second run only resets it.
LRESULT OnCreate(HWND hwnd) {
    const double s = S();
    SetWindowAlphaStep(hwnd, 0);
    OutputDebugStringW(L"Mask Created");
    RECT c{};
    GetClientRect(hwnd, &c);
    // The window owns the region after this call, so it is not deleted here.
    SetWindowRgn(hwnd,
                 CreateRoundRectRgn(0, 0, static_cast<int>(c.right + s), static_cast<int>(c.bottom + s),
                                    static_cast<int>(6 * s), static_cast<int>(6 * s)),
                 TRUE);
    const int mode = gPopupMenu.closeMode;
    // Also noted before the timer starts: the fade-in already dispatches its ticks,
    // which must not compare against an older menu's time.
    if (mode == kMenuLeaveCloses) gPopupMenuCreatedAt = std::clock();
    if (mode == kMenuFadeAtOnce || mode == kMenuLeaveCloses) SetTimer(hwnd, kFadeTimer, kFadeTimerMs, nullptr);
    if (mode == kMenuLeaveCloses) {
        FadeInWindow(hwnd);
        // Counted again from the end of the fade-in, so the 1000 ms that OnFadeTimer waits do not
        // include it.
        gPopupMenuCreatedAt = std::clock();
    }
    KeyedAlpha(hwnd, 255);
    return 1;
}

// Puts backdrop, tint and text together off screen, so the window changes in one blit. Without a
// canvas nothing is drawn, but EndPaint still marks the area as painted.
void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c{};
    GetClientRect(hwnd, &c);
    const int w = c.right, h = c.bottom;
    pv::MemoryCanvas canvas(hdc, w, h);
    if (canvas.Ok()) {
        const double s = S();
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        pv::CopyBackdrop(hwnd, canvas.Dc(), 0, 0, w, h, origin.x, origin.y);
        FillRectAlpha(canvas.Dc(), 0, 0, w, h, 200, pv::PaletteTone10());
        if (HasTitle() && RowText(1))
            DrawTextAligned(canvas.Dc(), static_cast<int>(12 * s), static_cast<int>(2 * s), w,
                            static_cast<int>(34 * s), gPopupMenu.title, static_cast<int>(17 * s), 0, TitleColour());
        for (int i = 1; const wchar_t* text = RowText(i); ++i)
            DrawTextAligned(canvas.Dc(), static_cast<int>(12 * s), static_cast<int>(2 * s + RowTop(i)), w,
                            static_cast<int>(34 * s), text, static_cast<int>(16 * s), 0, pv::PaletteText());
        BitBlt(hdc, 0, 0, w, h, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

void OnMouseMove(HWND hwnd, LPARAM lParam) {
    // A leave request is used up once WM_MOUSELEAVE arrives, so each move asks again.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
    PopupMenuTrackItems(hwnd, lParam);
    if (!IsWindow(hwnd)) return;  // a row was clicked
    // No fading while the cursor is on the menu; WM_MOUSELEAVE starts the timer again.
    KillTimer(hwnd, kFadeTimer);
    if (!gPopupMenuOpaque) {
        KeyedAlpha(hwnd, 255);
        gPopupMenuOpaque = 1;
    }
}

void OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    DeliverClick(hwnd, wParam, lParam);
}

// Alpha from the cursor's distance to the window rectangle: 255 inside, falling to 0
// at fadeDistance outside.
int DistanceAlpha(const RECT& r, POINT pt) {
    // A distance below 1 would divide by zero; such a descriptor gets the default.
    const int d = gPopupMenu.fadeDistance >= 1 ? gPopupMenu.fadeDistance : kDefaultFadeDistance;
    // With d = 60 the step is 4: 10 pixels to the left gives 50 * 4 = 200, and 59 pixels gives 4,
    // low enough for OnFadeTimer to close the menu. A d above 255 makes the step 0, so a point
    // outside gives 0.
    const int step = 255 / d;
    if (PtInRect(&r, pt)) return 255;
    // Left or right of the menu only the horizontal distance counts, even past a corner.
    if (pt.x < r.left) return (pt.x + d - r.left) * step;
    if (pt.x >= r.right) return (r.right + d - pt.x) * step;
    if (pt.y < r.top) return (pt.y + d - r.top) * step;
    return (r.bottom + d - pt.y) * step;
}

void OnFadeTimer(HWND hwnd) {
    gPopupMenuOpaque = 0;
    const POINT pt = CursorOnScreen();
    char line[48];
    std::snprintf(line, sizeof line, "x=%d;y=%d\n", static_cast<int>(pt.x), static_cast<int>(pt.y));
    OutputDebugStringA(line);
    RECT r{};
    GetWindowRect(hwnd, &r);
    switch (gPopupMenu.closeMode) {
    // Both modes fade alike; OnCreate starts the timer for kMenuFadeAtOnce, while
    // kMenuFadeAfterLeave waits for a WM_MOUSELEAVE.
    case kMenuFadeAfterLeave:
    case kMenuFadeAtOnce: {
        const int alpha = DistanceAlpha(r, pt);
        KeyedAlpha(hwnd, alpha);
        if (alpha < 5) DestroyWindow(hwnd);
        break;
    }
    case kMenuLeaveCloses: {
        // Here fadeDistance is a margin, not a fade: the timer leaves the menu open while the
        // cursor is within it.
        InflateRect(&r, gPopupMenu.fadeDistance, gPopupMenu.fadeDistance);
        const std::clock_t elapsedMs = (std::clock() - gPopupMenuCreatedAt) * 1000 / CLOCKS_PER_SEC;
        if (!PtInRect(&r, pt) && elapsedMs >= 1000) {
            KillTimer(hwnd, kFadeTimer);
            FadeOutWindow(hwnd);
            DestroyWindow(hwnd);
        }
        break;
    }
    default: break;
    }
}

void OnDeactivate(HWND hwnd) {
    // Hiding the window on its way out can deactivate it once more: close only once.
    if (GetPropW(hwnd, kClosingProp)) return;
    SetPropW(hwnd, kClosingProp, reinterpret_cast<HANDLE>(1));
    KillTimer(hwnd, kFadeTimer);
    if (gPopupMenu.closeMode != kMenuShadowed) FadeOutWindow(hwnd);
    DestroyWindow(hwnd);
}

}  // namespace

// Each slot's callback returns 0, so a row given a text but no action just closes the menu when
// clicked.
PopupMenuDescriptor::PopupMenuDescriptor()
    : itemTexts(kSlots, L""), itemCallbacks(kSlots, [] { return 0; }), backgroundColor(pv::PaletteTone10()) {}

void ShowPopupMenu(HWND parent, PopupMenuDescriptor descriptor) {
    gPopupMenu = std::move(descriptor);
    const double s = S();
    PopupMenuDescriptor& d = gPopupMenu;
    // One row or none forces 45, even over the caller's height; longer menus keep theirs or get
    // 160.
    if (!RowText(2))
        d.height = 45;
    else if (d.height < 1)
        d.height = 160;
    if (d.width < 1) d.width = 128;

    // Opens at the cursor, pulled back at the screen's edge: with fullHeight 1040, y = 1000,
    // height 160 and s = 1.5, 1160 is too far, so y becomes 1040 - 240 = 800. The descriptor's
    // offsets are added afterwards.
    POINT at = CursorOnScreen();
    const int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    // The test uses the logical size, the correction the scaled one.
    if (fullHeight < at.y + d.height) at.y = static_cast<int>(fullHeight - s * d.height);
    if (fullWidth < at.x + d.width) at.x = static_cast<int>(fullWidth - s * d.width);

    RegisterMenuClass();
    HWND menu = CreateWindowExW(0, kMenuClass, kMenuTitle,
                                WS_POPUP | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                at.x + d.offsetX + 2, at.y + d.offsetY, static_cast<int>(s * d.width),
                                static_cast<int>(s * d.height), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    gPopupMenuWindow = menu;
    if (!menu) return;
    // Its set-up runs a second time (a close-mode-2 menu fades in twice).
    SendMessageW(menu, WM_CREATE, 0, 0);

    SetWindowPos(menu, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    pv::StripWindowFrame(menu);
    const LONG_PTR ex = GetWindowLongPtrW(menu, GWL_EXSTYLE);
    // A tool window has no taskbar button and is left out of Alt+Tab.
    SetWindowLongPtrW(menu, GWL_EXSTYLE, (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    SetWindowPos(menu, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    if (d.closeMode == kMenuShadowed) AttachShadow(menu);
    SetFocus(nullptr);
}

// Returns 0 when the cursor is on a row, else -1. A row answers on 30 * s of its 36 * s: at s = 1
// without a title, row 1 takes y 4 to 33 and row 2 begins at 40. A move in the gap clears the
// highlight.
int PopupMenuTrackItems(HWND menu, LPARAM lParam) {
    const double s = S();
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int c = ClientWidth(menu);
    for (int i = 1; RowText(i); ++i) {
        const double t = RowTop(i);
        const RECT row{static_cast<int>(6 * s), static_cast<int>(t), static_cast<int>(6 * s + c - 10 * s),
                       static_cast<int>(t + 30 * s)};
        if (!PtInRect(&row, pt)) continue;
        if (gMouseClicked == 1) {
            // Cleared before the action runs, so a mouse move dispatched by the action does not
            // run the row again.
            gMouseClicked = 0;
            // Called from a copy: the action may show another menu, which replaces
            // gPopupMenu and with it the function being run.
            std::function<int()> action;
            if (static_cast<size_t>(i) < gPopupMenu.itemCallbacks.size()) action = gPopupMenu.itemCallbacks[i];
            if (action) action();
            DestroyWindow(menu);
            return 0;
        }
        if (gMouseHovered != 1) {
            DrawRowHighlight(menu, i, t);
            gMouseHovered = 1;
        }
        return 0;
    }
    if (gMouseHovered == 1) {
        gMouseHovered = 0;
        // The repaint wipes the highlight, which is not part of OnPaint's picture.
        InvalidateRect(menu, nullptr, FALSE);
    }
    return -1;
}

LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // ShowPopupMenu sends this message with no creation data, so lParam must not be read.
    case WM_CREATE: return OnCreate(hwnd);
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_ACTIVE) OnDeactivate(hwnd);
        break;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); break;
    case WM_LBUTTONUP: OnLButtonUp(hwnd, wParam, lParam); break;
    case WM_MOUSELEAVE: SetTimer(hwnd, kFadeTimer, kFadeTimerMs, nullptr); break;
    case WM_TIMER:
        if (wParam == kFadeTimer) OnFadeTimer(hwnd);
        break;
    case WM_NCDESTROY:
        RemovePropW(hwnd, kClosingProp);
        // A newer menu may already have stored its handle here, and that one must stay.
        if (gPopupMenuWindow == hwnd) gPopupMenuWindow = nullptr;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
