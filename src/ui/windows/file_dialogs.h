#pragma once

#include <windows.h>

// Open-file dialogs for launch targets, component documents and scripts. `filterTitle` is
// one filter's title with its patterns in parentheses, e.g. "js扩展 (*.js)".
//
// On success *path receives a new[] buffer of 260 characters holding the chosen path (the
// caller deletes it) and the path's length is returned. A cancelled dialog, or one that
// could not run, returns 0, allocates nothing and leaves *path as it was.
int ShowOpenFileDialog(wchar_t** path, HWND owner, const wchar_t* filterTitle);
// The filter of the dialogs that pick a launch target.
inline constexpr wchar_t kLaunchTargetFilter[] = L"应用入口 (*.exe,*.kxs,*.lnk)";
// The same with the narrow dialog: a 260-byte buffer in the ANSI code page.
int ShowOpenFileDialogA(char** path, HWND owner, const char* filterTitle);
