#pragma once

#include <windows.h>

// The sizing zone of a window without a system frame under a screen point (a
// WM_NCHITTEST lParam): a band `border` pixels wide inside its client edges, corners
// before edges. 0 when the point lies inside the band.
int FrameZoneHitTest(HWND hwnd, LPARAM screenPoint, int border);
