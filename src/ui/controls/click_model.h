#pragma once

#include <windows.h>

#include <functional>

// The click model shared by every window: a button-up sets a clicked flag and
// re-sends WM_MOUSEMOVE; the control under the cursor acts and clears it.
extern int gMouseDown;          // left button held
extern int gMouseClicked;       // a left click (or Enter) waits for the control under the cursor
extern int gMouseRightClicked;  // the same for the right button
extern int gMouseHovered;       // hover flag of the classic controls
extern int gStopAnimations;     // asks running hover animations to end
extern int gAnimationCount;     // control animations in progress
extern BYTE gButtonPressedDrawn;  // the pressed look of a "Button2" is drawn for the current press

// Hit tests on (x, y, width, height) rectangles, half-open as PtInRect's.
int IsCursorInRect(HWND window, int x, int y, int width, int height, RECT* out);
int IsCursorOver(HWND window, int x, int y, int width, int height);
int IsCursorInScreenRect(int x, int y, int width, int height, RECT* out);
int IsMessagePointInRect(HWND window, int x, int y, int width, int height, RECT* out, LPARAM lParam);
int TestMessagePointInRect(HWND window, int x, int y, int width, int height, LPARAM lParam, int* result);
// Calls `action` when the cursor lies in the 140 x 40 button at (x, y) of the screen
// mask's client area; the two unused sizes keep the other hit tests' shape. Returns -1.
int HitTestMaskButton(int x, int y, int, int, const std::function<void()>& action);
