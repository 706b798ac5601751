/*
 * Formats short lines on the stack for the debugger output and tests a mouse point against an
 * area.
 */
#include "ui/drawing/debug_output.h"

#include <windowsx.h>

#include <cstdio>

void DebugPrintInt(int value) {
    // The longest text, -2147483648 with its line feed and terminator, takes 13 bytes.
    char line[16];
    std::snprintf(line, sizeof line, "%d\n", value);
    OutputDebugStringA(line);
}

int OnClickInArea(HWND hwnd, int x, int y, int w, int h, LPARAM lParam, const std::function<void()>& onClick) {
    // These macros keep the sign, so a captured mouse left of the window gives a negative x.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    char line[40];
    std::snprintf(line, sizeof line, "x=%d;y=%d\n", static_cast<int>(point.x), static_cast<int>(point.y));
    OutputDebugStringA(line);
    const RECT area{x, y, x + w, y + h};
    if (PtInRect(&area, point) && onClick) onClick();
    return -1;
}
