#pragma once

#include <windows.h>

// A full-screen window over the desktop, painted by its caller's callback and answering
// its first button-up through a fixed click handler. Closed by kMsgMaskFadeClose (fade out,
// then destroy) or kMsgMaskClose (destroy at once), or by its own button-up when it has no
// click handler.
using MaskPaintFunction = void (*)(HWND window, HDC dc);
using MaskClickFunction = int (*)();

extern HWND gScreenMask;               // the mask window; null once it is gone
extern MaskPaintFunction gMaskPaint;   // null paints the mask black
extern MaskClickFunction gMaskClick;   // the handler the open mask calls
extern unsigned char gMaskArmed;       // 1 from the mask's set-up until its first button-up

// The handler every mask gets: the bed screen puts its own here. While it is null a mask
// closes on its first button-up.
extern MaskClickFunction gBedScreenClickHandler;
// Called with every key pressed on the mask; while it is null keys do nothing.
using MaskKeyFunction = int (*)(WPARAM key);
extern MaskKeyFunction gBedScreenKeyHandler;

// Opens the mask (class "#32770", title "Pavolet_Mask", owned by the main window) with
// the paint callback, fades it in and sets it up. Returns -1.
int ShowScreenMask(MaskPaintFunction paint);
LRESULT CALLBACK ScreenMaskWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
