/*
 * Draws multi-line text as a rounded panel, a clipped text layer and a scrollbar thumb. Paint adds
 * the parent's pending scroll and limits the total before PaintText uses it to place both text and
 * thumb, and ContentHeight feeds both steps. Presses and clicks end in Invalidate.
 */
#include "ui/controls/tarnel_text_box.h"

#include <algorithm>

#include "ui/controls/tarnel_motion.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/palette.h"

namespace Kestrix::tarnel {

int TarnelMultiTextBox::OnMouse(POINT, int eventType) {
    return RouteClickPressHover(*this, eventType);
}

void TarnelMultiTextBox::OnPress() {
    pressed = 1;
    Invalidate();
}

void TarnelMultiTextBox::OnClick() { Invalidate(); }

// An unterminated last line counts too: two lines give 2 with or without a final newline, so font
// size 16 at scale 1.5 gives 48. Wrapped lines are not counted.
int TarnelMultiTextBox::ContentHeight() const {
    int lines = static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
    if (!text.empty() && text.back() != L'\n') ++lines;
    return static_cast<int>(lines * fontSize * gDpiScale);
}

void TarnelMultiTextBox::Paint(HWND onWindow, ID2D1RenderTarget* onTarget) {
    if (parent) scroll += parent->TakeRefresh();
    const int content = ContentHeight();
    if (scroll < 2) scroll = 1;
    // Text shorter than the box makes content - cy negative and can leave scroll below 1, which is
    // why PaintText raises it to 1 again.
    scroll = std::min(scroll, content - cy);
    DrawRoundRectD2D(onTarget, pv::tarnel::TowardsContrast(pv::PaletteTone10(), 10), x, y, cx, cy, 12, 1.0f, 2.0f,
                     pv::PaletteTone30(), 0.0f, false);
    DrawInRoundedClip(onWindow, onTarget, x, y, cx, cy, 12,
                      [this](HWND, ID2D1RenderTarget* clipped, int left, int top, int width, int height) {
                          // Layers are not drawn everywhere: an axis-aligned clip keeps the text inside too.
                          clipped->PushAxisAlignedClip(D2D1::RectF(left, top, left + width, top + height),
                                                       D2D1_ANTIALIAS_MODE_ALIASED);
                          PaintText(clipped, left, top, width, height);
                          clipped->PopAxisAlignedClip();
                      });
}

void TarnelMultiTextBox::PaintText(ID2D1RenderTarget* onTarget, int left, int top, int width, int height) {
    if (text.empty()) return;
    const int shown = std::max(scroll, 1);
    DrawTextWeightD2D(onTarget, text.c_str(), left + 20, top - shown + 20, width + 240, height + 240, fontSize,
                      pv::PaletteText(), L"Segoe UI", 1.0f, 400);
    const int content = ContentHeight();
    // A zero font size gives non-empty text no height, and the thumb divides by content.
    if (content <= 0) return;
    const COLORREF thumb = pv::tarnel::TowardsContrast(pv::PaletteTone10(), 40);
    // With cy 200, content 800 and shown 400, the thumb starts 100 below the top and is 50 tall.
    DrawRoundRectD2D(onTarget, thumb, left + width - 6, top + cy * shown / content, 5, cy * cy / content, 4, 1.0f,
                     0.0f, thumb, 0.0f, false);
}

void TarnelMultiTextBox::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelMultiTextBox>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

}  // namespace Kestrix::tarnel
