/*
 * Draws a clickable text and shifts its colour with a frame that moves at most one step per paint.
 * The mouse handler marks the hover and asks for a repaint; Paint steps the frame, derives the
 * tint and draws. The glyph variant reuses that Paint, changing strength, pace and font through
 * virtual getters.
 */
#include "ui/controls/tarnel_label.h"

#include "ui/controls/tarnel_motion.h"
#include "ui/drawing/d2d_text.h"

namespace Kestrix::tarnel {

// A text destroyed in mid-animation would otherwise leave its share in gAnimationCount for good.
TarnelText::~TarnelText() { pv::tarnel::StopAnimation(frame, animating); }

// Grid placement writes x, y, cx and cy, which neither this nor Paint reads, so a text stays where
// its own fields put it.
TarnelRect TarnelText::GetRect() { return {textX, textY, textWidth, textHeight}; }

int TarnelText::OnMouse(POINT, int eventType) {
    if (eventType == kTarnelLeftUp) {
        if (onClick) onClick();
    } else if (eventType == kTarnelMouseMove) {
        hovered = 1;
        Invalidate();
    }
    return 0;
}

void TarnelText::Paint(HWND, ID2D1RenderTarget* onTarget) {
    pv::tarnel::StepFrame(frame, animating, hovered != 0);
    COLORREF colour = color;
    if (hovered || frame > 0) {
        const double t = frame / (hovered ? HoverFrames() : 10.0);
        // At frame 10 the base strength 30 gives 0.5 * 30: a dark colour gains 15 per channel,
        // while a light one loses 30 through the factor -2.
        const double d = pv::tarnel::EaseOutHalf(t) * TintStrength() * (pv::tarnel::IsDarkColour(color) ? 1 : -2);
        colour = pv::tarnel::AddToChannels(color, static_cast<int>(d));
    }
    DrawTextWeightD2D(onTarget, caption.c_str(), textX, static_cast<int>(textY + textHeight / 2 - fontSize / 1.5),
                      textWidth, textHeight, fontSize, colour, Family(), 1.0f, 400);
}

void TarnelText::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelText>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

void TarnelText::ComeToRest() {
    pv::tarnel::StopAnimation(frame, animating);
    hovered = pressed = 0;
}

void TarnelFAFRText::Set(int left, int top, int, int, const std::wstring& glyph, std::function<void()> click) {
    textX = left;
    textY = top;
    textWidth = 35;
    textHeight = 35;
    fontSize = 32.0f;
    color = 0x141414;
    caption = glyph;
    onClick = std::move(click);
}

void TarnelFAFRText::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelFAFRText>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

std::shared_ptr<TarnelFAFRText> MakeTarnelFAFRText() { return std::make_shared<TarnelFAFRText>(); }

}  // namespace Kestrix::tarnel
