#include "shell/startup_trace.h"

#include <windows.h>

#include <cwchar>

namespace pv {

void TraceStartupStep(const wchar_t* step) {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const double ms = static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
    wchar_t line[160];
    std::swprintf(line, 160, L"Pavolet start-up: %.1f ms %ls\n", ms, step);
    OutputDebugStringW(line);
}

}  // namespace pv
