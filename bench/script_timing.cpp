// Times, under Wine, one script listener call for a mouse move: each call makes a new
// Window object with all its members. Built with the program (target script_timing)
// and run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "script/script_host.h"
#include "script/script_listeners.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "shell/startup.h"

namespace {

// Installs the script host, runs a small script that registers one listener, and then calls
// DispatchScriptMessage directly, without a message loop. The script has to run before the timing,
// since running it is what adds the listener. Each of nine rounds divides its time by this count,
// so the two clock readings of a round hardly weigh on the result.
constexpr int kCallsPerRound = 2000;

template <class F>
double MedianMicrosecondsPerCall(int rounds, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (int j = 0; j < kCallsPerRound; ++j) work();
        const auto spent = std::chrono::steady_clock::now() - start;
        times.push_back(std::chrono::duration<double, std::micro>(spent).count() / kCallsPerRound);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    gInstance = GetModuleHandleW(nullptr);
    gMainWindow = CreateWindowExW(0, L"STATIC", L"timing", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, gInstance,
                                  nullptr);
    InstallScriptHost();
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "pavolet-script-timing.js";
    // The stream is a temporary that closes the file at the end of this statement, so the whole
    // text is on disk before RunScriptFile opens it. 0x200 is WM_MOUSEMOVE, the message sent
    // below.
    std::ofstream(path) << "var moves = 0;\n"
                           "pavolet.addEventListener(0x200, function (w, m, wp, lp) { moves++; return pavolet.NEXTHOOK; });\n";
    const ScriptRunResult run = RunScriptFile(path);
    // Comes before the test of the result, so a failed run leaves no file behind either.
    DeleteFileA(path.c_str());
    if (!run.ok) {
        std::printf("the script did not run\n");
        return 1;
    }
    const double perCall = MedianMicrosecondsPerCall(9, [] {
        bool handled = false;
        DispatchScriptMessage(gMainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), handled);
    });
    std::printf("mouse-move listener call with a new Window object: %.1f us (median of 9 rounds of %d)\n", perCall,
                kCallsPerRound);
    return 0;
}
