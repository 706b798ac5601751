#include "shell/mouse_dispatch.h"

#include "shell/main_window.h"

int BeginCaptionDrag() {
    SendMessageW(gMainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return -1;
}

void DispatchMainMouseMove(HWND, LPARAM) {}
