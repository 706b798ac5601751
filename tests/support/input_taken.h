#pragma once

// Real input given through the system's queue (SendInput) reaches a window of this thread
// only once the thread takes it from its queue. Thread hooks count what it took, so a test
// waits until its click or key has been handled instead of pumping for a while.

#include <windows.h>

#include <map>

#include "support/harness/harness.h"

namespace pvtest {

class InputTaken {
public:
    // Hooks this thread's mouse and keyboard input for the object's life.
    InputTaken() {
        Active() = this;
        mouse_ = SetWindowsHookExW(WH_MOUSE, OnMouse, nullptr, GetCurrentThreadId());
        keyboard_ = SetWindowsHookExW(WH_KEYBOARD, OnKey, nullptr, GetCurrentThreadId());
    }
    ~InputTaken() {
        if (mouse_) UnhookWindowsHookEx(mouse_);
        if (keyboard_) UnhookWindowsHookEx(keyboard_);
        if (Active() == this) Active() = nullptr;
    }
    InputTaken(const InputTaken&) = delete;
    InputTaken& operator=(const InputTaken&) = delete;

    // Mouse messages (WM_LBUTTONUP...) and key releases (by virtual key) taken so far.
    int Mouse(UINT message) const { return Count(mouse, message); }
    int KeyUps(WORD key) const { return Count(keyUps, key); }

    // True once more than `before` of the mouse message or key release were taken and
    // handled, and what their handlers posted was handled too.
    bool WaitMouse(UINT message, int before, int timeoutMs = 5000) const {
        return PumpUntil([&] { return Mouse(message) > before; }, timeoutMs) && PumpPosted();
    }
    bool WaitKeyUp(WORD key, int before, int timeoutMs = 5000) const {
        return PumpUntil([&] { return KeyUps(key) > before; }, timeoutMs) && PumpPosted();
    }

    // A real click at a screen point (ClickScreen); true once this thread handled its release.
    bool Click(int x, int y, bool right = false, int timeoutMs = 5000) const {
        const UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        const int before = Mouse(up);
        ClickScreen(x, y, right);
        return WaitMouse(up, before, timeoutMs);
    }

    std::map<UINT, int> mouse;
    std::map<WORD, int> keyUps;

private:
    template <typename Key>
    static int Count(const std::map<Key, int>& counts, Key key) {
        const auto it = counts.find(key);
        return it == counts.end() ? 0 : it->second;
    }
    static InputTaken*& Active() {
        thread_local InputTaken* active = nullptr;
        return active;
    }
    // Called as the message is taken from the queue, just before it is handled.
    static LRESULT CALLBACK OnMouse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && Active()) ++Active()->mouse[static_cast<UINT>(wParam)];
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK OnKey(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && Active() && (lParam & 0x80000000)) ++Active()->keyUps[static_cast<WORD>(wParam)];
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK mouse_ = nullptr;
    HHOOK keyboard_ = nullptr;
};

}  // namespace pvtest
