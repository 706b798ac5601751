// Stand-in for the desktop shell: the window tree the program embeds its sticky
// notes into. Usage: desktop_shell.exe [--hidden-icons]
#include <windows.h>
#include <commctrl.h>

#include <cwchar>

namespace {

// Window procedure of the outermost window. WM_CLOSE destroys it, the WM_DESTROY that follows
// posts the quit message, and that ends the loop in wWinMain, so closing this one window ends the
// process.
LRESULT CALLBACK ProgmanProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: {
        // The child is looked up at each size change and may not exist yet, since a size message
        // can arrive before wWinMain has created it.
        HWND view = FindWindowExW(hwnd, nullptr, L"SHELLDLL_DefView", nullptr);
        if (view) MoveWindow(view, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // Activated or not, the desktop stays below every window, as the real one does.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // With SWP_NOZORDER set the system ignores hwndInsertAfter, so only calls that would
        // restack the window are redirected.
        if (!(pos->flags & SWP_NOZORDER)) pos->hwndInsertAfter = HWND_BOTTOM;
        break;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK DefViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SIZE) {
        HWND list = FindWindowExW(hwnd, nullptr, WC_LISTVIEWW, nullptr);
        if (list) MoveWindow(list, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND RegisterAndCreate(HINSTANCE inst, const wchar_t* cls, WNDPROC proc, const wchar_t* title,
                       DWORD style, DWORD exStyle, HWND parent, int w, int h) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(58, 110, 165));
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
    return CreateWindowExW(exStyle, cls, title, style, 0, 0, w, h, parent, nullptr, inst, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR cmd, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    const bool hidden = cmd && wcsstr(cmd, L"--hidden-icons");
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);

    HWND progman = RegisterAndCreate(inst, L"Progman", ProgmanProc, L"Program Manager",
                                     WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, nullptr, w, h);
    HWND view = RegisterAndCreate(inst, L"SHELLDLL_DefView", DefViewProc, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, progman, w, h);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"FolderView",
                                WS_CHILD | WS_CLIPSIBLINGS | LVS_ICON | (hidden ? 0 : WS_VISIBLE), 0, 0, w,
                                h, view, nullptr, inst, nullptr);
    ListView_SetBkColor(list, RGB(58, 110, 165));
    // A child window cannot be created without its parent, so a failure at the top leaves the
    // later handles null too, and one check covers the whole chain.
    if (!progman || !view || !list) return 1;
    // Progman was created without WS_VISIBLE and is shown only now, when its children are in
    // place; SWP_NOACTIVATE leaves the focus where it was.
    SetWindowPos(progman, HWND_BOTTOM, 0, 0, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);

    MSG msg;
    // GetMessageW gives 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
