#pragma once

#include <memory>
#include <string>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// A rounded box of multi-line text scrolled by the wheel (the panel's pending scroll).
class TarnelMultiTextBox : public KestrixControl {
public:
    std::wstring text;
    int scroll = 0;  // pixels
    float fontSize = 0.0f;

    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void OnClick();
    virtual void OnPress();
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelMultiTextBox> self);
    // The text and the thumb inside the clip (x, y, width, height).
    void PaintText(ID2D1RenderTarget* target, int x, int y, int width, int height);

    // Lines times the font size, in pixels.
    int ContentHeight() const;
};

}  // namespace Kestrix::tarnel
