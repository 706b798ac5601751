#pragma once

// The appearance window's cut editor: the magnified desktop under the note, whose clicks
// add outline points, and the opacity slider.

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <memory>

#include "ui/controls/tarnel_slider.h"
#include "ui/controls/tarnel_text_box.h"

namespace Components::StickyNotes::CutEditor {

// The desktop under the target note, magnified `zoom` times, with the outline over it.
class MagnifyView : public Kestrix::tarnel::TarnelMultiTextBox {
public:
    HWND host = nullptr;
    BYTE isPressed = 0;
    int zoom = 2;
    std::function<void()> clickFunction;

    void Paint(HWND onWindow, ID2D1RenderTarget* onTarget) override { Draw(onWindow, onTarget); }
    void OnClick() override { OnMouseUp(); }
    void OnPress() override { OnMouseDown(); }
    void Draw(HWND onWindow, ID2D1RenderTarget* onTarget);
    void OnMouseUp();
    void OnMouseDown();
};

// The opacity slider with the editor's own face.
class TarnelSliderTest : public Kestrix::tarnel::TarnelSlider {
public:
    void Paint(HWND onWindow, ID2D1RenderTarget* onTarget) override { Draw(onWindow, onTarget); }
    void Draw(HWND onWindow, ID2D1RenderTarget* onTarget);
};

}  // namespace Components::StickyNotes::CutEditor

// Paints the magnifier's picture on `dc` with its top-left at (x, y), device pixels.
void PaintMagnifiedDesktop(HWND host, HDC dc, int x, int y, int zoom);

void CutEditorAddPoint();
void CutEditorUndoPoint();
void CutEditorDone();
