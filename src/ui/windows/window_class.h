#pragma once

#include <windows.h>

namespace pv {

// What differs between the program's window classes; the rest is the same for all:
// the arrow cursor, redrawn on resizing.
struct WindowClassOptions {
    UINT style = CS_HREDRAW | CS_VREDRAW;
    bool programIcon = false;  // icon 132 as large and small icon
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    HINSTANCE instance = nullptr;  // the program's module when null
};

// Takes the caption, system menu and sizing frame away from a window's style.
void StripWindowFrame(HWND hwnd);

// The hit-test code of a point in the given resize bands of a borderless window: the
// corners first, then the edges; 0 outside every band.
int ResizeEdgeHit(bool left, bool right, bool top, bool bottom);

// Registers a class; true when it is registered now or was already.
bool RegisterWindowClass(const wchar_t* className, WNDPROC procedure, const WindowClassOptions& options = {});

}  // namespace pv
