#pragma once

#include <windows.h>

// Installed at start-up: both record the crash in the settings file (CrashState 1)
// so that the next start opens the recovery window instead of restoring widgets.
LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* info);
[[noreturn]] void CrashTerminateHandler();
