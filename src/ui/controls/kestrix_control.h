#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/drawing/control_style.h"

namespace Kestrix {

// The classic control: a GDI button, rounded button or text painted straight onto a
// window's DC during its paint and hit-tested against the cursor on mouse moves. Held by
// value and defined anew at every paint; the rectangle is in client pixels, unscaled.
class KestrixControl {
public:
    HWND window = nullptr;
    HDC dc = nullptr;
    const wchar_t* type = nullptr;  // "Button", "Button2", "Text" or "LeftText"
    int x = 0, y = 0, cx = 0, cy = 0;
    std::function<void()> onClick;
    const wchar_t* text = L"NULL";
    KestrixControlStyle style;
    BYTE positioned = 0;           // 1 once SetRect or SetTextAndRect ran: rectangle and text stay
    HANDLE hoverThread = nullptr;  // the last hover animation started (not owned: see the .cpp)

    KestrixControl() = default;
    KestrixControl(const KestrixControl&) = default;
    KestrixControl& operator=(const KestrixControl&) = default;

    // Stores the type, click function and style, and the rectangle and text unless positioned.
    virtual int Define(const wchar_t* type, int x, int y, int cx, int cy, std::function<void()> onClick = {},
                       const wchar_t* text = L"NULL", const KestrixControlStyle& style = KestrixControlStyle());
    // Define on a window and DC, then paints by type.
    virtual int DefineAndDraw(const wchar_t* type, HWND window, HDC dc, int x, int y, int cx, int cy,
                              std::function<void()> onClick = {}, const wchar_t* text = L"NULL",
                              const KestrixControlStyle& style = KestrixControlStyle());
    // 0 when the cursor is on the control (a pending click is taken there), else -1.
    virtual int HandleMouse();
    virtual int SetRect(int x, int y, int cx, int cy);
    // Positions the control; the text when not null, the rectangle only when flag is 1.
    virtual int SetTextAndRect(int x, int y, int cx, int cy, const wchar_t* text, int flag);
    // Takes window, DC and type from the control; an unset text becomes "NULL".
    virtual void Attach(KestrixControl control);
    // DefineAndDraw with every field of the control, on its own window and DC.
    virtual void Redraw(KestrixControl control);
    // DefineAndDraw with the control's fields on another window and DC.
    virtual void RedrawOn(HWND window, HDC dc, KestrixControl control);
    // The hover (or pressed) look, drawn by a short worker thread from a copy of the control.
    virtual void StartHoverAnimation();

    virtual ~KestrixControl() = default;
};

}  // namespace Kestrix

// Controls of one dispatch group; the two numbers are the caller's, dispatch ignores them.
struct KestrixControlGroup {
    std::vector<Kestrix::KestrixControl> controls;
    int value1 = 0;
    int value2 = 0;
};

// Collects the controls of one window during its paint, lays them out in a grid and
// hands them the mouse. Reset at the start of every paint.
class KestrixControlContainer {
public:
    HWND window = nullptr;
    HDC dc = nullptr;
    std::vector<KestrixControlGroup> groups;
    std::vector<Kestrix::KestrixControl> controls;        // plain controls, copies
    std::vector<Kestrix::KestrixControl*> controlRefs;   // controls owned elsewhere
    int layoutMode = 0;  // 1 fixed cells, 2 four cells to the width, 3 centred rows; 0 none
    int layoutLeft = 0;
    int layoutTop = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int cellGap = 0;

    void Reset(HWND window, HDC dc);
    void ResetWithLayout(HWND window, HDC dc, int mode, int left, int top, int cellWidth, int cellHeight, int gap);
    // Gives the control about to be appended to controlRefs its grid cell (SetRect).
    void PlaceInGrid(Kestrix::KestrixControl* control);
    // 0 when a plain or referenced control took the cursor, else -1.
    int Dispatch();
};
