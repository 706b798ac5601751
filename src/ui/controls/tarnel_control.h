#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <string>

#include "ui/drawing/control_style.h"

// The event numbers every tarnel dispatch passes on.
enum TarnelEventType : int {
    kTarnelLeftDown = 0,
    kTarnelLeftUp = 1,
    kTarnelRightDown = 2,
    kTarnelRightUp = 3,
    kTarnelMouseMove = 4,
    kTarnelMouseLeave = 5,
    kTarnelKeyDown = 6,
    kTarnelKeyUp = 7,
    kTarnelText = 8,
};

namespace Kestrix::tarnel {

class KestrixPanel;

// Left, top, width and height.
struct TarnelRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

// The Direct2D control: held by std::shared_ptr, shared by a panel for one paint. The
// rectangle is in the render target's units; each panel says how it meets the window's pixels.
class KestrixControl {
public:
    HWND window = nullptr;
    ID2D1RenderTarget* target = nullptr;
    const wchar_t* type = nullptr;  // set only by Attach
    std::function<void()> onClick;
    const wchar_t* text = nullptr;
    KestrixControlStyle style;
    int x = 0, y = 0, cx = 0, cy = 0;
    BYTE hovered = 0;
    BYTE pressed = 0;
    BYTE positioned = 0;
    KestrixPanel* parent = nullptr;

    KestrixControl() = default;
    KestrixControl(const KestrixControl&) = default;
    KestrixControl& operator=(const KestrixControl&) = default;
    virtual ~KestrixControl() = default;

    virtual int Define(const wchar_t* type, int x, int y, int cx, int cy, std::function<void()> onClick,
                       const wchar_t* text, const KestrixControlStyle& style);
    virtual int DefineAndDraw(const wchar_t* type, HWND window, ID2D1RenderTarget* target, int x, int y, int cx,
                              int cy, std::function<void()> onClick, const wchar_t* text,
                              const KestrixControlStyle& style);
    // Handlers give -1 when the event is not theirs.
    virtual int OnKey(POINT point, int eventType, int keyCode);
    virtual int OnText(POINT point, int eventType, std::wstring text);
    virtual int OnMouse(POINT point, int eventType);
    virtual int OnNotify();
    virtual int OnQuery();
    virtual int SetRect(int x, int y, int cx, int cy);
    // Positions the control; the text when not null, the rectangle only when flag is 1.
    virtual int SetTextAndRect(int x, int y, int cx, int cy, const wchar_t* text, int flag);
    // Takes window, target and type from the control; an unset text becomes "NULL".
    virtual void Attach(KestrixControl control);
    virtual void Redraw(KestrixControl control);
    virtual void RedrawOn(HWND window, ID2D1RenderTarget* target, KestrixControl control);
    // The rectangle hit tests use.
    virtual TarnelRect GetRect();

    // True while the control is between two states and holds a share of gAnimationCount.
    virtual bool Animating() const { return false; }
    // Gives back the control's share of gAnimationCount and puts it at rest.
    virtual void ComeToRest() {}

    // Repaints the control's window without erasing.
    void Invalidate() const;
};

// The routing the pressable controls share: a release clicks, a press presses, a move
// marks the control hovered and repaints. 0 for every event: the panel stops here.
template <class Control>
int RouteClickPressHover(Control& control, int eventType) {
    if (eventType == kTarnelLeftUp) {
        control.OnClick();
    } else if (eventType == kTarnelLeftDown) {
        control.OnPress();
    } else if (eventType == kTarnelMouseMove) {
        control.hovered = 1;
        control.Invalidate();
    }
    return 0;
}

}  // namespace Kestrix::tarnel

// 1 when the point lies in (x s, y s) to ((x + cx) s, (y + cy) s), s = gDpiScale, each
// corner truncated; right and bottom excluded. Else 0.
int IsPointInScaledRect(POINT point, int x, int y, int cx, int cy);
