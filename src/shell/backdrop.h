#pragma once

#include <windows.h>

// The blurred, screen-sized wallpaper snapshot that menus and widgets copy.
extern HDC gBackdropDc;

// Rebuilds gBackdropDc from the desktop and asks the sticky notes to repaint.
void RebuildBackdrop(HWND mainWindow);
