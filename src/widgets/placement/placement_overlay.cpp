/*
 * Lets the user drag out a rectangle over a picture of the desktop and hands it to a note or clock
 * creator. An opener fills gPlacementRequest and creates the window hidden; its first frame shows
 * it. While frameCached is 0, a paint draws the desktop afresh and moves the banner on one step;
 * at full height the frame is kept and later paints copy it. A press starts the drag, moves resize
 * it, and a large enough release calls the creator and destroys the window.
 */
#include "widgets/placement/placement_overlay.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/windows_version.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/desktop_catcher.h"

PlacementRequest gPlacementRequest;
WindowDescriptor gPlacementDescriptor;
ClockCreator gPlacementClockCreator = nullptr;
ClockRefusal gPlacementClockRefused = nullptr;
NoteCreator gPlacementNoteCreator = CreateNewStickyNote;

namespace {

constexpr double kBannerFullHeight = 80.0;
constexpr wchar_t kTargetNote[] = L"NULL";
constexpr wchar_t kTargetClock[] = L"Clock";
constexpr wchar_t kHintFace[] = L"微软雅黑 Bold";
constexpr COLORREF kDragFill = 0xF4F4F4;
constexpr COLORREF kBannerShadow = 0x141414;

bool TargetIs(const wchar_t* name) {
    return gPlacementRequest.target && std::wcscmp(gPlacementRequest.target, name) == 0;
}

// Points a request field at the request's own copy of the text; null stays null.
const wchar_t* KeepText(std::wstring& store, const wchar_t* text) {
    // The returned pointer is good only until the same store is assigned again, which a later
    // opening can do.
    if (!text) return nullptr;
    store = text;
    return store.c_str();
}

void FillDescriptor(WindowDescriptor& d) {
    d.title = kPlacementTitle;
    d.className = kPlacementClass;
    d.wndProc = PlacementOverlayWndProc;
    d.x = 0;
    d.y = 0;
    d.width = GetSystemMetrics(SM_CXSCREEN);
    d.height = GetSystemMetrics(SM_CYSCREEN);
    d.borderless = 1;
    d.showCommand = SW_HIDE;
    d.afterShow = ResetPlacementDrag;
}

// Windows sends no paint to a hidden window: the first frame is drawn here, and its
// closing SW_SHOW brings the overlay up complete.
void RenderFirstFrame(HWND hwnd) {
    if (!hwnd) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    PaintBuffered(hwnd, dc, PaintPlacementOverlay);
    ReleaseDC(hwnd, dc);
}

int CreateOverlay(WindowDescriptor& d) {
    FillDescriptor(d);
    const int result = CreateWindowFromDescriptor(d);
    if (result == 1) RenderFirstFrame(d.hwnd);
    return result;
}

void DrawBanner(HWND hwnd, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right;
    const int h = static_cast<int>(gPlacementRequest.bannerHeight);
    BlurDcArea(hdc, 3, 4, true, 0, 0, w, h);
    FillRectAlpha(hdc, 0, 0, w, h, 50, pv::PaletteTone10());
    DrawTextAlignedWithFont(hdc, 0, 0, 400, h, kPlacementHint, 24, kHintFace, 1, pv::PaletteText());
    // Eleven one-pixel lines fade the shadow out below the banner: the value is 100 at h, 50 at h
    // + 5 and 0 at h + 10.
    for (int i = 0; i <= 10; ++i) FillRectAlpha(hdc, 0, h + i, w, 1, 100 - 10 * i, kBannerShadow);
}

void DrawFromScratch(HWND hwnd, HDC hdc) {
    PlacementRequest& r = gPlacementRequest;
    r.dragWidth = 0;
    r.dragHeight = 0;
    UpdateThemePalette();
    if (gLegacyWindows && gCatcherDc)
        BitBlt(hdc, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), gCatcherDc, 0, 0, SRCCOPY);
    else
        PaintDesktop(hdc);
    if (gMouseDown == 0) DrawBanner(hwnd, hdc);

    // The capture comes before any drag rectangle is drawn and replaces the previous one. Frames
    // of the growing banner are captured too, but only one at 80 px sets frameCached.
    HBITMAP frame = CaptureClientBitmap(hwnd, hdc);
    if (r.cachedFrame) DeleteObject(r.cachedFrame);
    r.cachedFrame = frame;
    if (r.bannerHeight >= kBannerFullHeight) r.frameCached = 1;
    ShowWindow(hwnd, SW_SHOW);
}

void DrawCached(HWND hwnd, HDC hdc) {
    const PlacementRequest& r = gPlacementRequest;
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC source = CreateCompatibleDC(hdc);
    // The bitmap is selected out again before the DC is deleted, so that the next frame can select
    // it into a new one.
    HGDIOBJ displaced = SelectObject(source, r.cachedFrame);
    BitBlt(hdc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    SelectObject(source, displaced);
    DeleteDC(source);
    FillRectAlpha(hdc, r.dragStartX, r.dragStartY, r.dragWidth, r.dragHeight, 128, kDragFill);
}

// One frame of the banner easing in (a cubic ease-out to 80 px over ten frames); the
// next frame comes from the invalidation, with messages handled in between.
void StepBanner(HWND hwnd) {
    PlacementRequest& r = gPlacementRequest;
    ++r.bannerFrame;
    // OnCreate sets the counter to 1, so the first step is frame 2: t = -0.8 and the height is (1
    // - 0.512) * 80 = 39.04. Frame 5 gives 70 and frame 10 exactly 80.
    const double t = r.bannerFrame / 10.0 - 1.0;
    r.bannerHeight = (t * t * t + 1.0) * kBannerFullHeight;
    if (r.bannerHeight > kBannerFullHeight) return;
    PumpMessagesFor(10);
    if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

void OnCreate(HWND hwnd) {
    gPlacementRequest.bannerFrame = 1;
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // A layered window stays invisible until its attributes are set; 255 makes it fully opaque.
    SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintBuffered(hwnd, dc, PaintPlacementOverlay);
    EndPaint(hwnd, &ps);
    if (gPlacementRequest.frameCached == 0) StepBanner(hwnd);
}

void OnLeftButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    PlacementRequest& r = gPlacementRequest;
    if (r.dragState == kPlacementIdle) {
        // The kept frame may still show the banner, so it is given up and redrawn without it. A
        // press after a too-small release finds the state at dragging and keeps the old start.
        r.frameCached = 0;
        r.dragState = kPlacementDragging;
        const POINT start = CursorInClient(hwnd);
        r.dragStartX = start.x;
        r.dragStartY = start.y;
    }
    // Set before the message is sent, because OnMouseMove ignores moves while this is not 1.
    gMouseDown = 1;
    SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
}

void OnMouseMove(HWND hwnd) {
    PlacementRequest& r = gPlacementRequest;
    if (gMouseDown != 1 || r.dragState == kPlacementPlaced) return;
    const POINT cursor = CursorInClient(hwnd);
    r.dragWidth = cursor.x - r.dragStartX;
    r.dragHeight = cursor.y - r.dragStartY;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void OnLeftButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    PlacementRequest& r = gPlacementRequest;
    // A drag from x = 300 to 180 has width -120, which becomes start 180 and width 120. The width
    // is negated first because the start then moves by the positive value.
    if (r.dragWidth < 0) {
        r.dragWidth = -r.dragWidth;
        r.dragStartX -= r.dragWidth;
    }
    if (r.dragHeight < 0) {
        r.dragHeight = -r.dragHeight;
        r.dragStartY -= r.dragHeight;
    }
    // Too small is no error: the rectangle keeps following the cursor from the
    // normalised corner until a release measures enough.
    if (r.dragWidth < kPlacementMinimumSide || r.dragHeight < kPlacementMinimumSide) return;

    // From here OnMouseMove leaves the rectangle alone, whatever messages arrive during the click
    // and the creator.
    r.dragState = kPlacementPlaced;
    DeliverClick(hwnd, wParam, lParam);

    const int x = r.dragStartX, y = r.dragStartY, width = r.dragWidth, height = r.dragHeight;
    if (TargetIs(kTargetNote)) {
        if (gPlacementNoteCreator) gPlacementNoteCreator(x, y, width, height);
    } else if (TargetIs(kTargetClock)) {
        // Only the height counts for a clock: a rectangle at (500, 300) that is 200 high gives
        // size 200 at (460, 200).
        if (gPlacementClockCreator) gPlacementClockCreator(x - 40, y - height / 2, height);
    }
    DestroyWindow(hwnd);
}

void OnDestroy() {
    PlacementRequest& r = gPlacementRequest;
    if (r.cachedFrame) DeleteObject(r.cachedFrame);
    // Cleared because the request is reused: DrawFromScratch would otherwise delete the same
    // handle again in the next overlay.
    r.cachedFrame = nullptr;
    r.frameCached = 0;
}

}  // namespace

int OpenPlacementOverlay(WindowDescriptor& descriptor, const wchar_t* kind, const wchar_t* subKind,
                         const wchar_t* data) {
    // The capture must precede CreateOverlay, whose first frame already copies gCatcherDc.
    if (gLegacyWindows) CaptureDesktopWithCatcher();
    PlacementRequest& r = gPlacementRequest;
    r.kind = KeepText(r.kindText, kind);
    r.subKind = KeepText(r.subKindText, subKind);
    r.data = KeepText(r.dataText, data);
    r.target = kTargetNote;
    return CreateOverlay(descriptor);
}

int OpenClockPlacementOverlay() {
    if (gPlacementClockRefused && gPlacementClockRefused()) return 0;
    PlacementRequest& r = gPlacementRequest;
    r.target = kTargetClock;
    r.kind = nullptr;
    r.subKind = L"NULL";
    r.data = L"NULL";
    if (gLegacyWindows) CaptureDesktopWithCatcher();
    WindowDescriptor fresh;
    return CreateOverlay(fresh);
}

// An old bitmap is not freed here; DrawFromScratch deletes it when the next capture takes its
// place.
void ResetPlacementDrag() {
    gPlacementRequest.frameCached = 0;
    gPlacementRequest.bannerHeight = 0.0;
    gPlacementRequest.dragState = kPlacementIdle;
}

void PaintPlacementOverlay(HWND hwnd, HDC hdc) {
    // The flag alone is not enough, since the capture may have returned a null bitmap.
    if (gPlacementRequest.frameCached == 1 && gPlacementRequest.cachedFrame)
        DrawCached(hwnd, hdc);
    else
        DrawFromScratch(hwnd, hdc);
}

LRESULT CALLBACK PlacementOverlayWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(hwnd);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGING:
    // Handling this without DefWindowProcW also means that no WM_SIZE or WM_MOVE follows.
    case WM_WINDOWPOSCHANGED:
        // Whatever asks to reorder it, the overlay stays above every other window.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(hwnd, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hwnd);
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(hwnd, wParam, lParam);
        return 0;
    case WM_SIZING:
    case WM_MOVING:
    case pv::kMsgWindowCreated:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
