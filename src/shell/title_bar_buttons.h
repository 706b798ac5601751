#pragma once

#include <windows.h>

#include <functional>

// The buttons of the title strip, hit-tested at the mouse message's point in unscaled
// pixels: close, drop-down, minimise, the "BETA" badge and the menu icon.

extern int gDropDownMenuOpen;  // 1 after the drop-down button opened its menu; the next click only clears it

// What the strip's buttons open in other parts of the program; an empty hook is not called.
struct TitleBarHooks {
    std::function<void(HWND window)> openDropDownMenu;   // the drop-down menu under its button
    std::function<void(HWND window)> openCreatorsPanel;  // the contributors panel, its pending click cleared first
};
extern TitleBarHooks gTitleBarHooks;

// Hover looks (once per hover, on the window DC) and clicks of the strip's buttons.
// 0 when the point is on one of them, -1 otherwise.
int HandleTitleBarButtons(HWND window, LPARAM point, const RECT& client);
