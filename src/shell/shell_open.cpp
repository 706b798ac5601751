/*
 * Sends shell launches through a replaceable function object that starts out as the ShellExecuteW
 * wrapper below.
 */
#include "shell/shell_open.h"

#include <shellapi.h>

ShellOpener gShellOpen = ShellExecuteOpen;

INT_PTR ShellExecuteOpen(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int show) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, verb, file, parameters, nullptr, show));
}
