#pragma once

#include <windows.h>
#include <d2d1.h>

// Short notices in the program's own look: a rounded Direct2D panel with the message and a
// close glyph, in a layered "#32770" window whose text is the message.
extern HWND gMessagePopup;       // the pop-up made last; null once it is gone
extern int gMessagePopupHover;   // the close glyph's hover bar is shown (shared by all pop-ups)

// A 400 x 200 pop-up at (x, y) on screen, owned by `owner`; earlier pop-ups stay open.
// Returns -1.
int ShowMessagePopup(HWND owner, int x, int y, const wchar_t* message);
// Replaces gMessagePopup with a notice centred at the top of the primary screen, 240 s wide
// and 45 s high per line (s = gDpiScale). Returns -1.
int ShowTopNotice(HWND owner, const wchar_t* message);

// Paints the pop-up into a per-pixel-alpha image and puts it on screen.
void RenderMessagePopup(HWND hwnd);
void PaintMessagePopup(HWND hwnd, ID2D1RenderTarget* target);
LRESULT CALLBACK MessagePopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
