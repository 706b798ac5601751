#pragma once

#include <memory>
#include <string>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// A 0 to 100 slider set from the cursor while the button is held.
class TarnelSlider : public KestrixControl {
public:
    std::wstring caption;
    COLORREF color = 0;
    int value = 0;
    std::function<void()> onChange;
    BYTE dragging = 0;

    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void OnClick();
    virtual void OnPress();
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelSlider> self);

    // The value under the cursor, 0 to 100.
    int ValueFromCursor() const;

private:
    void TakeValue();
};

}  // namespace Kestrix::tarnel
