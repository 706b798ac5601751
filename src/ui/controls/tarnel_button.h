#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// A rounded button: bounces while pressed, glows while hovered, acts on release.
class TarnelButton : public KestrixControl {
public:
    std::wstring caption;
    COLORREF faceColor = 0;
    int frame = 0;  // 0..10
    int animating = 0;
    float fontSize = 15.0f;
    COLORREF textColor = 0;
    std::function<void()> onClick;

    ~TarnelButton() override;
    void Set(int x, int y, int cx, int cy, const std::wstring& caption, COLORREF faceColor, int fontSize,
             COLORREF textColor, std::function<void()> onClick);
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void OnClick();
    virtual void OnPress();
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelButton> self);
    bool Animating() const override { return animating != 0; }
    void ComeToRest() override;
};

// Records a key combination while the cursor is over it ("CTRL+A"); a combination of
// one main key and at least one modifier is valid, any other shows the warning face.
class TarnelHotKey : public KestrixControl {
public:
    BYTE released = 0;
    std::vector<std::wstring> keys;  // held, in the order pressed
    std::wstring displayText;
    std::wstring recordedText;
    int valid = 1;
    COLORREF faceColor = 0;
    int frame = 0;
    int animating = 0;
    float fontSize = 15.0f;
    COLORREF textColor = 0;
    std::function<void()> onChange;
    int mainKeyCount = 0;

    ~TarnelHotKey() override;
    // x becomes 40 and the height 35; the text is replaced by the hint.
    void Set(int x, int y, int width, int height, const std::wstring& text, COLORREF faceColor, int fontSize,
             COLORREF textColor, std::function<void()> onChange);
    int OnKey(POINT point, int eventType, int keyCode) override;
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual void OnClick();
    virtual void OnPress();
    // Publishes `keys` as a key release does (for owners that fill `keys` themselves).
    virtual void UpdateKeyText();
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<TarnelHotKey> self);
    bool Animating() const override { return animating != 0; }
    void ComeToRest() override;

private:
    void PublishKeys();
};

std::shared_ptr<TarnelButton> MakeTarnelButton();
std::shared_ptr<TarnelHotKey> MakeTarnelHotKey();

}  // namespace Kestrix::tarnel
