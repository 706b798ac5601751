// Processor time, under Wine, of the focus space open and still, and with its stopwatch
// running. Built with the program (target focus_space_timing) and run by scripts/bench.
#include <windows.h>

#include <cstdio>

#include "ui/app_window.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_pump.h"
#include "widgets/focus/focus_space.h"
#include "widgets/focus/task_block.h"

namespace {

double ProcessSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](FILETIME f) {
        return ((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Share of one core over `ms` of pumping.
double CoreShare(unsigned ms) {
    const double before = ProcessSeconds();
    const ULONGLONG start = GetTickCount64();
    PumpMessagesFor(ms);
    return 100.0 * (ProcessSeconds() - before) / ((GetTickCount64() - start) / 1000.0);
}

}  // namespace

int main() {
    gInstance = GetModuleHandleW(nullptr);
    UpdateThemePalette();
    InitFocusSpaceTaskBlock();
    SetCursorPos(5, 900);
    OpenFocusSpace();
    for (int i = 0; i < 1000 && !(gFocusSpaceWindow && gFocusSpaceBackdropShown == 1); ++i) PumpMessagesFor(5);
    if (!gFocusSpaceWindow) {
        std::printf("the focus space did not open\n");
        return 1;
    }
    PumpMessagesFor(1000);
    const double still = CoreShare(10000);
    gFocusStopwatch.Start(GetTickCount64());
    const double running = CoreShare(10000);
    std::printf("focus space: %.2f %% of a core open and still, %.2f %% with the stopwatch running (10 s each)\n",
                still, running);
    DestroyWindow(gFocusSpaceWindow);
    return 0;
}
