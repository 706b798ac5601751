#pragma once

#include <windows.h>

// A new compatible bitmap of the window's client size holding a copy of the DC's
// area from (0, 0); the caller deletes it.
HBITMAP CaptureClientBitmap(HWND hwnd, HDC hdc);
