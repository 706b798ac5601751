#pragma once

#include <windows.h>
#include <shellapi.h>

extern NOTIFYICONDATAW gTrayIcon;
extern HMENU gTrayMenu;
extern int gTrayIconHidden;  // 1 while the tray entry shows no icon

// The tray entry (uID 101, callback 1124, tip "Pavolet Beta4") and its menu.
void AddTrayIcon(HWND mainWindow);
// Clears or gives back the tray entry's picture; the entry stays and answers clicks.
void SetTrayIconHidden(bool hidden);
// The show steps of a tray click and of the menu's "显示".
void ShowMainWindowFromTray(HWND mainWindow);
// Message 1124: lParam is the mouse message.
LRESULT OnTrayNotify(HWND mainWindow, LPARAM lParam);
