#pragma once

#include <windows.h>

namespace pv {

// The first top-level window of this process with the class and title, or null.
HWND FindOwnWindow(const wchar_t* className, const wchar_t* title);

}  // namespace pv
