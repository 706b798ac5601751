/*
 * Declares a toggle that carries its place, its off and on colours, an animation counter and its
 * current and previous state as public fields. Animating() answers from the counter alone, so
 * whatever changes animating also changes that answer.
 */
#pragma once

#include <memory>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// An on/off pill with a round knob; once hovered it keeps its soft shadow.
class TarnelSwitch : public KestrixControl {
public:
    int switchX = 0, switchY = 0, switchWidth = 0, switchHeight = 0;
    int frame = 0;
    int animating = 0;
    BYTE hoverMark = 0;
    COLORREF offKnobColor = 0, offBorderColor = 0, offTrackColor = 0;
    COLORREF onKnobColor = 0, onBorderColor = 0, onTrackColor = 0;
    // Empty until assigned; calling an empty std::function throws, so test it first.
    std::function<void()> onToggle;
    BYTE state = 0;  // 1 = on
    BYTE previousState = 0;

    ~TarnelSwitch() override;
    TarnelRect GetRect() override;
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelSwitch> self);
    bool Animating() const override { return animating != 0; }
    void ComeToRest() override;
};

}  // namespace Kestrix::tarnel
