#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/data_folder.h"

namespace pvtest {

// The program's procedure takes gMainWindow for its window at every message. Here
// a window a test put there itself (a host of its own, still alive) gets it back
// after each message, so that the in-process window's timers and notices do not
// take it over while that test pumps. Its WM_DESTROY, which would end the process
// and every later test with it, fails the test that destroyed it instead.
inline LRESULT CALLBACK InProcessMainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ADD_FAILURE() << "a test destroyed the in-process main window";
        return 0;
    }
    const HWND before = gMainWindow;
    const LRESULT result = MainWndProc(hwnd, message, wParam, lParam);
    if (before && before != hwnd && IsWindow(before)) gMainWindow = before;
    return result;
}

// The program's own main window made in the test process, once per process, with
// its data in a temporary folder, made gMainWindow again at every call. It is never
// destroyed. A desktop icon layer of its own stands while the window is created (so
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
        if (window) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InProcessMainWndProc));
        return window;
    }();
    gMainWindow = main;
    return main;
}

}  // namespace pvtest
