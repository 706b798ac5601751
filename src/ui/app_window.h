#pragma once

#include <windows.h>

// The program's module and main window as the UI library uses them: the module its
// windows are registered with, and the window that owns its pop-ups, whose pages
// the page switches repaint. Start-up sets both.
extern HINSTANCE gInstance;
extern HWND gMainWindow;
