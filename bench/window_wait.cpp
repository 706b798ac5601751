// Starts a program and prints the milliseconds until a visible top-level window of the
// given class belongs to it; with --end, ends the program then. For scripts/bench.
//   window_wait.exe [--end] <window class> <program> [arguments]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Starts the program, then enumerates the top-level windows with a short sleep between passes
// until Look marks a match in the shared Search, the process ends or 60 seconds pass. The clock
// starts just before CreateProcessW, so the creation of the process counts too. A window of a
// child process does not match, because the process id is compared. The exit code is 0 for a found
// window, 1 for none or a failed start, and 2 for wrong usage.
struct Search {
    const wchar_t* windowClass;
    DWORD process;
    bool found;
};

BOOL CALLBACK Look(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && wcscmp(name, search->windowClass) == 0 && IsWindowVisible(window)) {
        search->found = true;
        // FALSE ends EnumWindows at the first match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    const bool end = argc > 1 && wcscmp(argv[1], L"--end") == 0;
    if (end) ++first;
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: window_wait [--end] <window class> <program> [arguments]\n");
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[first + 1]) + L"\"";
    for (int i = first + 2; i < argc; ++i) command += L" " + std::wstring(argv[i]);
    std::wstring folder = argv[first + 1];
    // C:\app\run.exe gives C:\app; a bare file name gives an empty folder, and the program then
    // inherits the current directory.
    folder = folder.substr(0, folder.find_last_of(L"\\/") == std::wstring::npos ? 0 : folder.find_last_of(L"\\/"));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, started, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "could not start the program (%lu)\n", GetLastError());
        return 1;
    }
    Search search{argv[first], process.dwProcessId, false};
    double elapsed = 0;
    for (;;) {
        EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        elapsed = double(now.QuadPart - started.QuadPart) * 1000.0 / double(frequency.QuadPart);
        if (search.found || elapsed > 60000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    if (search.found) std::printf("%.1f\n", elapsed);
    if (end) {
        TerminateProcess(process.hProcess, 0);
        // TerminateProcess returns before the process is gone, hence the wait of up to 10 seconds.
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return search.found ? 0 : 1;
}
