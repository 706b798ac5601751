/*
 * Each button paints its face first and its text second, because the face would cover text already
 * in the rectangle. Only the face differs in kind: a solid brush, an alpha blend or a gradient.
 */
#include "ui/drawing/gdi_buttons.h"

#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"

namespace {

// COLORREF keeps red in the low byte, so this is red 0x1A, green 0xBC, blue 0x9C.
constexpr COLORREF kAccentFace = 0x9CBC1A;
constexpr COLORREF kLightText = 0xF4F4F4;

int ButtonTextSize(int cy) { return cy < 24 ? 16 : 18; }

void FillFace(HDC hdc, int x, int y, int cx, int cy, COLORREF colour) {
    RECT face{x, y, x + cx, y + cy};
    // The brush is deleted on return. FillRect leaves out the right and bottom edges, so exactly
    // cx x cy pixels are filled.
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &face, brush.Get());
}

}  // namespace

void DrawAccentButton(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text) {
    FillFace(hdc, x, y, cx, cy, kAccentFace);
    DrawTextCentered(hdc, x, y, cx, cy, text, kLightText);
}

void DrawFilledButton(HDC hdc, int x, int y, int cx, int cy, COLORREF fill, const wchar_t* text, int size,
                      COLORREF textColour) {
    FillFace(hdc, x, y, cx, cy, fill);
    DrawTextAligned(hdc, x, y, cx, cy, text, size == 0 ? ButtonTextSize(cy) : size, 1, textColour);
}

void DrawTranslucentButton(HDC hdc, int x, int y, int cx, int cy, COLORREF colour, const wchar_t* text) {
    FillRectAlpha(hdc, x, y, cx, cy, 150, colour);
    DrawTextAligned(hdc, x, y, cx, cy, text, ButtonTextSize(cy), 1, kLightText);
}

void DrawGradientButton(HDC hdc, int x, int y, int cx, int cy, COLORREF from, COLORREF to, int angle,
                        const wchar_t* text, COLORREF textColour) {
    DrawLinearGradient(hdc, x, y, cx, cy, from, to, angle);
    DrawTextAligned(hdc, x, y, cx, cy, text, ButtonTextSize(cy), 1, textColour);
}
