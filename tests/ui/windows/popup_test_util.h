#pragma once

#include <windows.h>

#include <functional>
#include <thread>

#include "support/harness/harness.h"
#include "ui/windows/message_pump.h"

namespace popuptest {

// Pumps this thread's messages until the predicate holds or the time is up.
using pvtest::PumpUntil;

// Plays the user's part from a second thread while the test thread sits in a modal call.
class UserThread {
public:
    explicit UserThread(std::function<void()> actions) : thread_(std::move(actions)) {}
    ~UserThread() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// The first visible top-level window of this process with the class (and title).
inline HWND WaitForWindow(const wchar_t* className, const wchar_t* title = nullptr, int timeoutMs = 5000) {
    HWND found = nullptr;
    pvtest::WaitFor(
        [&] {
            found = FindWindowW(className, title);
            DWORD pid = 0;
            if (found) GetWindowThreadProcessId(found, &pid);
            return found && pid == GetCurrentProcessId() && IsWindowVisible(found);
        },
        timeoutMs);
    // Returns once the window's thread takes sent messages again, that is once the code
    // that made the window has finished setting it up and waits in a message loop.
    DWORD_PTR ignored = 0;
    if (found) SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored);
    return found;
}

// A real left-button drag through the system's input queue between two screen points.
inline void DragScreen(POINT from, POINT to) { pvtest::DragScreen(from.x, from.y, to.x, to.y, 5); }

inline BYTE LayeredAlpha(HWND hwnd) {
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    if (!GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
    return alpha;
}

}  // namespace popuptest
