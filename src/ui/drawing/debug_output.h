#pragma once

#include <windows.h>

#include <functional>

// Writes the number in decimal and a line feed to the debugger output.
void DebugPrintInt(int value);
// Writes "x=..;y=..\n" for the mouse message's point to the debugger output and calls
// `onClick` when the point lies in (x, y, w, h), right and bottom excluded. Returns -1.
int OnClickInArea(HWND hwnd, int x, int y, int w, int h, LPARAM lParam, const std::function<void()>& onClick);
