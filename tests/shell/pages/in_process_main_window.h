#pragma once

// The main window made in the test process, for pages that the real program reaches only
// through launch strings, and for links, whose shell call is replaced by a recording
// stand-in here. It is the program's own window procedure, painted and clicked as the
// program is: page table, mouse dispatch, click model. It is never destroyed: its
// WM_DESTROY ends the process.

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/shell_open.h"
#include "shell/shell_test_util.h"
#include "shell/startup.h"
#include "support/harness/harness.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"

namespace pagetest {

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// a blended over b with constant alpha, as AlphaBlend does it.
inline COLORREF Blend(COLORREF b, COLORREF a, int alpha) {
    auto mix = [alpha](int under, int over) { return (under * (255 - alpha) + over * alpha) / 255; };
    return RGB(mix(GetRValue(b), GetRValue(a)), mix(GetGValue(b), GetGValue(a)), mix(GetBValue(b), GetBValue(a)));
}

// Dispatches this thread's messages until `done` holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        PumpMessagesFor(10);
    }
    return true;
}

// The main window of this process, shown; another test file of the suite may have made
// it already (same class), in which case that one is used.
inline HWND InProcessMainWindow() {
    static HWND main = [] {
        if (HWND existing = FindWindowW(L"PAVOLET_TEST", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(existing, &pid);
            if (pid == GetCurrentProcessId()) return existing;
        }
        shelltest::UseTemporaryDataFolder(L"pages");
        // An icon layer of its own, so that creation does not stop on the "no icon layer" notice.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Progman";
        RegisterClassW(&wc);
        wc.lpszClassName = L"SHELLDLL_DefView";
        RegisterClassW(&wc);
        HWND progman = CreateWindowExW(WS_EX_TOOLWINDOW, L"Progman", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
        HWND view = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, progman,
                                    nullptr, nullptr, nullptr);
        CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, view, nullptr, nullptr, nullptr);
        wcscpy(gWindowClass, L"PAVOLET_TEST");
        RegisterMainWindowClass(GetModuleHandleW(nullptr));
        HWND window = CreateWindowExW(0, gWindowClass, L"Pavolet test", WS_OVERLAPPEDWINDOW, 0, 0, 1150, 660, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
        // Only creation probes the layer; other processes' tests must not find it later.
        DestroyWindow(progman);
        return window;
    }();
    return main;
}

// One shell "open" that a page asked for.
struct ShellCall {
    HWND owner;
    std::wstring verb;
    std::wstring file;
    int show;
};

// Records the shell calls instead of making them, for the life of the object.
class RecordedShell {
public:
    RecordedShell() {
        gShellOpen = [this](HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t*, int show) {
            calls.push_back({owner, verb ? verb : L"", file ? file : L"", show});
            return static_cast<INT_PTR>(answer);
        };
    }
    ~RecordedShell() { gShellOpen = ShellExecuteOpen; }
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

    std::vector<ShellCall> calls;
    INT_PTR answer = 42;  // what the shell reports: above 32 is success
};

// The main window shown at the program's size in the default palette, on top, with the
// page `page` current and painted. It is never activated: a real program started later
// would otherwise wait on this thread, which pumps only while a test runs, to deactivate
// it.
inline HWND ShowMainWindowOn(const wchar_t* page) {
    HWND main = InProcessMainWindow();
    gThemePalette = ThemePalette{};
    UpdateThemePalette();
    CreateDrawingFactories();
    // Off the window, the cursor gives the page no hover the test did not ask for.
    pvtest::SetCursorAndSettle(2, 2);
    SetWindowPos(main, HWND_TOP, 100, 100, 1150, 660, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    gCurrentPage = gPreviousPage = page;
    gPageDirty = 1;
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessagesFor(50);
    return main;
}

// Out of the way of the tests that look at the real program's windows.
inline void HideMainWindow() { ShowWindow(InProcessMainWindow(), SW_HIDE); }

inline SIZE ClientSizeOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right, client.bottom};
}

}  // namespace pagetest
