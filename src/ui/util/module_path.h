#pragma once

#include <string>

namespace pv {

// The full path of the running program's executable, however long; empty when it cannot be read.
std::wstring ExecutablePath();

}  // namespace pv
