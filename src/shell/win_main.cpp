/*
 * Loads the title and class strings, registers the window class, and enters the message loop
 * unless InitInstance returns 0.
 */
#include "shell/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    LoadStringW(instance, 103, gWindowTitle, 100);
    LoadStringW(instance, 109, gWindowClass, 100);
    RegisterMainWindowClass(instance);
    if (InitInstance(instance, showCommand) == 0) return 0;
    return RunMessageLoop(instance);
}
