/*
 * Renders a soft shadow from the row spans of a shape and shows it in one of two ways: DropShadow
 * puts it in a layered window of its own, iDropShadow blends it into a DC. DropShadow::Create
 * makes the window, renders it through Update and MakeShadow when it is to be shown, and replaces
 * the target's window procedure. From then on ShadowTargetSubclassProc answers the target's
 * messages by looking up the shadow window, its record and the previous procedure in maps keyed by
 * the target.
 */
#include "ui/windows/drop_shadow.h"

#include <vector>

#include "ui/drawing/gdi_scope.h"
#include "ui/messages.h"

using Kestrix::Window::OuterShadow::DropShadow;
using Kestrix::Window::SimpleShadow::iDropShadow;

std::map<HWND, WNDPROC> gShadowTargetProcs;
std::map<HWND, HWND> gShadowWindows;
std::map<HWND, DropShadow> gWindowShadows;

namespace {

// The record each shadowed target was given, so that a resize can render it again.
std::map<HWND, DropShadow> gShadowRecords;

// AC_SRC_ALPHA expects colours already multiplied by their alpha; the constant 255 adds no fading
// of its own.
constexpr BLENDFUNCTION kPerPixelAlpha{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Per row of a w x h area: the first point of the region and one past the last.
std::vector<pv::RowSpan> RegionRowSpans(HRGN region, int w, int h) {
    // Rows without a point keep {w, 0}, whose start lies past its end. A row with points 2 to 7
    // inside becomes {2, 8}; gaps between the first and the last point are not recorded.
    std::vector<pv::RowSpan> spans(static_cast<size_t>(h > 0 ? h : 0), pv::RowSpan{w, 0});
    for (int y = 0; y < h; ++y) {
        int start = 0;
        while (start < w && !PtInRegion(region, start, y)) ++start;
        if (start == w) continue;
        int last = w - 1;
        while (last > start && !PtInRegion(region, last, y)) --last;
        spans[static_cast<size_t>(y)] = {start, last + 1};
    }
    return spans;
}

// Hides the shadow at once but leaves its destruction to a posted message, so that it happens
// after the target's current message and on the thread that owns the shadow.
void RetireShadowWindow(HWND shadow) {
    if (!IsWindow(shadow)) return;
    ShowWindow(shadow, SW_HIDE);
    PostMessageW(shadow, pv::kMsgDestroyShadow, 0, 0);
}

void OnTargetClosing(HWND target) {
    const auto found = gShadowWindows.find(target);
    if (found != gShadowWindows.end()) RetireShadowWindow(found->second);
}

// Keeps the shadow where Update put it: the target's origin moved by the offsets, less
// the shadow's reach.
void OnTargetMoved(HWND target) {
    const auto record = gShadowRecords.find(target);
    const auto shadow = gShadowWindows.find(target);
    if (record == gShadowRecords.end() || shadow == gShadowWindows.end()) return;
    RECT r{};
    GetWindowRect(target, &r);
    const DropShadow& s = record->second;
    // For a target at x = 100 with offset 5 and size 50 the shadow goes to 55. Moving a layered
    // window keeps its image, so nothing is rendered again.
    SetWindowPos(shadow->second, nullptr, r.left + s.offsetX - s.size, r.top + s.offsetY - s.size, 0, 0,
                 SWP_NOACTIVATE | SWP_NOSIZE);
}

// A new size needs a new image: the cut-out follows the target's shape.
void OnTargetResized(HWND target) {
    const auto record = gShadowRecords.find(target);
    if (record == gShadowRecords.end() || !IsWindow(record->second.window)) return;
    record->second.Update(target);
}

}  // namespace

namespace Kestrix::Window::OuterShadow {

DropShadow::DropShadow(HRGN shape, BYTE darknessValue, BYTE sharpnessValue, signed char sizeValue,
                       signed char offsetXValue, signed char offsetYValue, COLORREF colourValue)
    : region(shape), darkness(darknessValue), sharpness(sharpnessValue), size(sizeValue), offsetX(offsetXValue),
      offsetY(offsetYValue), colour(colourValue) {}

pv::ShadowParams DropShadow::Params() const {
    return {darkness, sharpness, static_cast<std::int8_t>(size), static_cast<std::int8_t>(offsetX),
            static_cast<std::int8_t>(offsetY), colour};
}

bool DropShadow::Create(HWND target) {
    if (!IsWindow(target)) return false;
    // The class has to be registered first, or the creation fails. Passing the target as parent of
    // a pop-up makes it the owner, so the system destroys the shadow along with it.
    window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowWindowClass, L"", WS_POPUPWINDOW,
                             CW_USEDEFAULT, 0, 0, 0, target, nullptr, nullptr, nullptr);
    if (!window) {
        status = 0;
        return false;
    }
    status = kShadowEnabled;
    // A visible target in its normal state gives 1 + 4 + 2 = 7, a visible maximised one 1 + 4 = 5,
    // and a hidden one 1.
    const LONG_PTR style = GetWindowLongPtrW(target, GWL_STYLE);
    if (style & WS_VISIBLE) {
        status |= kShadowTargetVisible;
        if (!(style & (WS_MAXIMIZE | WS_MINIMIZE))) status |= kShadowShown;
    }
    if (status & kShadowShown) {
        ShowWindow(window, SW_SHOWNA);
        Update(target);
    } else {
        ShowWindow(window, SW_HIDE);
    }

    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(target, GWLP_WNDPROC));
    if (current == ShadowTargetSubclassProc) {
        // A second shadow for the same target: recording our own procedure as the
        // previous one would make every message call itself.
        const auto old = gShadowWindows.find(target);
        if (old != gShadowWindows.end() && old->second != window) RetireShadowWindow(old->second);
    } else {
        // Recorded before the swap: without an entry the subclass would send messages to
        // DefWindowProcW instead of the target's procedure. Assigning also overwrites what an
        // earlier window with the same handle left.
        gShadowTargetProcs[target] = current;
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ShadowTargetSubclassProc));
    }
    gShadowWindows[target] = window;
    // The copy holds the new window handle and outlives this object, so a temporary is enough to
    // create a shadow. A region in it is still the caller's handle and has to stay valid while the
    // target can be resized.
    gShadowRecords.insert_or_assign(target, *this);
    return true;
}

void DropShadow::Update(HWND target) {
    RECT r{};
    if (!GetWindowRect(target, &r)) return;
    const int w = pv::ShadowImageSide(r.right - r.left, size);
    const int h = pv::ShadowImageSide(r.bottom - r.top, size);
    if (w <= 0 || h <= 0) return;
    pv::MemoryCanvas canvas(nullptr, w, h, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) return;
    MakeShadow(canvas.Pixels(), target, r);
    // The pixels were written directly, past GDI's call queue, so the queue is flushed before the
    // DC is used.
    GdiFlush();
    POINT at{r.left + offsetX - size, r.top + offsetY - size};
    MoveWindow(window, at.x, at.y, w, h, FALSE);
    SIZE extent{w, h};
    POINT origin{0, 0};
    // UpdateLayeredWindow takes a pointer to a non-const structure, hence a copy of the constant.
    BLENDFUNCTION blend = kPerPixelAlpha;
    UpdateLayeredWindow(window, nullptr, &at, &extent, canvas.Dc(), &origin, 0, &blend, ULW_ALPHA);
}

void DropShadow::MakeShadow(std::uint32_t* pixels, HWND target, const RECT& targetRect) const {
    const int w = targetRect.right - targetRect.left;
    const int h = targetRect.bottom - targetRect.top;
    if (!pixels || w <= 0 || h <= 0) return;
    std::vector<pv::RowSpan> spans;
    if (region) {
        spans = RegionRowSpans(region, w, h);
    } else {
        // GetWindowRgn leaves the full rectangle in place when the window has no region.
        pv::GdiObject<HRGN> shape(CreateRectRgn(0, 0, w, h));
        // Window regions are relative to the window's top-left corner, which is also the origin of
        // the spans.
        GetWindowRgn(target, shape.Get());
        spans = RegionRowSpans(shape.Get(), w, h);
    }
    pv::RenderShadowPixels(Params(), w, h, spans, pixels);
}

}  // namespace Kestrix::Window::OuterShadow

namespace Kestrix::Window::SimpleShadow {

iDropShadow::iDropShadow(BYTE darknessValue, BYTE sharpnessValue, signed char sizeValue, signed char offsetXValue,
                         signed char offsetYValue, COLORREF colourValue)
    : darkness(darknessValue), sharpness(sharpnessValue), size(sizeValue), offsetX(offsetXValue),
      offsetY(offsetYValue), colour(colourValue) {}

pv::ShadowParams iDropShadow::Params() const {
    return {darkness, sharpness, static_cast<std::int8_t>(size), static_cast<std::int8_t>(offsetX),
            static_cast<std::int8_t>(offsetY), colour};
}

// The position is ignored because the pixels are relative to the rectangle; Draw applies it when
// blending.
void iDropShadow::MakeShadow(std::uint32_t* pixels, int, int, int width, int height) const {
    if (!pixels || width <= 0 || height <= 0) return;
    // The shape overhangs the area on each side, so the straight edges lie fully inside although a
    // region leaves out its right and bottom border. The last two arguments are the width and
    // height of the corner ellipse.
    pv::GdiObject<HRGN> shape(CreateRoundRectRgn(-1, -1, width + 2, height + 2, cornerRadius, cornerRadius));
    pv::RenderShadowPixels(Params(), width, height, RegionRowSpans(shape.Get(), width, height), pixels);
}

void iDropShadow::Draw(HDC hdc, int x, int y, int width, int height, int radius) {
    // MakeShadow reads the radius from the member, so it is stored before that call.
    cornerRadius = radius;
    const int w = width - 2;
    const int h = height - 2;
    const int imageWidth = pv::ShadowImageSide(w, size);
    const int imageHeight = pv::ShadowImageSide(h, size);
    if (w <= 0 || h <= 0 || imageWidth <= 0 || imageHeight <= 0) return;
    pv::MemoryCanvas canvas(hdc, imageWidth, imageHeight, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) return;
    MakeShadow(canvas.Pixels(), x + 1, y + 1, w, h);
    GdiFlush();
    // The image starts size pixels outside the inset rectangle: x = 60, offset 5 and size 50 put
    // its left edge at 60 + 1 + 5 - 50 = 16.
    AlphaBlend(hdc, x + 1 + offsetX - size, y + 1 + offsetY - size, imageWidth, imageHeight, canvas.Dc(), 0, 0,
               imageWidth, imageHeight, kPerPixelAlpha);
}

}  // namespace Kestrix::Window::SimpleShadow

ATOM RegisterShadowWindowClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ShadowWindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kShadowWindowClass;
    return RegisterClassExW(&wc);
}

LRESULT CALLBACK ShadowWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == pv::kMsgDestroyShadow) DestroyWindow(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ShadowTargetSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto recorded = gShadowTargetProcs.find(hwnd);
    // A target without a recorded procedure falls back to DefWindowProcW, so its messages are
    // still handled.
    const WNDPROC previous = recorded != gShadowTargetProcs.end() && recorded->second ? recorded->second : DefWindowProcW;
    switch (message) {
    case WM_QUIT:
        OnTargetClosing(hwnd);
        return 0;
    case WM_CLOSE:
    // WM_CLOSE usually leads to WM_DESTROY, so the shadow can be retired twice; RetireShadowWindow
    // skips one that is already gone.
    case WM_DESTROY:
        OnTargetClosing(hwnd);
        break;
    case WM_MOVE:
        OnTargetMoved(hwnd);
        break;
    case WM_SIZE:
        OnTargetResized(hwnd);
        break;
    case WM_NCDESTROY:
        // After this, a late resize finds no record and renders nothing. The call below still
        // works, as previous was read beforehand.
        gShadowRecords.erase(hwnd);
        break;
    default:
        break;
    }
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}
