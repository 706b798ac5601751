#pragma once

#include <windows.h>
#include <d2d1.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/tarnel_control.h"

namespace Kestrix::tarnel {

// The controls of one paint of a window: refilled at every paint, laid out in a grid as
// they are added, and handed the window's events, the last added first.
class KestrixPanel {
public:
    int refresh = 0;  // pending wheel scroll, taken by a scrolling child
    HWND window = nullptr;
    std::vector<std::shared_ptr<KestrixControl>> children;
    int layoutMode = 0;  // 1 fixed cells, 2 four cells to the width, 3 centred rows; 0 none
    int layoutLeft = 0, layoutTop = 0;
    int cellWidth = 0, cellHeight = 0, cellGap = 0;

    KestrixPanel() = default;
    KestrixPanel(const KestrixPanel&) = delete;
    KestrixPanel& operator=(const KestrixPanel&) = delete;
    virtual ~KestrixPanel() = default;

    // Every child's OnMouse from the first added; the first result other than -1, else -1.
    virtual int DispatchMouse(POINT point, int eventType);
    virtual int DispatchNotify();
    // The pending scroll, cleared.
    virtual int TakeRefresh();
    virtual void SetRefresh(int value);

    // Places, creates (paints) and keeps the control for this paint.
    template <class T>
    void Add(std::shared_ptr<T> control) {
        PlaceInGrid(*control);
        control->Create(window, PaintTarget(), control);
        control->parent = this;
        children.push_back(std::move(control));
    }

    // Gives the control about to be added its grid cell; mode 0 leaves it where it is.
    void PlaceInGrid(KestrixControl& control);

protected:
    virtual ID2D1RenderTarget* PaintTarget() const { return nullptr; }
    // The children of this moment: a handler may re-attach the panel (a paint inside a
    // wait), and the copy keeps every control alive for the call.
    std::vector<std::shared_ptr<KestrixControl>> Snapshot() const { return children; }
    // Clears hovered on every child, and pressed as well for a button-up or a leave.
    void ClearStates(int eventType) const;
};

// The panel of a window drawn through its own Direct2D target in logical units: hit
// rectangles are the controls' rectangles scaled by gDpiScale.
class D2DKestrixPanel : public KestrixPanel {
public:
    ID2D1RenderTarget* target = nullptr;

    // Lets go of the last paint's controls and starts this paint's.
    void Attach(HWND window, ID2D1RenderTarget* target);
    int DispatchMouse(POINT point, int eventType) override;
    virtual int DispatchKey(POINT point, int eventType, int keyCode);

protected:
    ID2D1RenderTarget* PaintTarget() const override { return target; }
};

// The panel of a scrolled DC surface in device pixels; keys and text are tested against
// the rectangles moved by the scroll offset, the mouse against the unmoved ones.
class D2DDCKestrixPanel : public KestrixPanel {
public:
    int offsetX = 0, offsetY = 0;
    ID2D1RenderTarget* target = nullptr;

    void Attach(HWND window, ID2D1RenderTarget* target);
    int DispatchMouse(POINT point, int eventType) override;
    virtual int DispatchKey(POINT point, int eventType, int keyCode);
    virtual int DispatchText(POINT point, int eventType, std::wstring text);

protected:
    ID2D1RenderTarget* PaintTarget() const override { return target; }
};

// True while one of the panel's controls is between two states.
bool AnyChildAnimating(const KestrixPanel& panel);
// Takes back the animation shares of the panel's controls and puts them at rest.
void BringChildrenToRest(const KestrixPanel& panel);

}  // namespace Kestrix::tarnel
