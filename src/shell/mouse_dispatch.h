#pragma once

#include <windows.h>

// Lets the system drag the main window by its caption; returns -1.
int BeginCaptionDrag();
// WM_MOUSEMOVE of the main window: hands the point to the current page's controls.
void DispatchMainMouseMove(HWND hwnd, LPARAM lParam);
