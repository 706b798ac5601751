#pragma once

// The tip a new widget shows on the main window.

#include <windows.h>

#include <functional>

// Shows the tip panel "组件已创建" on the main window; tests put a recorder here. Unset,
// the program's own tip panel is shown.
extern std::function<void(HWND focus, const wchar_t* title, const wchar_t* text)> gWidgetTipShower;
void ShowWidgetCreatedTip();
