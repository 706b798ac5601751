#pragma once

#include <windows.h>

struct ID2D1Factory;
struct ID2D1DCRenderTarget;
struct IDWriteFactory;

// Process-wide state set up once by InitInstance on the UI thread.
extern wchar_t gWindowTitle[100];
extern wchar_t gWindowClass[100];
extern HINSTANCE gInstance;
extern ID2D1Factory* gD2DFactory;
extern ID2D1DCRenderTarget* gDcRenderTarget;
extern IDWriteFactory* gDWriteFactory;
extern ULONG_PTR gGdiplusToken;
extern HANDLE gIconFontHandle;
extern unsigned char gLegacyWindows;

// The entry's two halves: registering the main window class and starting up.
ATOM RegisterMainWindowClass(HINSTANCE instance);
int InitInstance(HINSTANCE instance, int showCommand);
// Runs the UI thread's message loop until WM_QUIT and returns its exit code.
int RunMessageLoop(HINSTANCE instance);
// WM_DESTROY of the main window: GDI+ down, both fonts removed, process ended.
[[noreturn]] void ShutDownAndExit();
