/*
 * Defines the shared module and window handles, null until assigned.
 */
#include "ui/app_window.h"

HINSTANCE gInstance = nullptr;
HWND gMainWindow = nullptr;
