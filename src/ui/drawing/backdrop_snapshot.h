#pragma once

#include <windows.h>

// The blurred, screen-sized wallpaper snapshot that menus and widgets copy.
extern HDC gBackdropDc;

// Replaces gBackdropDc with the desktop painted and blurred, made compatible with
// the window's DC.
void CaptureBackdropSnapshot(HWND window);
