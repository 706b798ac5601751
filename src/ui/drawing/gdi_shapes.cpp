/*
 * Draws outlines, fills and marks directly with GDI on the DC it is given, keeping no state
 * between calls. Each routine makes its pen or brush, selects it through a scoped wrapper, draws,
 * and lets the wrappers undo the selection. The two blending routines first paint into a memory
 * canvas of their own and then AlphaBlend that onto the target, drawing nothing if the canvas
 * can't be made. Captions go on to the text routine after the shape, so they lie on top.
 */
#include "ui/drawing/gdi_shapes.h"

#include <cstdlib>

#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"

namespace {

// COLORREF order is 0x00BBGGRR, so this is red 0x89, green 0x8E, blue 0x97.
constexpr COLORREF kOutlineGrey = 0x978E89;
constexpr COLORREF kSwitchKnob = 0x9CBC1A;

// RoundRect filled and outlined with a 2-px pen in one colour.
void FillRoundRectSolid(HDC hdc, int left, int top, int right, int bottom, int corner, COLORREF colour) {
    // The order of declaration matters here and in the routines below: locals are destroyed in
    // reverse, so the selections end before the pen and brush are deleted. GDI does not delete a
    // pen or brush that is still selected into a DC.
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
    pv::GdiBrush brush(CreateSolidBrush(colour));
    pv::SelectedObject usePen(hdc, pen.Get());
    pv::SelectedObject useBrush(hdc, brush.Get());
    RoundRect(hdc, left, top, right, bottom, corner, corner);
}

}  // namespace

void DrawRectOutline(HDC hdc, int x, int y, int cx, int cy, int penWidth, COLORREF colour) {
    pv::GdiPen pen(CreatePen(PS_SOLID, penWidth, colour));
    pv::SelectedObject usePen(hdc, pen.Get());
    // Rectangle fills its inside with the current brush; the null brush keeps what is already
    // there. Stock objects need no deleting.
    pv::SelectedObject useBrush(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, x, y, x + cx, y + cy);
}

void FillClientRect(HWND hwnd, HDC hdc, COLORREF colour) {
    RECT client{};
    GetClientRect(hwnd, &client);
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &client, brush.Get());
}

void DrawCrossMark(HDC hdc, int x, int y, int cx, int cy, int inset, COLORREF colour) {
    pv::GdiPen pen(CreatePen(PS_SOLID, 1, colour));
    pv::SelectedObject usePen(hdc, pen.Get());
    POINT previous{};
    // LineTo leaves out its end pixel, hence the uneven offsets. With x = y = 0, cx = cy = 20 and
    // inset 5, one stroke covers (6,6) to (14,14) and the other (6,14) to (14,6), so both span the
    // same square.
    MoveToEx(hdc, x + inset + 1, y + inset + 1, &previous);
    LineTo(hdc, x + cx - inset, y + cy - inset);
    MoveToEx(hdc, x + inset + 1, y + cy - inset - 1, nullptr);
    LineTo(hdc, x + cx - inset, y + inset);
    // The caller's current position is put back, since MoveToEx and LineTo change it.
    MoveToEx(hdc, previous.x, previous.y, nullptr);
}

void DrawRoundRectOutline(HDC hdc, int x, int y, int cx, int cy, int corner, int penWidth) {
    pv::GdiPen pen(CreatePen(PS_SOLID, penWidth, kOutlineGrey));
    pv::SelectedObject usePen(hdc, pen.Get());
    pv::SelectedObject useBrush(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, x, y, x + cx, y + cy, corner, corner);
}

void DrawFilledRoundRect(HDC hdc, int x, int y, int cx, int cy, int corner, const wchar_t* text, int textSize,
                         COLORREF fill, COLORREF textColour) {
    FillRoundRectSolid(hdc, x, y, x + cx, y + cy, corner, fill);
    DrawTextAligned(hdc, x, y, cx, cy, text, textSize, 1, textColour);
}

void DrawFilledPolygon(HDC hdc, const POINT* points, int count, COLORREF colour) {
    // Polygon needs at least two points; it joins the last to the first itself.
    if (!points || count < 2) return;
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
    pv::GdiBrush brush(CreateSolidBrush(colour));
    pv::SelectedObject usePen(hdc, pen.Get());
    pv::SelectedObject useBrush(hdc, brush.Get());
    Polygon(hdc, points, count);
}

void FillRectAlpha(HDC hdc, int x, int y, int cx, int cy, int alpha, COLORREF colour) {
    // Moves the origin so that the size can be positive: x = 50 with cx = -20 becomes x = 30 and
    // width 20.
    if (cx < 0) x += cx;
    if (cy < 0) y += cy;
    const int width = std::abs(cx);
    const int height = std::abs(cy);
    pv::MemoryCanvas layer(hdc, width, height);
    if (!layer.Ok()) return;
    RECT all{0, 0, width, height};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(layer.Dc(), &all, brush.Get());
    // The constant alpha is one byte: 0 leaves the target as it was, 255 covers it fully.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
    AlphaBlend(hdc, x, y, width, height, layer.Dc(), 0, 0, width, height, blend);
}

void BlendDcAlpha(HDC hdc, int x, int y, int cx, int cy, int alpha, HDC source) {
    // The area is copied first, so the blend reads from a bitmap apart from both DCs. Unlike
    // FillRectAlpha, negative sizes are not turned round here.
    pv::MemoryCanvas copy(hdc, cx, cy);
    if (!copy.Ok()) return;
    BitBlt(copy.Dc(), 0, 0, cx, cy, source, 0, 0, SRCCOPY);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
    AlphaBlend(hdc, x, y, cx, cy, copy.Dc(), 0, 0, cx, cy, blend);
}

void DrawToggleSwitch(HDC hdc, int row, int state, double unit) {
    if (state != 0 && state != 1) return;
    // Scales layout units to pixels, cutting off the fraction: with unit 1.25, 15 units give 18.
    auto at = [unit](double units) { return static_cast<int>(units * unit); };
    const int top = at(row);
    const int bottom = top + at(20);
    const int corner = at(15);
    FillRoundRectSolid(hdc, at(120), top, at(170), bottom, corner, pv::PaletteTone30());
    // The knob is 20 units wide on a 50-unit track: 120 to 140 at the left for off, 150 to 170 at
    // the right for on.
    if (state == 0)
        FillRoundRectSolid(hdc, at(120), top, at(140), bottom, corner, kSwitchKnob);
    else
        FillRoundRectSolid(hdc, at(150), top, at(170), bottom, corner, kSwitchKnob);
}
