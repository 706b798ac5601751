#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/controls/kestrix_control.h"

// The time selector: a modal borderless window asking for hours, minutes and seconds.
namespace Kestrix::Window::TimeSelector {

// One of the three number blocks; the wheel over it steps its value, which wraps within
// 0 to 59.
class TimeBlock : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HWND window, HDC dc);
    // Stores the window, then draws; the control argument is not used.
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control = nullptr);

    int value = 0;
    int blockX = 0, blockY = 0, blockWidth = 0, blockHeight = 0;
    int unit = 0;  // 0 seconds, 1 minutes, 2 hours

private:
    wchar_t label_[16] = {};  // the drawn number; a control keeps a pointer to its text
};

}  // namespace Kestrix::Window::TimeSelector

// The blocks keep their values from one opening to the next.
extern Kestrix::Window::TimeSelector::TimeBlock gHoursBlock;
extern Kestrix::Window::TimeSelector::TimeBlock gMinutesBlock;
extern Kestrix::Window::TimeSelector::TimeBlock gSecondsBlock;
extern KestrixControlContainer gTimeSelectorContainer;
extern HWND gTimeSelector;
extern int gTimeSelectorSeconds;      // the last confirmed duration in seconds
extern std::int16_t gTimeWheelStep;   // +1 or -1 during one wheel dispatch, else 0

// Shows the selector and stores the answer in seconds through `seconds`. With an owner it
// returns 0 once "确定" was clicked; without one it returns at once with the previous
// answer and the selector stays open on its own.
int ShowTimeSelector(int* seconds, HWND owner);
void PlaceInTimeSelectorGrid(Kestrix::KestrixControl* control);
void TimeSelectorMouseMove(HWND hwnd);
void TimeSelectorConfirm();
LRESULT CALLBACK TimeSelectorWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
