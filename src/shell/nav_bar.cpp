/*
 * Draws the navigation bar at the left of the main window and handles its hover, tab clicks and
 * changes of width. PaintNavBar stores the target, window and scale in gNavBar, then paints
 * background, selection plate and items in that order. HitTestNavBar collapses the expanded bar on
 * a click outside it, then offers the cursor to the five items; a click on one switches
 * gSelectedTab and fades the page in from its cache. Whatever changes the width or the selection
 * here also clears gNavBarCacheValid and has the page painted again.
 */
#include "shell/nav_bar.h"

#include <algorithm>
#include <initializer_list>

#include "shell/main_window.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"

NavBarState gNavBar;
// Tabs count from 1; 0 means no selection and is set briefly while a click changes the tab.
int gSelectedTab = 1;
HBITMAP gNavBarBlurBitmap = nullptr;
BYTE gNavBarCacheValid = 0;
// When set, the expanded bar blurs this picture instead of the page cache.
HDC gNavBarUnderlayDc = nullptr;

namespace {

// Item geometry at factor s: positions are (origin + offset) x s, lengths are in
// units of 0.9 s.
struct ItemPen {
    HDC dc;
    double x, y;
    int s;
    double u;

    ItemPen(HDC target, double left, double top, int scale)
        : dc(target), x(left), y(top), s(scale), u(0.9 * scale) {}
    int X(double dx) const { return static_cast<int>((x + dx) * s); }
    int Y(double dy) const { return static_cast<int>((y + dy) * s); }
    // Both conversions cut off the fraction. At s = 4 a length of 18 gives 18 x 3.6 = 64.8, so 64
    // pixels, while an offset of 8 from x = 4 gives 48.
    int L(double length) const { return static_cast<int>(length * u); }

    void Bar(double dx, double dy, double w, double h, COLORREF colour = kNavItemColour) const {
        RECT r{X(dx), Y(dy), X(dx) + L(w), Y(dy) + L(h)};
        pv::GdiBrush brush(CreateSolidBrush(colour));
        FillRect(dc, &r, brush.Get());
    }
    void Outline(double dx, double dy, double w, double h, double corner) const {
        DrawRoundRectOutline(dc, X(dx), Y(dy), L(w), L(h), L(corner), L(2));
    }
    void Filled(double dx, double dy, double w, double h, double corner) const {
        DrawFilledRoundRect(dc, X(dx), Y(dy), L(w), L(h), L(corner), nullptr, 0, kNavItemColour, kNavItemColour);
    }
    void Label(const wchar_t* text) const {
        // The width tested is the bar's unscaled one, so a narrow bar shows icons alone at
        // whatever scale it is drawn.
        if (gNavBar.width < 70) return;
        DrawTextAligned(dc, X(40), Y(0), L(60), L(30), text, L(20), 1, kNavItemColour);
    }
};

using ItemPainter = void (*)(HDC, double, double, int);
// The order is that of the tab numbers: tab 1 is the first entry.
constexpr ItemPainter kItemPainters[] = {DrawNavItemHome, DrawNavItemTime, DrawNavItemCommon, DrawNavItemCards,
                                         DrawNavItemMore};

// Null outside 1 to 5, which covers the hovered value 0 for no item; callers with such a value
// must test the result.
ItemPainter PainterOfItem(int item) { return item >= 1 && item <= 5 ? kItemPainters[item - 1] : nullptr; }

// tone10 lightened by 15 per channel, a channel of 240 or more becoming 255.
COLORREF HighlightFace() {
    // RGB keeps 8 bits per channel, so without the cap 245 would become 260 and wrap to 4. With it
    // 239 gives 254 and 240 gives 255.
    auto lift = [](int c) { return c >= 240 ? 255 : c + 15; };
    const COLORREF t = pv::PaletteTone10();
    return RGB(lift(GetRValue(t)), lift(GetGValue(t)), lift(GetBValue(t)));
}

int ClientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

struct Strip {
    int left, right, pauseMs;
};

// Each strip of the bar's column (from the title strip down) is invalidated and painted
// at once, so the new width sweeps across.
void RepaintStrips(HWND window, std::initializer_list<Strip> strips) {
    RECT client{};
    GetClientRect(window, &client);
    for (const Strip& strip : strips) {
        RECT r{strip.left, gTitleOffset, strip.right, client.bottom};
        InvalidateRect(window, &r, FALSE);
        // Sending WM_PAINT paints before the pause begins. Left to the message queue, the strips
        // would merge into one update region and appear together. The pauses block the UI thread.
        SendMessageW(window, WM_PAINT, 0, 0);
        if (strip.pauseMs) Sleep(strip.pauseMs);
    }
}

void RenderPageIntoCache(HWND window) {
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    PumpMessagesFor(1);
    // The pump may end before the paint was dispatched; the step must not be skipped.
    UpdateWindow(window);
}

}  // namespace

void PaintEmptyTab(HWND, HDC) {}

void DrawNavItemHome(HDC dc, double x, double y, int s) {
    const ItemPen p(dc, x, y, s);
    p.Bar(4, 8, 2, 18);
    p.Bar(25, 8, 2, 18);
    p.Bar(5, 23, 23, 2);
    {
        // The inner block puts the old pen back and deletes this one before the next shape is
        // drawn.
        pv::GdiPen pen(CreatePen(PS_SOLID, p.L(2), kNavItemColour));
        pv::SelectedObject use(dc, pen.Get());
        MoveToEx(dc, p.X(1), p.Y(11), nullptr);
        LineTo(dc, p.X(14.5), p.Y(-1));
        LineTo(dc, p.X(29), p.Y(11));
    }
    p.Filled(15, 13, 7, 7, 7);
    p.Label(L"主页");
}

void DrawNavItemTime(HDC dc, double x, double y, int s) {
    const ItemPen p(dc, x, y, s);
    p.Outline(1, 0, 30, 30, 15);
    p.Bar(10, -3, 2, 8);
    p.Bar(21, -3, 2, 8);
    // The number is a fixed part of the icon, not the current day.
    DrawTextAligned(dc, p.X(1), p.Y(0), p.L(28), p.L(30), L"16", p.L(18), 1, kNavItemColour);
    p.Label(L"时间");
}

void DrawNavItemCommon(HDC dc, double x, double y, int s) {
    const ItemPen p(dc, x, y, s);
    p.Outline(2, 0, 11, 11, 15);
    p.Outline(17, 0, 11, 11, 15);
    p.Outline(2, 15, 11, 11, 15);
    p.Outline(17, 15, 11, 11, 15);
    p.Label(L"常用");
}

void DrawNavItemCards(HDC dc, double x, double y, int s) {
    const ItemPen p(dc, x, y, s);
    p.Outline(0, 5, 25, 15, 8.5);
    // The filled card must follow the outlined one to overlap it, and the tone30 details come last
    // or the fill would hide them.
    p.Filled(5, 10, 25, 15, 8.5);
    const COLORREF tone30 = pv::PaletteTone30();
    p.Bar(17, 14, 10, 2, tone30);
    p.Bar(17, 18, 10, 2, tone30);
    p.Bar(9, 14.4, 5, 5, tone30);
    p.Label(L"卡片");
}

void DrawNavItemMore(HDC dc, double x, double y, int s) {
    const ItemPen p(dc, x, y, s);
    p.Filled(2, 12, 6, 6, 15);
    p.Filled(12, 12, 6, 6, 15);
    p.Filled(22, 12, 6, 6, 15);
    p.Label(L"更多");
}

void PaintNavBarBackground() {
    NavBarState& bar = gNavBar;
    bar.itemY = 0;
    const int s = bar.scale;
    const int height = ClientHeight(bar.window);
    // A narrow bar gets a plain opaque fill; from 135 up the page shows through, blurred and
    // tinted.
    if (bar.width < 135) {
        RECT r{0, 0, (bar.width + 1) * s, height * s};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone10()));
        FillRect(bar.dc, &r, brush.Get());
        return;
    }
    HDC underlay = gNavBarUnderlayDc ? gNavBarUnderlayDc : gPageCacheDc;
    // The blur routine keeps and later deletes its result, so the bitmap is only borrowed.
    gNavBarBlurBitmap = underlay ? BlurAreaToBitmapSigma(underlay, 0, 0, 140, height, 4, true, true, 4.0) : nullptr;
    if (gNavBarBlurBitmap) {
        BITMAP info{};
        GetObjectW(gNavBarBlurBitmap, sizeof info, &info);
        // The blurred copy is a quarter of the size, so 140 columns become 35 and the title
        // strip's height is divided by 4 too.
        const int top = gTitleOffset / 4;
        const int wanted = height / 4;
        // Rows below the bitmap lie below the client area once the bar is placed under
        // the title strip; only the rows that exist are stretched, at the same scale.
        const int rows = std::min(wanted, static_cast<int>(info.bmHeight) - top);
        // The target height shrinks with the rows. For a height of 660 and a title offset of 40,
        // wanted is 165 and top is 10; a bitmap of 165 rows leaves 155, stretched to 660 x 155 /
        // 165 = 620 times s.
        if (rows > 0 && wanted > 0) {
            pv::MemoryDc source(bar.dc);
            pv::SelectedObject use(source.Get(), gNavBarBlurBitmap);
            const int oldMode = SetStretchBltMode(bar.dc, HALFTONE);
            POINT oldOrigin{};
            // HALFTONE stretching needs the brush origin set again after the mode change, or its
            // pattern can be misaligned. Both settings are put back because the DC belongs to the
            // caller.
            SetBrushOrgEx(bar.dc, 0, 0, &oldOrigin);
            StretchBlt(bar.dc, 0, 0, 141 * s, height * s * rows / wanted, source.Get(), 0, top, 35, rows, SRCCOPY);
            SetStretchBltMode(bar.dc, oldMode);
            SetBrushOrgEx(bar.dc, oldOrigin.x, oldOrigin.y, nullptr);
        }
    }
    // The bitmap is not ours, so the global must not keep a handle that the blur routine will
    // delete.
    gNavBarBlurBitmap = nullptr;
    FillRectAlpha(bar.dc, 0, 0, 141 * s, height * s, 190, pv::PaletteTone10());
}

void PaintNavSelection() {
    const NavBarState& bar = gNavBar;
    if (gSelectedTab == 0) return;
    const int s = bar.scale;
    // Tab 1 gives 30 and tab 2 gives 80, which is 10 above the item's own origin of 40 or 90.
    const int top = (50 * gSelectedTab - 20) * s;
    const int right = (bar.width == kNavBarCollapsedWidth ? 53 : 134) * s;
    const COLORREF tone30 = pv::PaletteTone30();
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, tone30));
    pv::GdiBrush brush(CreateSolidBrush(tone30));
    pv::SelectedObject usePen(bar.dc, pen.Get());
    pv::SelectedObject useBrush(bar.dc, brush.Get());
    RoundRect(bar.dc, 8 * s, top, right, top + 45 * s, 10 * s, 10 * s);
}

void PaintNavBar(HWND window, HDC dc, int s) {
    NavBarState& bar = gNavBar;
    // The helpers below read these fields and not parameters, so they must be set first. The DC is
    // only borrowed for this paint.
    bar.dc = dc;
    bar.window = window;
    bar.scale = s;
    PaintNavBarBackground();
    PaintNavSelection();
    // PaintNavBarBackground has reset itemY to 0, so the items start at 40, 90, 140, 190 and 240.
    // itemX is used as it was set before the call.
    for (int item = 1; item <= 5; ++item)
        PainterOfItem(item)(dc, bar.itemX, bar.itemY + 40 + 50 * (item - 1), s);
}

void DrawNavSelectedItem(HWND, HDC dc, int s) {
    RECT r{0, 0, 130 * s, 60 * s};
    pv::GdiBrush brush(CreateSolidBrush(HighlightFace()));
    FillRect(dc, &r, brush.Get());
    // With nothing hovered the plain face remains.
    if (ItemPainter paint = PainterOfItem(gNavBar.hovered)) paint(dc, 4, 10, s);
}

void PaintNavHighlight(HWND window) {
    const int h = gNavBar.hovered;
    const bool wide = gNavBar.expanded != 0;
    pv::WindowDc windowDc(window);
    HDC dc = windowDc.Get();
    if (!dc) return;
    // The render callback receives just a window, a DC and a scale, so the button's geometry and
    // style travel through this shared block. It must be filled before RenderSupersampled runs.
    ButtonScratchBlock& b = ButtonScratch;
    b.x = 5;
    b.y = 50 * h + 17;
    b.cx = wide ? 133 : 52;
    b.cy = 52;
    b.text = L"";
    b.targetDc = dc;
    b.cornerRadius = 8;
    b.style = KestrixControlStyle(HighlightFace(), pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(window, RenderRoundButton4x, b.cx, b.cy);
    if (gSupersampleCanvas.dc)
        BitBlt(dc, 6, 50 * h + 18, wide ? 128 : 47, 47, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    // This second pass reuses the same canvas, so the button face has to be copied out first. The
    // item's picture lands inside that face, x 11 to 126 within 6 to 134 when wide, and leaves the
    // rounded corners alone.
    RenderSupersampled(window, DrawNavSelectedItem, wide ? 120 : 42, 42);
    if (gSupersampleCanvas.dc)
        BitBlt(dc, 11, 50 * h + 20, wide ? 115 : 34, 37, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

int HandleNavItemHover(HWND window, int item) {
    const int width = gNavBar.expanded ? gNavBar.width - 50 : 40;
    // Item 1 answers from 40 to 80 below the title strip and item 2 from 90, so a gap of 10 pixels
    // belongs to neither.
    if (!IsCursorOver(window, 15, gTitleOffset + 50 * item - 10, width, 40)) {
        gNavBar.hovered = 0;
        return -1;
    }
    if (gMouseClicked == 1) {
        // The pumping below can deliver another mouse move; with the flag still set, that move
        // would start the tab change again inside this one.
        gMouseClicked = 0;
        // First the page without a selection, then the new tab into the cache, which
        // is faded in over it.
        gSelectedTab = 0;
        gPageDirty = 1;
        InvalidateRect(window, nullptr, FALSE);
        PumpMessagesFor(1);
        UpdateWindow(window);
        gSelectedTab = item;
        // The selection plate is part of the bar's picture, so a cached bar would still show the
        // previous state.
        gNavBarCacheValid = 0;
        RenderPageIntoCache(window);
        RECT client{};
        GetClientRect(window, &client);
        pv::WindowDc windowDc(window);
        if (windowDc.Get() && gPageCacheDc)
            FadeBlend(windowDc.Get(), gPageCacheDc, 20, client.left, client.top, client.right, client.bottom);
    }
    if (gMouseHovered == 0) {
        gNavBar.hovered = item;
        PaintNavHighlight(window);
        gMouseHovered = 1;
    }
    return 0;
}

// Returns 0 when an item took the cursor, otherwise -1. A click that collapses the bar is used up
// here, so it does not also press what lies beneath, but the items are still tested for hover.
int HitTestNavBar(HWND window, LPARAM point, const RECT& client) {
    if (gNavBar.expanded && gMouseClicked == 1 &&
        !IsMessagePointInRect(window, 0, gTitleOffset, gNavBar.width, client.bottom - gTitleOffset, nullptr,
                              point)) {
        gMouseClicked = 0;
        CollapseNavBar(window);
    }
    for (int item = 1; item <= 5; ++item)
        if (HandleNavItemHover(window, item) == 0) return 0;
    return -1;
}

void CollapseNavBar(HWND window) {
    gNavBarCacheValid = 0;
    // The painters read the width, so the new one must be in place before the strips are painted.
    gNavBar.width = kNavBarCollapsedWidth;
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    // The strips run from right to left, overlapping, so the uncovered page appears from the bar's
    // outer edge inwards; the pauses add up to 70 ms.
    RepaintStrips(window, {{79, 159, 10}, {75, 155, 10}, {64, 144, 10}, {53, 133, 10}, {42, 122, 10},
                           {21, 101, 10}, {5, 85, 10}, {0, 80, 0}});
    gNavBar.expanded = 0;
}

void ExpandNavBar(HWND window) {
    gNavBarCacheValid = 0;
    gNavBar.width = kNavBarExpandedWidth;
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    // Here the strips all start at 0 and grow to 155, so the bar unrolls to the right, with 80 ms
    // of pauses. The expanded flag follows once the sweep is done.
    RepaintStrips(window, {{0, 80, 10}, {0, 85, 10}, {0, 97, 10}, {0, 109, 10}, {0, 124, 10}, {0, 135, 10},
                           {0, 138, 10}, {0, 140, 5}, {0, 145, 5}, {0, 155, 0}});
    gNavBar.expanded = 1;
}
