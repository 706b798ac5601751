/*
 * Implements a Direct2D push button and a field that records a key combination, both drawn as the
 * same animated rounded face. Mouse events go through RouteClickPressHover, the handlers here
 * change the state flags and restart the frame counter, and each Paint advances the animation one
 * step through StepFace before PaintFace draws the result. The key field also collects key names
 * while keys go down and publishes them as one text on release.
 */
#include "ui/controls/tarnel_button.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/tarnel_motion.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/palette.h"

namespace Kestrix::tarnel {

namespace {

using pv::tarnel::AddToChannels;
using pv::tarnel::TowardsContrast;

// A COLORREF holds blue, green and red from the high byte down, so this is red 255, green 115,
// blue 119.
constexpr COLORREF kInvalidFace = 0x7773FF;

struct FaceLook {
    COLORREF face;
    COLORREF border;
    float borderWidth;
    float inset;  // positive shrinks the face, negative grows it
    float textSize;
};

// The three looks the button and the hot-key field share: pressed, hovered, at rest.
// `fixedBorder` replaces the border derived from the face (the hot key's).
FaceLook StepFace(KestrixControl& c, int& frame, int& animating, COLORREF faceColor, float fontSize,
                  const COLORREF* fixedBorder) {
    FaceLook look{};
    // Pressed is tested first and so wins while the cursor also hovers. The eased k drives all
    // measures together: at 0.5 the channels are asked to move by 10, the face shrinks by half a
    // pixel on each side and the text by half a unit.
    if (c.pressed) {
        pv::tarnel::StepFrame(frame, animating, true);
        const double k = pv::tarnel::BounceHalf(frame / 10.0);
        look.face = AddToChannels(faceColor, static_cast<int>(std::lround(20 * k)));
        look.border = fixedBorder ? *fixedBorder : TowardsContrast(look.face, 30);
        look.borderWidth = 1;
        look.inset = static_cast<float>(k);
        look.textSize = fontSize - static_cast<float>(k);
    } else if (c.hovered) {
        pv::tarnel::StepFrame(frame, animating, true);
        const double k = pv::tarnel::EaseOutHalf(frame / 10.0);
        look.face = AddToChannels(faceColor, static_cast<int>(20 * k));
        look.border = pv::PaletteTone30();
        look.borderWidth = 1 + static_cast<float>(k);
        look.inset = -static_cast<float>(k);
        look.textSize = fontSize;
    } else {
        pv::tarnel::StepFrame(frame, animating, false);
        const double k = pv::tarnel::EaseOutHalf(frame / 10.0);
        // Uses the same curve as the hover look, so the highlight fades back from where it stood.
        // At frame 0 the face colour is taken unchanged.
        look.face = frame > 0 ? AddToChannels(faceColor, static_cast<int>(20 * k)) : faceColor;
        look.border = fixedBorder ? *fixedBorder : TowardsContrast(look.face, 30);
        look.borderWidth = 1;
        look.inset = -static_cast<float>(k);
        look.textSize = fontSize;
    }
    return look;
}

void PaintFace(KestrixControl& c, ID2D1RenderTarget* target, const FaceLook& look, const std::wstring& caption,
               float fontSize, COLORREF textColor) {
    // The inset moves the origin and takes twice its amount off the size, which keeps the face
    // centred: k = 0.5 turns x = 40, width 200 into 40.5 and 199, and k = -0.5 into 39.5 and 201.
    const float k = look.inset;
    DrawRoundRectD2D(target, look.face, c.x + k, c.y + k, c.cx - 2 * k, c.cy - 2 * k, 8, 1.0f, look.borderWidth,
                     look.border, 0.0f, false);
    // The top of the text comes from the base font size, not the animated one, so it stays put
    // while the text shrinks. A height of 40 and a size of 15 give y + 20 - 10.
    DrawTextSegoeD2D(target, caption.c_str(), static_cast<float>(c.x), c.y + c.cy / 2 - fontSize / 1.5f,
                     static_cast<float>(c.cx), static_cast<float>(c.cy), look.textSize, textColor, 1.0f, 1);
}

std::wstring KeyName(int keyCode) {
    switch (keyCode) {
        case VK_CONTROL: return L"CTRL";
        case VK_SHIFT: return L"SHIFT";
        case VK_MENU: return L"ALT";
        case VK_RETURN: return L"ENTER";
        // Virtual-key codes of the digits and the letters A to Z equal their characters, so 0x41
        // gives "A".
        default: return std::wstring(1, static_cast<wchar_t>(keyCode));
    }
}

}  // namespace

TarnelButton::~TarnelButton() { pv::tarnel::StopAnimation(frame, animating); }

void TarnelButton::Set(int left, int top, int width, int height, const std::wstring& newCaption, COLORREF face,
                       int size, COLORREF textColour, std::function<void()> click) {
    x = left;
    y = top;
    cx = width;
    cy = height;
    caption = newCaption;
    faceColor = face;
    fontSize = static_cast<float>(size);
    textColor = textColour;
    onClick = std::move(click);
}

int TarnelButton::OnMouse(POINT, int eventType) {
    return RouteClickPressHover(*this, eventType);
}

void TarnelButton::Paint(HWND, ID2D1RenderTarget* onTarget) {
    const FaceLook look = StepFace(*this, frame, animating, faceColor, fontSize, nullptr);
    PaintFace(*this, onTarget, look, caption, fontSize, textColor);
}

void TarnelButton::OnClick() {
    // The frame restarts and the repaint is requested before the callback, so the control's state
    // is settled whatever the callback does.
    frame = 0;
    Invalidate();
    if (onClick) onClick();
}

void TarnelButton::OnPress() {
    frame = 0;
    pressed = 1;
    Invalidate();
}

void TarnelButton::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelButton>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

void TarnelButton::ComeToRest() {
    pv::tarnel::StopAnimation(frame, animating);
    // With both flags cleared, the next Paint takes the at-rest look.
    pressed = hovered = 0;
}

TarnelHotKey::~TarnelHotKey() { pv::tarnel::StopAnimation(frame, animating); }

// Left, height and caption are ignored: the field sits at x = 40, is 35 high and starts with its
// prompt. A combination already recorded is kept, and Paint shows it in place of the prompt.
void TarnelHotKey::Set(int, int top, int width, int, const std::wstring&, COLORREF face, int size,
                       COLORREF textColour, std::function<void()> change) {
    x = 40;
    y = top;
    cx = width;
    cy = 35;
    displayText = L"悬停并按下组合键...";
    faceColor = face;
    fontSize = static_cast<float>(size);
    textColor = textColour;
    onChange = std::move(change);
}

int TarnelHotKey::OnKey(POINT, int eventType, int keyCode) {
    if (eventType == kTarnelKeyDown) {
        // The first key after a release starts a new combination; until then keys add to the
        // current one. Ctrl then A gives "CTRL" and "A" with mainKeyCount 1, published on release
        // as "CTRL+A".
        if (released == 1) {
            keys.clear();
            mainKeyCount = 0;
            released = 0;
        }
        const bool modifier = keyCode == VK_CONTROL || keyCode == VK_SHIFT || keyCode == VK_MENU;
        const std::wstring name = KeyName(keyCode);
        // A held key repeats its key-down message, so a name already in the list is not added
        // again.
        const bool present = std::find(keys.begin(), keys.end(), name) != keys.end();
        if (modifier) {
            if (!present) keys.push_back(name);
        } else if (keyCode == VK_RETURN) {
            if (!present) keys.push_back(name);
            // Enter counts as a main key, like the letters and digits below; the modifiers do not.
            ++mainKeyCount;
        } else if (keyCode >= 48 && keyCode <= 90 && mainKeyCount == 0 && !present) {
            keys.push_back(name);
            ++mainKeyCount;
        }
        return 0;
    }
    if (eventType == kTarnelKeyUp) {
        released = 1;
        // Must come before PublishKeys, which can still lower the result: "A" alone has one main
        // key but no "+", so it ends up invalid.
        valid = mainKeyCount == 1 ? 1 : 0;
        PublishKeys();
    }
    Invalidate();
    DebugPrintInt(mainKeyCount);
    return 0;
}

void TarnelHotKey::PublishKeys() {
    if (keys.empty()) return;
    std::wstring joined;
    for (size_t i = 0; i < keys.size(); ++i) joined += (i ? L"+" : L"") + keys[i];
    recordedText = joined;
    if (joined.find(L'+') == std::wstring::npos) valid = 0;
}

// Publishes the keys already in the list without counting main keys, so only the missing "+" can
// make the combination invalid here.
void TarnelHotKey::UpdateKeyText() {
    released = 1;
    valid = 1;
    PublishKeys();
}

int TarnelHotKey::OnMouse(POINT, int eventType) {
    return RouteClickPressHover(*this, eventType);
}

void TarnelHotKey::Paint(HWND, ID2D1RenderTarget* onTarget) {
    // An empty field is not an error, so it never takes the invalid colour.
    if (recordedText.empty())
        valid = 1;
    else
        displayText = recordedText;
    // Overwrites the stored face colour, which therefore stays until Set supplies another.
    if (valid == 0) faceColor = kInvalidFace;
    const COLORREF border = pv::PaletteTone30();
    const FaceLook look = StepFace(*this, frame, animating, faceColor, fontSize, &border);
    PaintFace(*this, onTarget, look, displayText, fontSize, textColor);
}

void TarnelHotKey::OnClick() {
    frame = 0;
    Invalidate();
    // Clearing the recorded text makes the field count as empty at the next Paint.
    recordedText.clear();
    keys.assign(1, std::wstring());
    // The next key starts a new combination instead of joining the empty entry.
    released = 1;
    if (onChange) onChange();
}

void TarnelHotKey::OnPress() {
    frame = 0;
    pressed = 1;
    Invalidate();
}

void TarnelHotKey::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<TarnelHotKey>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

// Stops the animation and drops the press and hover states, but leaves the recorded combination
// alone.
void TarnelHotKey::ComeToRest() {
    pv::tarnel::StopAnimation(frame, animating);
    pressed = hovered = 0;
}

std::shared_ptr<TarnelButton> MakeTarnelButton() { return std::make_shared<TarnelButton>(); }
std::shared_ptr<TarnelHotKey> MakeTarnelHotKey() { return std::make_shared<TarnelHotKey>(); }

}  // namespace Kestrix::tarnel
