/*
 * Draws a two-state switch and flips it on release. A move sets the hover mark and requests a
 * repaint; Paint then steps the frame and uses it for the strength of a shadow and the tint of the
 * off track. The drawing order is shadow, track, knob, so that later shapes cover earlier ones.
 * The animation advances with paints rather than with time, and a switch that is destroyed or
 * brought to rest gives its share of gAnimationCount back.
 */
#include "ui/controls/tarnel_switch.h"

#include "ui/controls/tarnel_motion.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"

namespace Kestrix::tarnel {

TarnelSwitch::~TarnelSwitch() { pv::tarnel::StopAnimation(frame, animating); }

TarnelRect TarnelSwitch::GetRect() { return {switchX, switchY, switchWidth, switchHeight}; }

int TarnelSwitch::OnMouse(POINT, int eventType) {
    if (eventType == kTarnelLeftUp) {
        // Both states are updated before the callback, so onToggle sees the new state and the one
        // it replaced.
        previousState = state;
        state = state ? 0 : 1;
        if (onToggle) onToggle();
        Invalidate();
    } else if (eventType == kTarnelMouseMove) {
        hoverMark = 1;
        Invalidate();
    }
    return 0;
}

void TarnelSwitch::Paint(HWND onWindow, ID2D1RenderTarget* onTarget) {
    pv::tarnel::StepFrame(frame, animating, hoverMark == 1);
    const double k = pv::tarnel::EaseOutHalf(frame / 10.0);
    if (hoverMark == 1 || frame > 0) {
        const int radius = switchHeight / 2;
        // The curve tops out at 0.5, so the size grows to 10 and the darkness to 100 at frame 10;
        // at frame 5 they are 9 and 75.
        const int size = static_cast<int>(k * 10 + 5);
        const int darkness = frame * 5 + 50;
        // GDI draws in device pixels; the switch's rectangle is in the target's units.
        const RECT box{pv::Scaled(switchX), pv::Scaled(switchY), pv::Scaled(switchX + switchWidth),
                       pv::Scaled(switchY + switchHeight)};
        DrawGdiOnD2D(onWindow, onTarget, [&](HWND, HDC dc) {
            Kestrix::Window::SimpleShadow::iDropShadow shadow(static_cast<BYTE>(darkness), 20,
                                                               static_cast<signed char>(size), 0, 0,
                                                               DeriveHoverColour(pv::PaletteColor()));
            shadow.Draw(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, pv::Scaled(radius));
        });
    }
    const float corner = switchHeight / 2.0f;
    if (state) {
        DrawRoundRectD2D(onTarget, onTrackColor, switchX, switchY, switchWidth, switchHeight, corner, 1.0f, 1.0f,
                         onBorderColor, 0.0f, false);
    } else {
        // The tint adds at most 10 per channel, and it lasts until the frame is back at 0, so the
        // track fades instead of jumping.
        const COLORREF track = hoverMark == 0 && frame == 0
                                   ? offTrackColor
                                   : pv::tarnel::AddToChannels(offTrackColor, static_cast<int>(20 * k));
        DrawRoundRectD2D(onTarget, track, switchX, switchY, switchWidth, switchHeight, corner, 1.0f, 1.0f,
                         offBorderColor, 0.0f, false);
    }
    // The same inset is used on both sides: height 30 gives inset 4 and knob 22, so a switch at x
    // 100 with width 60 has its knob at 104 when off and at 134 when on, ending 4 short of the
    // right edge.
    const int inset = static_cast<int>(switchHeight * 0.15);
    const int knob = switchHeight - 2 * inset;
    const int knobX = state ? switchX + switchWidth - knob - inset : switchX + inset;
    DrawRoundRectD2D(onTarget, state ? onKnobColor : offKnobColor, knobX, switchY + inset, knob, knob,
                     static_cast<float>(switchHeight / 2), 1.0f, 1.0f, state ? onBorderColor : offBorderColor,
                     0.0f, false);
}

void TarnelSwitch::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelSwitch>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

void TarnelSwitch::ComeToRest() { pv::tarnel::StopAnimation(frame, animating); }

}  // namespace Kestrix::tarnel
