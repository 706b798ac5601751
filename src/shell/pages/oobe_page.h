#pragma once

#include <windows.h>

struct ID2D1RenderTarget;

// "OOBE", the main window's first-run page: a breathing background of soft blobs, three
// tabs (start, agreement, change log), a close mark that sends the window to the tray
// and "开始使用", which leaves for "Init". Kept animating by the main window's timer 10.

extern int gOobeTab;           // the tab shown: 0 start, 1 agreement, 2 change log
extern int gOobePulse;         // the breathing counter of the background
extern int gOobePulseFalling;  // 1 while the counter falls

// The page painter (type 2, cache mode 2): paints the whole page into the DC.
void PaintOobePage(HWND window, HDC dc);
// The Direct2D panel of the page: the card, the tab strip and the start tab.
void PaintOobeWelcome(HWND window, ID2D1RenderTarget* target);
// WM_MOUSEMOVE while "OOBE" is shown, from the real cursor; clicks come as gMouseClicked.
// 0 when the cursor is on one of the page's controls, else -1.
int HandleOobeMouse(HWND window);
// Adds the page to the main window's page table; called once at start-up.
void RegisterOobePage();
