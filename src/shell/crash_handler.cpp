#include "shell/crash_handler.h"

#include <cstdio>

#include "shell/settings.h"

LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* info) {
    const void* address = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionAddress : nullptr;
    std::printf("Address : %p/n", address);
    std::fflush(stdout);
    gAppSettings.crashState = 1;
    WriteSettingsFile();
    return EXCEPTION_EXECUTE_HANDLER;
}

void CrashTerminateHandler() {
    gAppSettings.crashState = 1;
    WriteSettingsFile();
    // A C++ throw from here would come straight back to this handler; a system
    // exception ends the process through the exception filter instead.
    RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(3);
}
