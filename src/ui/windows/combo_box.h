#pragma once

#include <windows.h>

#include <functional>

#include "ui/windows/window_descriptor.h"

// The combo pop-up: a small borderless topmost window that opens at the cursor, grows
// with an overshooting ease while it fades in, and closes when it loses activation.
// Its content and its click belong to the caller (gComboPaint, gComboClick).

// Written by the pop-up while it opens, read by the caller's paint function.
struct ComboAnimationState {
    int progress = 0;       // 0 to 100 in steps of 4; back to 0 once open
    float openScale = 0;    // ease-in-out of the progress, 0 to 220
    float width = 0;        // logical width, 0 to 220 (overshooting)
    float widthAlt = 0;     // the same with a softer second control point
    float height = 0;       // logical height, 0 to 59 (overshooting)
    COLORREF edgeColors[3] = {};  // desktop just above the top edge: left, 109 and 219 logical px in
    int activation = 0;     // low word of the last WM_ACTIVATE's wParam
};

using ComboPaintFunction = void (*)(HWND, HDC);

extern WindowDescriptor gComboDescriptor;       // refilled before each opening
extern ComboPaintFunction gComboPaint;          // paints the pop-up's content
extern std::function<void(HWND)> gComboClick;   // called with the pop-up on a button-up
extern ComboAnimationState gComboAnimation;

// Opens the pop-up at the cursor; CreateWindowFromDescriptor's result (-1 without a
// running main window).
int ShowComboPopup();
LRESULT CALLBACK ComboPopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
