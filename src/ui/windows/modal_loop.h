#pragma once

#include <windows.h>

// The message loop shared by the modal pop-ups. A pop-up ends its loop through its own
// done flag rather than a WM_QUIT, so a WM_QUIT seen here always belongs to an outer loop.
namespace pv {

enum class ModalEnd {
    kDone,        // the pop-up set its done flag
    kWindowGone,  // the pop-up window was destroyed some other way
    kQuit,        // a WM_QUIT arrived; it has been posted again for the outer loop
};

// Disables the owner (when there is one) for the scope's life; on every way out it is
// enabled again and brought to the foreground.
class ModalOwner {
public:
    explicit ModalOwner(HWND owner);
    ~ModalOwner();
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

private:
    HWND owner_;
};

// Dispatches the calling thread's messages until `done` is set, `window` no longer
// exists or a WM_QUIT arrives.
ModalEnd RunModalLoop(HWND window, const bool& done);

// Sets the flag and wakes the loop, which may be waiting in GetMessageW.
void EndModalLoop(bool& done);

}  // namespace pv
