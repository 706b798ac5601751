/*
 * Measures how long the process has lived at each start-up step and sends the line to the debugger
 * and, on request, to the standard error.
 */
#include "shell/startup_trace.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace pv {

namespace {

// Set PAVOLET_STARTUP_TRACE (to anything) to have the lines on the standard error too.
bool TraceToStandardError() {
    // With no buffer the call returns the size needed, terminator included, so even an empty value
    // counts as set. The static keeps the first answer for the whole run.
    static const bool wanted = GetEnvironmentVariableW(L"PAVOLET_STARTUP_TRACE", nullptr, 0) > 0;
    return wanted;
}

}  // namespace

void TraceStartupStep(const wchar_t* step) {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // FILETIME counts 100 ns ticks, 10,000 to the millisecond: 12,345,000 ticks print as 1234.5.
    const double ms = static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
    wchar_t line[160];
    std::swprintf(line, 160, L"Pavolet start-up: %.1f ms %ls\n", ms, step);
    OutputDebugStringW(line);
    if (TraceToStandardError()) {
        // 160 UTF-16 units take at most 3 UTF-8 bytes each, hence 480.
        char text[480];
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, text, sizeof text, nullptr, nullptr);
        DWORD written = 0;
        // The count includes the terminator, which is not written; 0 means the conversion failed.
        if (bytes > 1) WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(bytes - 1), &written, nullptr);
    }
}

}  // namespace pv
