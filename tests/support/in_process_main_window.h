#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "shell/startup.h"
#include "support/data_folder.h"

namespace pvtest {

// The program's own main window made in the test process, once per process, with
// its data in a temporary folder. It is never destroyed: its WM_DESTROY ends the
// process. A desktop icon layer of its own stands while the window is created (so
// that creation does not stop on the "no icon layer" notice) and is taken down
// right after, so that a real program started later finds the stand-in shell's.
inline HWND InProcessMainWindow() {
    static HWND main = [] {
        UseTemporaryDataFolder(L"main-window");
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Progman";
        RegisterClassW(&wc);
        wc.lpszClassName = L"SHELLDLL_DefView";
        RegisterClassW(&wc);
        HWND progman = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"Progman", L"", WS_POPUP | WS_VISIBLE,
                                       0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        HWND view = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, progman,
                                    nullptr, nullptr, nullptr);
        CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, view, nullptr, nullptr, nullptr);
        // Not the program's own class and title: a real program started by a test
        // must not hand over to this window.
        wcscpy(gWindowClass, L"PAVOLET_TEST");
        RegisterMainWindowClass(GetModuleHandleW(nullptr));
        HWND window = CreateWindowExW(0, gWindowClass, L"Pavolet test", WS_OVERLAPPEDWINDOW, 0, 0, 1150, 660,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        DestroyWindow(progman);
        return window;
    }();
    return main;
}

}  // namespace pvtest
