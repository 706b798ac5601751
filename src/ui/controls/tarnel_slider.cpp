/*
 * Turns the cursor position into a value from 0 to 100 while the button is held. A press starts
 * the drag and takes a value at once, later moves take new ones, and a release ends the drag
 * without changing the value. The drag relies on the pressed mark, which the panel clears on a
 * button-up or leave before it looks for a control.
 */
#include "ui/controls/tarnel_slider.h"

#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/debug_output.h"

namespace Kestrix::tarnel {

int TarnelSlider::OnMouse(POINT, int eventType) {
    if (eventType == kTarnelLeftUp) {
        OnClick();
    } else if (eventType == kTarnelLeftDown) {
        OnPress();
    } else if (eventType == kTarnelMouseMove && dragging) {
        // The panel clears pressed on every button-up and leave, also those outside the slider.
        if (!pressed)
            dragging = 0;
        else
            TakeValue();
    }
    return 0;
}

int TarnelSlider::ValueFromCursor() const {
    const POINT cursor = CursorInClient(window);
    const double s = gDpiScale;
    const double span = (cx - 20) * s;
    if (span <= 0) return 0;
    // With x 30, cx 220 and a scale of 1.5, the span is 300 pixels starting at 60, so a cursor at
    // 135 gives 25. Positions beyond either end are held to 0 or 100 below.
    const int v = static_cast<int>((cursor.x - (x + 10) * s) / span * 100);
    if (v < 1) return 0;
    return v > 100 ? 100 : v;
}

void TarnelSlider::TakeValue() {
    // Stored before the callback runs, so onChange reads the new value; it is called even when the
    // value has not changed.
    value = ValueFromCursor();
    if (onChange) onChange();
    Invalidate();
}

void TarnelSlider::OnPress() {
    dragging = 1;
    pressed = 1;
    TakeValue();
}

void TarnelSlider::OnClick() {
    dragging = 0;
    Invalidate();
}

void TarnelSlider::Paint(HWND, ID2D1RenderTarget* onTarget) {
    // A release outside the slider does not reach OnClick, so the stale drag is dropped here too.
    if (dragging && !pressed) dragging = 0;
    const int w = cx - 20;
    const int h = cy - 20;
    DrawRoundRectD2D(onTarget, pv::tarnel::TowardsContrast(color, 60), x + 10, y + 10, w, h, 8, 0.2f, 2.0f,
                     pv::tarnel::TowardsContrast(color, 100), 0.6f, false);
    // The division is in whole numbers: value 25 on a track of 200 fills 50.
    const int filled = value * w / 100;
    const COLORREF fill = pv::tarnel::TowardsContrast(color, 10);
    DrawRoundRectD2D(onTarget, fill, x + 10, y + 10, filled, h, 8, 1.0f, 0.0f, fill, 0.0f, false);
    DrawTextSegoeD2D(onTarget, caption.c_str(), x + 10, y + 12, w, h, 12, pv::tarnel::TowardsContrast(color, 120),
                     0.75f, 1);
    DebugPrintInt(filled);
}

void TarnelSlider::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelSlider>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

}  // namespace Kestrix::tarnel
