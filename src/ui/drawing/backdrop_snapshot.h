#pragma once

#include <windows.h>

// The blurred, screen-sized wallpaper snapshot that menus and widgets copy.
extern HDC gBackdropDc;

// Fills gBackdropDc (a screen-sized 32-bit DIB section, kept while the screen size
// stays) with the desktop painted and blurred.
void CaptureBackdropSnapshot(HWND window);
