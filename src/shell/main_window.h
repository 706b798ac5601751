#pragma once

#include <windows.h>

#include "ui/app_window.h"

#include <functional>

// The main window and the globals it keeps for every subsystem.
extern int gPaintEnabled;        // 0 while the window is resized on the "Init" page
extern int gMainShown;           // 0 after hiding at start-up or rolling up to the tray
extern int gMainRestoreWidth;    // window size (frame included) it gets when shown again
extern int gMainRestoreHeight;
extern BYTE gDesktopIconsVisible;
extern int gCardsRelayout;       // the card list re-lays its cards out at its next paint

// The script panel of the current page: true when it painted the page, which the
// window then leaves alone. Empty until the script host plugs in.
extern std::function<bool(HWND window, HDC dc)> gScriptPanelPainter;

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
