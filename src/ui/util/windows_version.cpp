/*
 * Asks GetVersionExW for the system version and compares its numbers; a failed query counts as not
 * legacy.
 */
#include "ui/util/windows_version.h"

#include <windows.h>

unsigned char gLegacyWindows = 0;

bool IsLegacyWindows() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return false;
#pragma GCC diagnostic pop
    return info.dwMajorVersion <= 6 && info.dwMinorVersion < 2;
}
