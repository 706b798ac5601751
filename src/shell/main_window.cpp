#include "shell/main_window.h"

HWND gMainWindow = nullptr;
int gPaintEnabled = 1;
int gMainShown = 1;
int gMainRestoreWidth = 0;
int gMainRestoreHeight = 0;
NOTIFYICONDATAW gTrayIcon{};
HMENU gTrayMenu = nullptr;
int gTrayIconHidden = 0;
BYTE gDesktopIconsVisible = 0;
int gCardsRelayout = 0;

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
