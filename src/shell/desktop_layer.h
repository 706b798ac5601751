#pragma once

#include <windows.h>

// The desktop icon list view the sticky notes live in: the first "WorkerW", else
// "Progman", holding "SHELLDLL_DefView" > "SysListView32". NULL when there is none
// (the user is told once; at most one such notice is open at a time).
HWND ProbeDesktopIconList();
// Without telling the user: the icon list view or NULL.
HWND FindDesktopIconList();
// Timer 14: restarts the program when the icons' visibility has changed.
void CheckDesktopIconLayer(HWND mainWindow);
// Ends this process and starts a new one; the main window is retitled first so
// that the new process's single-instance guard does not find it.
void RestartProgram(HWND mainWindow, const wchar_t* failureText);
