/*
 * Draws the numbered page buttons and switches the page of home blocks on a click. Draw stores the
 * row's left edge in startX and HandleMouse tests the cursor against it, so a draw must come
 * first. A click changes the shared gHomeBlockPage and asks for a repaint, which draws the new
 * page.
 */
#include "shell/pages/home_page_control.h"

#include <string>

#include "shell/pages/gallery_drawing.h"
#include "shell/pages/home_blocks.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/page_transitions.h"

namespace pv {

namespace {

// Passes its values through the shared ButtonScratch, which must be filled before
// RenderSupersampled draws onto the shared canvas. `toCy` limits how many rows are copied from
// there; without a canvas DC nothing is copied.
void RenderButton(HWND window, HDC dc, int bx, int by, int cx, int cy, const wchar_t* text, COLORREF fill, int size,
                  int toCy) {
    ButtonScratchBlock& b = ButtonScratch;
    b.x = bx;
    b.y = by;
    b.cx = cx;
    b.cy = cy;
    b.text = text;
    b.targetDc = dc;
    b.cornerRadius = 10;
    b.style = KestrixControlStyle(fill, pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, size, 8);
    RenderSupersampled(window, RenderRoundButton4x, cx > cy ? cx : cy, cy);
    if (gSupersampleCanvas.dc) BitBlt(dc, bx + 1, by + 1, cx - 5, toCy, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

}  // namespace

void HomePageControl::SetPagerRect(int centreX, int top, int width, int height) {
    x = centreX;
    y = top;
    cx = width;
    cy = height;
}

void HomePageControl::Draw(HWND w, HDC onDc) {
    currentPage = gHomeBlockPage;
    // With no pages the previous width stays, which does no harm as the loop then draws nothing.
    // For 3 pages, buttons 40 wide and x = 500, the row is 100 wide and the buttons start at 460,
    // 510 and 560.
    rowWidth = pageCount > 0 ? (pageCount - 1) * (cx + 10) : rowWidth;
    startX = x - rowWidth / 2 + 10;
    for (int i = 1; i <= pageCount; ++i) {
        const std::wstring number = std::to_wstring(i);
        // The current page is marked by its larger number alone, 20 against 18.
        RenderButton(w, onDc, startX + 50 * (i - 1), y, cx, cy, number.c_str(), pv::PaletteTone30(),
                     i == currentPage ? 20 : 18, cy - 5);
    }
}

void HomePageControl::AttachAndDraw(HWND w, HDC onDc, Kestrix::KestrixControl*) {
    window = w;
    Draw(w, onDc);
}

int HomePageControl::HandleMouse() {
    if (pageCount <= 0) return -1;
    for (int i = 1; i <= pageCount; ++i) {
        // Has to use the same pitch of 50 as Draw, or clicks would miss the visible buttons.
        const int bx = startX + 50 * (i - 1);
        if (!IsCursorOver(window, bx, y, cx, cy)) continue;
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            // Lies within 1 and pageCount because `i` does, so no clamp is needed.
            gHomeBlockPage = i;
            gPageDirty = 1;
            InvalidateRect(window, nullptr, FALSE);
        }
        if (gMouseHovered == 0) {
            gMouseHovered = 1;
            pv::WindowDc windowDc(window);
            // Draws a bar over the button's lower edge, straight onto the window, and leaves the
            // number visible. The hover flag keeps it to one drawing until the flag is cleared,
            // and the next repaint of the page removes it.
            if (windowDc.Get()) RenderButton(window, windowDc.Get(), bx, y + cy - 14, cx, 14, L"", 0xFA8E9E, 18, 9);
        }
        return 0;
    }
    return -1;
}

}  // namespace pv
