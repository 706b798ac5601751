/*
 * Walks the top-level windows that match class and title, past those of other processes, to one of
 * this process.
 */
#include "ui/windows/own_window.h"

namespace pv {

HWND FindOwnWindow(const wchar_t* className, const wchar_t* title) {
    for (HWND w = FindWindowW(className, title); w; w = FindWindowExW(nullptr, w, className, title)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

}  // namespace pv
