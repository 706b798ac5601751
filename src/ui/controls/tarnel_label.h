#pragma once

#include <memory>
#include <string>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// A clickable text whose colour shifts while hovered; hit-tested on its own rectangle.
class TarnelText : public KestrixControl {
public:
    std::wstring caption;
    COLORREF color = 0;
    int textX = 0, textY = 0, textWidth = 0, textHeight = 0;
    int frame = 0;
    int animating = 0;
    float fontSize = 15.0f;
    std::function<void()> onClick;

    ~TarnelText() override;
    TarnelRect GetRect() override;
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelText> self);
    bool Animating() const override { return animating != 0; }
    void ComeToRest() override;

protected:
    // The hover tint's strength and its pace on the way in (frames per unit).
    virtual double TintStrength() const { return 30; }
    virtual double HoverFrames() const { return 10; }
    virtual const wchar_t* Family() const { return L"Segoe UI"; }
};

// An icon-font glyph, 35 x 35, whose hover tint comes in slowly and leaves at once.
class TarnelFAFRText : public TarnelText {
public:
    TarnelFAFRText() { fontSize = 32.0f; }
    // The two sizes are ignored: the glyph's box is always 35 x 35.
    void Set(int x, int y, int cx, int cy, const std::wstring& glyph, std::function<void()> onClick);
    void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelFAFRText> self);

protected:
    double TintStrength() const override { return 120; }
    double HoverFrames() const override { return 30; }
    const wchar_t* Family() const override { return L"Font Awesome 6 Free"; }
};

std::shared_ptr<TarnelFAFRText> MakeTarnelFAFRText();

}  // namespace Kestrix::tarnel
