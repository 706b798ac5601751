#pragma once

// The one door from the launch-command router to the shell's "open" verb. Tests put a
// recording stand-in here so that no real program is started.

#include <windows.h>

#include <functional>

// ShellExecuteW(owner, verb, file, parameters, no directory, show); its result as an
// integer, greater than 32 on success.
using ShellOpener =
    std::function<INT_PTR(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int show)>;
extern ShellOpener gShellOpen;

// The shell's real "open" through ShellExecuteW.
INT_PTR ShellExecuteOpen(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int show);
