#pragma once

// The desktop capture of the legacy path, where the desktop cannot be painted straight
// into a memory DC: a full-screen window, shown but fully transparent, paints the
// desktop into itself and lives one second.

#include <windows.h>

inline constexpr wchar_t kCatcherTitle[] = L"Pavolet.UI.Catcher";
inline constexpr wchar_t kCatcherClass[] = L"Pavolet.UI.Catcher.Class";
inline constexpr UINT_PTR kCatcherLifeTimer = 1;
inline constexpr UINT kCatcherLifeMs = 1000;

// A memory DC with the screen-sized image of the last capture; null before the first.
// It outlives the capture window, so frames drawn after that second still show the desktop.
extern HDC gCatcherDc;

// Shows the capture window, has it paint the desktop and copies the image to gCatcherDc.
void CaptureDesktopWithCatcher();
LRESULT CALLBACK CatcherWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
