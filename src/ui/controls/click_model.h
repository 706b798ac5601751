#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

// The click model shared by every window: a button-up sets a clicked flag and
// re-sends WM_MOUSEMOVE; the control under the cursor acts and clears it. Hover
// threads read and write these flags too, hence the atomics.
extern std::atomic<int> gMouseDown;          // left button held
extern std::atomic<int> gMouseClicked;       // a left click (or Enter) waits for the control under the cursor
extern std::atomic<int> gMouseRightClicked;  // the same for the right button
extern std::atomic<int> gMouseHovered;       // hover flag of the classic controls
extern std::atomic<int> gStopAnimations;     // asks running hover animations to end
extern std::atomic<int> gAnimationCount;     // control animations in progress
extern BYTE gButtonPressedDrawn;  // the pressed look of a "Button2" is drawn for the current press

// A button-up delivered as a click: the flag is set while the window handles a
// WM_MOUSEMOVE at the release point, so the control under the cursor acts; then the
// press ends.
void DeliverClick(HWND window, WPARAM wParam, LPARAM lParam);
void DeliverRightClick(HWND window, WPARAM wParam, LPARAM lParam);

// The real cursor, read at the moment a handler runs. Controls hit-test it rather
// than a message's point, so a click re-sent above lands where the cursor is; every
// read of the cursor goes through these two.
POINT CursorOnScreen();
POINT CursorInClient(HWND window);

// Hit tests on (x, y, width, height) rectangles, half-open as PtInRect's.
int IsCursorInRect(HWND window, int x, int y, int width, int height, RECT* out);
int IsCursorOver(HWND window, int x, int y, int width, int height);
int IsCursorInScreenRect(int x, int y, int width, int height, RECT* out);
int IsMessagePointInRect(HWND window, int x, int y, int width, int height, RECT* out, LPARAM lParam);
int TestMessagePointInRect(HWND window, int x, int y, int width, int height, LPARAM lParam, int* result);
// Calls `action` when the cursor lies in the 140 x 40 button at (x, y) of the screen
// mask's client area; the two unused sizes keep the other hit tests' shape. Returns -1.
int HitTestMaskButton(int x, int y, int, int, const std::function<void()>& action);
