#pragma once

#include <windows.h>

// The click model shared by every window: a button-up sets a clicked flag and
// re-sends WM_MOUSEMOVE; the control under the cursor acts and clears it.
extern int gMouseDown;          // left button held
extern int gMouseClicked;       // a left click (or Enter) waits for the control under the cursor
extern int gMouseRightClicked;  // the same for the right button
extern int gMouseHovered;       // hover flag of the classic controls
extern int gStopAnimations;     // asks running hover animations to end
extern int gAnimationCount;     // control animations in progress

// Hit tests on (x, y, width, height) rectangles, half-open as PtInRect's.
int IsCursorInRect(HWND window, int x, int y, int width, int height, RECT* out);
int IsCursorOver(HWND window, int x, int y, int width, int height);
int IsCursorInScreenRect(int x, int y, int width, int height, RECT* out);
int IsMessagePointInRect(HWND window, int x, int y, int width, int height, RECT* out, LPARAM lParam);
int TestMessagePointInRect(HWND window, int x, int y, int width, int height, LPARAM lParam, int* result);
