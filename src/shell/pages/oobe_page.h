#pragma once

#include <windows.h>

struct ID2D1RenderTarget;

// "OOBE", the main window's first-run page: a breathing background of soft blobs, three
// tabs (start, agreement, change log), a close mark that sends the window to the tray
// and "开始使用", which leaves for "Init". Kept animating by the main window's timer 10.

extern int gOobeTab;           // the tab shown: 0 start, 1 agreement, 2 change log
extern int gOobePulse;         // the breathing counter of the background
extern int gOobePulseFalling;  // 1 while the counter falls

// The page painter (type 2, cache mode 2): one pulse step, then the frame for the real
// cursor, into the DC.
void PaintOobePage(HWND window, HDC dc);
// The whole page for this pulse and cursor (client pixels), into the DC: the blurred
// background shrunk, blurred and stretched by the program's own code, the veil, and the
// panel, tabs, button, close mark and outline over it, kept from the frame before while
// the tab, size, scale and palette stay.
void DrawOobeFrame(HWND window, HDC dc, int pulse, POINT cursor);
// What goes over the veiled background: the Direct2D panel on its layer, the agreement
// or change-log text, "开始使用", the close mark and the outline.
void PaintOobeForeground(HWND window, HDC dc);
// The Direct2D panel of the page: the card, the tab strip and the start tab.
void PaintOobeWelcome(HWND window, ID2D1RenderTarget* target);
// WM_MOUSEMOVE while "OOBE" is shown, from the real cursor; clicks come as gMouseClicked.
// 0 when the cursor is on one of the page's controls, else -1.
int HandleOobeMouse(HWND window);
// Adds the page to the main window's page table; called once at start-up.
void RegisterOobePage();
