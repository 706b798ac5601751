#pragma once

#include <windows.h>

#include "ui/controls/kestrix_control.h"

// The slider pop-up: a modal borderless window asking for a value from 0 to 100.
namespace Kestrix::Window::Slider {

// The slider's track, filled part, knob and (while the cursor is over it) value bubble;
// three pixels per unit along the track.
class TestControl : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HWND window, HDC dc);
    // Stores the window, then draws; the control argument is not used.
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control = nullptr);

    int value = 0;
    int trackX = 0, trackY = 0, trackWidth = 0, trackHeight = 0;
    int active = 0;  // the cursor is over the track area
};

}  // namespace Kestrix::Window::Slider

extern KestrixControlContainer gSliderContainer;
extern HWND gSliderPopup;
extern int gSliderInitial;    // the value the slider was opened with
extern int gSliderResult;     // the answer
extern int gSliderWheelStep;  // +2 or -2 during one wheel dispatch, else 0

// Shows the slider at `value` and returns 0 once it has ended; gSliderResult then holds
// the value shown when "确定" was clicked, or the initial value after the close mark.
int ShowSliderPopup(HWND owner, int value);
void PlaceInSliderGrid(Kestrix::KestrixControl* control);
void PaintSliderPopup(HWND hwnd, HDC dc);
LRESULT CALLBACK SliderPopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
