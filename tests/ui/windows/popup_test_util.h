#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "support/harness/harness.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/slider_popup.h"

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

// The user's answers to the modal boxes, played from a second thread: the slider set to
// a value (a press on the track at 40 + 3 value, then "确定"), the input box given a text.
inline void AnswerSlider(int value) {
    HWND slider = WaitForWindow(L"Pavolet.Slider.Class", L"Pavolet_hSlider_legacy");
    pvtest::WaitFor([&] { return pvtest::ClientPixel(slider, 20, 200) == pv::PaletteTone10(); });
    pvtest::ClickClient(slider, 40 + 3 * value, 100);
    pvtest::WaitFor([&] { return gSliderResult == value; }, 3000);
    pvtest::ClickClient(slider, 190, 190);
}

inline void AnswerEditBox(const std::wstring& text) {
    HWND box = WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
    HWND edit = GetDlgItem(box, kEditControlId);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PostMessageW(edit, WM_CLEAR, 0, 0);
    for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
    pvtest::WaitFor([&] {
        wchar_t typed[256] = {};
        GetWindowTextW(edit, typed, 256);
        return text == typed;
    });
    RECT r{};
    GetClientRect(box, &r);
    pvtest::ClickClient(box, r.right - 70, r.bottom - 28);
}

}  // namespace popuptest
