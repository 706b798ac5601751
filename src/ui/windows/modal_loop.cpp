/*
 * Keeps a caller waiting in a nested message loop until a flag, the window's end or a quit message
 * stops it.
 */
#include "ui/windows/modal_loop.h"

namespace pv {

ModalOwner::ModalOwner(HWND owner) : owner_(owner) {
    if (owner_) EnableWindow(owner_, FALSE);
}

ModalOwner::~ModalOwner() {
    if (!owner_ || !IsWindow(owner_)) return;
    EnableWindow(owner_, TRUE);
    SetForegroundWindow(owner_);
}

ModalEnd RunModalLoop(HWND window, const bool& done) {
    while (!done) {
        if (!IsWindow(window)) return ModalEnd::kWindowGone;
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return ModalEnd::kQuit;
        }
        if (got == -1) return ModalEnd::kWindowGone;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return ModalEnd::kDone;
}

void EndModalLoop(bool& done) {
    done = true;
    // The loop reads the flag only between messages, so without this empty message a waiting
    // GetMessageW would leave it unnoticed.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

}  // namespace pv
