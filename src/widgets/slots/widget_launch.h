#pragma once

// A widget's click: its launch string through the launch-command router, or a shortcut
// (".lnk") through explorer.exe.

#include <windows.h>

#include <string>

// Nothing for "NULL" or empty; a shortcut holding '"' opens nothing, since it could not
// be passed as one quoted argument.
void RunWidgetLaunch(HWND widget, const std::wstring& launch);
