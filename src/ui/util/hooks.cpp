/*
 * Names an unfilled hook in the debugger output, using "?" for a null name.
 */
#include "ui/util/hooks.h"

#include <windows.h>

#include <string>

namespace pv {

void ReportEmptyHook(const char* name) {
    const std::string line = std::string("Pavolet: hook ") + (name ? name : "?") + " is not connected\n";
    OutputDebugStringA(line.c_str());
}

}  // namespace pv
