/*
 * Draws one gallery card and runs its hover effect. Draw paints the shape, lets the preview
 * callback fill an off-screen canvas, takes the strip colour from that canvas and lays picture and
 * caption on top; the measured colour and the caption height stay in the card for the click and
 * the animation. HandleMouse turns a click into OpenCategory and the start of a hover into a
 * worker thread. That thread paints straight onto the window from a snapshot and ends early on a
 * page switch, a raised stop flag or a departed cursor.
 */
#include "shell/pages/cube_grid.h"

#include <cmath>
#include <utility>

#include "shell/pages/category_page.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/pages/gallery_layout.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_transitions.h"

CubeGrid::CubeGrid(PanelPainter previewPainter, std::wstring cardTitle, std::wstring cardDescription,
                   ListPanelDescriptor cardItems)
    : preview(previewPainter), title(std::move(cardTitle)), description(std::move(cardDescription)),
      items(std::move(cardItems)) {}

int CubeGrid::SetRect(int left, int top, int width, int height) {
    x = left;
    y = top;
    cx = width;
    cy = height;
    positioned = 1;
    return 0;
}

COLORREF CubeGridCaptionColour() { return LiftWhenLight(pv::PaletteTone30()); }

namespace {

// The preview's first pixel row, read back through a 32-bit DIB one row high.
COLORREF MeasureAverageColour(HDC previewDc, int width) {
    std::uint32_t* row = nullptr;
    pv::GdiBitmap line(pv::CreateDib32(previewDc, width, 1, &row));
    // Without the bitmap the strip colour falls back to 0, which is black.
    if (!line) return 0;
    {
        pv::MemoryDc copy(previewDc);
        pv::SelectedObject use(copy.Get(), line.Get());
        BitBlt(copy.Get(), 0, 0, width, 1, previewDc, 0, 0, SRCCOPY);
    }
    // GDI may batch the BitBlt, so it is flushed before the pixels are read through the bare row
    // pointer.
    GdiFlush();
    const pv::RowAverage mean = pv::AverageOfFirstRow(row, width);
    OutputDebugStringW(L"The Color Average:\n");
    DebugPrintInt(mean.red);
    DebugPrintInt(mean.green);
    DebugPrintInt(mean.blue);
    return RGB(mean.red, mean.green, mean.blue);
}

}  // namespace

void CubeGrid::Draw(HWND w, HDC target) {
    captionHeight = 80;
    DrawSolidRoundRect(target, x, y, x + cx, y + cy, 12, DeriveHoverColour(pv::PaletteColor()));
    // The blurred area reaches 20 pixels past the card on each side, which softens the edge of the
    // rounded shape into its surroundings. The sharp parts must be drawn after it.
    BlurDcArea(target, 3, 3, false, x - 20, y - 20, cx + 40, cy + 40);

    pv::MemoryCanvas picture(target, cx, cy);
    if (picture.Ok()) {
        if (preview) preview(w, picture.Dc());
        averageColour = MeasureAverageColour(picture.Dc(), cx);
    }
    // The strip goes down before the picture, which starts 8 pixels below the card's top and
    // covers the rest of it, so only a rounded top edge stays visible.
    DrawSupersampledBox(w, target, {x - 2, y - 1, cx + 7, 24, 12, averageColour, L"", x - 1, y, cx + 2, 19});
    if (picture.Ok()) BitBlt(target, x, y + 8, cx, cy - 16, picture.Dc(), 0, 0, SRCCOPY);

    captionHeight = pv::CubeGridCaptionHeight(cy);
    const COLORREF caption = CubeGridCaptionColour();
    // A square fill and a rounded box overlap by about six rows: the caption gets a straight top
    // and round bottom corners.
    FillSolidRect(target, x, y + cy - captionHeight, x + cx, y + cy - 20, caption);
    DrawSupersampledBox(w, target, {x - 2, y + cy - 26, cx + 7, 30, 12, caption, L"", x - 1, y + cy - 25, cx + 2, 25});
    DrawTextAligned(target, x + 20, y + cy - captionHeight, cx, captionHeight, title.c_str(), 18, 0, pv::PaletteText());
}

void CubeGrid::AttachAndDraw(HWND w, HDC target, Kestrix::KestrixControl*) {
    window = w;
    Draw(w, target);
}

int CubeGrid::HandleMouse() {
    if (!IsCursorOver(window, x, y, cx, cy)) return -1;
    if (gMouseClicked == 1) {
        // The click is consumed here so that no other control acts on it, and the stop flag makes
        // a hover thread still running leave after its current frame.
        gMouseClicked = 0;
        gStopAnimations = 1;
        OpenCategory(window, averageColour, title, description, items);
    }
    // The flag lets one animation start per hover instead of one per mouse move.
    if (gMouseHovered == 0) {
        StartHoverAnimation();
        gMouseHovered = 1;
    }
    return 0;
}

void CubeGrid::StartHoverAnimation() {
    // The handle is kept, not waited for; the previous one is no longer needed.
    if (hoverThread) CloseHandle(hoverThread);
    // The thread gets a bare pointer, so the card must still exist when the thread copies its
    // fields.
    hoverThread = CreateThread(nullptr, 0, CubeGridHoverThread, this, 0, nullptr);
}

DWORD WINAPI CubeGridHoverThread(LPVOID card) {
    CubeGridHoverAnimation(static_cast<CubeGrid*>(card));
    return 0;
}

namespace {

// The panel's colour: K moved 30 away from its own lightness.
COLORREF HoverPanelColour(COLORREF k) {
    const int r = GetRValue(k), g = GetGValue(k), b = GetBValue(k);
    // 387 is three times 129, so the mean channel decides: RGB(40, 40, 40) rises to 70 each,
    // RGB(240, 240, 240) drops to 210 each. RGB(250, 10, 10) sums to 270 and becomes (255, 40, 40)
    // after clamping.
    const int step = r + g + b < 387 ? 30 : -30;
    auto shift = [step](int c) {
        const int v = c + step;
        return v >= 255 ? 255 : (v < 0 ? 0 : v);
    };
    return RGB(shift(r), shift(g), shift(b));
}

// What the thread reads of its card, taken once when it starts.
struct HoverCard {
    HWND window;
    int x, y, cx, cy;
    int captionHeight;
    std::wstring title;
};

}  // namespace

void CubeGridHoverAnimation(CubeGrid* source) {
    if (!source || gStopAnimations == 1) return;
    const HoverCard card{source->window, source->x, source->y, source->cx, source->cy, source->captionHeight,
                         source->title};
    if (!card.window || card.cx <= 0 || card.cy <= 0) return;
    pv::WindowDc windowDc(card.window);
    if (!windowDc.Get()) return;
    pv::MemoryCanvas snapshot(windowDc.Get(), card.cx + 12, card.cy + 12);
    pv::MemoryCanvas buffer(windowDc.Get(), card.cx + 7, card.cy + 5);
    if (!snapshot.Ok() || !buffer.Ok()) return;
    // The snapshot starts 2 pixels left of the card and 1 above it, hence the x of 2 in the
    // drawing below. Each frame begins from this copy, so blur and alpha do not build up.
    BitBlt(snapshot.Dc(), 0, 0, card.cx + 12, card.cy + 12, windowDc.Get(), card.x - 2, card.y - 1, SRCCOPY);

    const double c = card.captionHeight + 10;
    const COLORREF panel = HoverPanelColour(CubeGridCaptionColour());
    for (int i = 0; i <= 20; ++i) {
        BitBlt(buffer.Dc(), 0, 0, card.cx + 10, card.cy + 7, snapshot.Dc(), 0, 0, SRCCOPY);
        if (pv::IsPageSwitchPending()) {
            InvalidateRect(card.window, nullptr, FALSE);
            return;
        }
        // Cubic ease-out. With captionHeight 80, c is 90: h is 0 in frame 0, 78.75 in frame 10 and
        // 90 in frame 20, where the band is 92 high and starts at cy - 108.
        const double e = i / 20.0 - 1;
        const double h = (e * e * e + 1) * c;
        const int bandHeight = static_cast<int>(std::ceil(h)) + 2;
        const int top = static_cast<int>(card.cy - h - static_cast<int>(0.2 * c));
        if (!IsCursorOver(card.window, card.x, card.y, card.cx, card.cy)) {
            RECT area{card.x, card.y, card.x + card.cx, card.y + card.cy};
            InvalidateRect(card.window, &area, FALSE);
            OutputDebugStringW(L"qwq!\n");
            return;
        }
        BlurDcArea(buffer.Dc(), 3, 2, false, 2, top, card.cx, bandHeight);
        FillRectAlpha(buffer.Dc(), 2, top, card.cx, bandHeight, 200, panel);
        // Once the panel is past halfway, nine one-pixel rows above it fade from alpha 40 down to
        // 0 in steps of 5, as a soft shadow.
        if (i >= 11)
            for (int k = 0; k <= 8; ++k) FillRectAlpha(buffer.Dc(), 2, top - 1 - k, card.cx, 1, 40 - 5 * k, 0);
        DrawTextAligned(buffer.Dc(), 20, top, card.cx, bandHeight, card.title.c_str(), 18, 0, pv::PaletteText());
        BitBlt(windowDc.Get(), card.x - 2, card.y - 1, card.cx + 7, card.cy - 5, buffer.Dc(), 0, 0, SRCCOPY);
        if (gStopAnimations == 1) return;
        Sleep(10);
    }
}
