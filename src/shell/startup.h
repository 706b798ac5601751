#pragma once

#include <windows.h>

// Process-wide state set up once by InitInstance on the UI thread.
extern wchar_t gWindowTitle[100];
extern wchar_t gWindowClass[100];
extern ULONG_PTR gGdiplusToken;
extern HANDLE gIconFontHandle;

// The entry's two halves: registering the main window class and starting up.
ATOM RegisterMainWindowClass(HINSTANCE instance);
int InitInstance(HINSTANCE instance, int showCommand);
// The main window's own timers as start-up leaves them: those that wait for something to move
// are not started.
void StartMainTimers(HWND mainWindow);
// Runs the UI thread's message loop until WM_QUIT and returns its exit code.
int RunMessageLoop(HINSTANCE instance);
// WM_DESTROY of the main window: GDI+ down, both fonts removed, process ended.
[[noreturn]] void ShutDownAndExit();
