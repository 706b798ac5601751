/*
 * Paints the main window's title strip and derives its colours from the current palette.
 * PaintMainTitleBar fills the background first and lays text, icon, badge and buttons over it. The
 * menu icon goes through the shared supersample canvas: a callback draws it enlarged, and the
 * result is copied from the canvas to the strip. The normal and hover icons share one drawing
 * routine and differ in bar colour.
 */
#include "shell/title_bar.h"

#include <algorithm>

#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/util/windows_version.h"

int gTitleOffset = 40;

namespace {

int ChannelSum(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The badge's tint: each channel 23 away from the title colour, towards the middle.
COLORREF BadgeColour() {
    // Needs no clamp: 0 becomes 23, 128 becomes 151, 129 becomes 106 and 255 becomes 232.
    auto shift = [](int c) { return c <= 128 ? c + 23 : c - 23; };
    const COLORREF t = pv::PaletteTitle();
    return RGB(shift(GetRValue(t)), shift(GetGValue(t)), shift(GetBValue(t)));
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // FillRect leaves out the right and bottom edges, so top 20 and bottom 21 give a line one
    // pixel high.
    RECT r{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    pv::GdiPen pen(CreatePen(PS_SOLID, 1, colour));
    // Declared after the pen and so destroyed before it; GDI does not delete a pen that is still
    // selected into a DC.
    pv::SelectedObject use(dc, pen.Get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void DrawMenuBars(HDC dc, int s, COLORREF bars) {
    FillSolid(dc, 0, 0, 24 * s, 24 * s, pv::PaletteTitleTone10());
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, bars));
    pv::GdiBrush brush(CreateSolidBrush(bars));
    pv::SelectedObject usePen(dc, pen.Get());
    pv::SelectedObject useBrush(dc, brush.Get());
    // Multiplied before truncation, so the half pixel survives scaling: s = 1 gives 8, s = 2 gives
    // 17. The gaps above and below the middle bar are then 4.5 units each.
    const int middle = static_cast<int>(8.5 * s);
    RoundRect(dc, 2 * s, 2 * s, 21 * s, 4 * s, 9, 9);
    RoundRect(dc, 2 * s, middle, 21 * s, 2 * s + middle, 9, 9);
    RoundRect(dc, 2 * s, 15 * s, 21 * s, 17 * s, 9, 9);
}

}  // namespace

COLORREF TitleLabelColour() {
    const int sum = ChannelSum(pv::PaletteTitle());
    // COLORREF is 0x00BBGGRR, so this is red A2, green A7, blue B0. The sum runs from 0 to 765: a
    // grey of 128 gives 384 and lands here, while 201 gives 603 and takes the text colour.
    if (sum < 387) return 0xB0A7A2;
    if (sum < 603) return 0xF4F4F4;
    return pv::PaletteText();
}

COLORREF ShiftBySum(COLORREF colour, int amount) {
    // The sum picks one direction for all three channels, unlike the badge's tint: (250, 10, 10)
    // sums to 270, so an amount of 30 gives (255, 40, 40).
    const int step = ChannelSum(colour) < 387 ? amount : -amount;
    auto shift = [step](int c) { return std::clamp(c + step, 0, 255); };
    return RGB(shift(GetRValue(colour)), shift(GetGValue(colour)), shift(GetBValue(colour)));
}

void DrawMenuIcon(HDC dc, int s) { DrawMenuBars(dc, s, TitleLabelColour()); }

void DrawMenuIconCallback(HWND, HDC dc, int s) { DrawMenuIcon(dc, s); }

void DrawMenuIconHover(HDC dc, int s) { DrawMenuBars(dc, s, ShiftBySum(pv::PaletteTone30(), 30)); }

void DrawMenuIconHoverCallback(HWND, HDC dc, int s) { DrawMenuIconHover(dc, s); }

void PaintMainTitleBar(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left;
    const COLORREF label = TitleLabelColour();
    const COLORREF text = pv::PaletteText();

    FillSolid(dc, 0, 0, w, 40, pv::PaletteTitleTone10());
    DrawTextAligned(dc, 60, 0, 200, 40, L"帕沃 Pavolet", 16, 0, label);

    RenderSupersampled(window, DrawMenuIconCallback, 24, 24);
    // Copied straight after rendering because other drawing reuses the canvas.
    if (gSupersampleCanvas.dc) BitBlt(dc, 19, 11, 22, 22, gSupersampleCanvas.dc, 0, 0, SRCCOPY);

    FillSolid(dc, 184, 12, 219, 32, BadgeColour());
    DrawTextAligned(dc, 188, 12, 35, 20, L"BETA", 12, 0, label);

    DrawCrossMark(dc, w - 40, 0, 40, 40, 14, text);
    FillSolid(dc, w - 69, 20, w - 57, 21, ShiftBySum(text, 30));
    // LineTo omits its end point, so the strokes stop at x = w - 107 and w - 106 on row 22 and
    // meet side by side as the arrow's tip.
    DrawLine(dc, w - 113, 16, w - 106, 23, text);
    DrawLine(dc, w - 100, 16, w - 107, 23, text);

    // Frames the whole client area, not just the strip, and comes last so that the fills above do
    // not cover its top edge.
    if (gLegacyWindows) DrawRectOutline(dc, 0, 0, w, client.bottom - client.top, 1, 0x141414);
}
