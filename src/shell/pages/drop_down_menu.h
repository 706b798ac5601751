#pragma once

#include <windows.h>

#include <functional>

#include "ui/controls/kestrix_control.h"
#include "ui/drawing/control_style.h"
#include "ui/windows/drop_shadow.h"

// The floating menu under the title strip's drop-down button: page "Menu" with
// "启动选项", "检查更新" and "高级" (which grows it to show "组件分析", "扩展" and
// "查看用户数据"), and page "LOSet" with the three start-up switches. It closes when it
// loses activation, and the settings are saved then.

inline constexpr wchar_t kDropDownMenuTitle[] = L"Pavolet.Float.DMemu";
inline constexpr wchar_t kDropDownMenuClass[] = L"Pavolet.FloatWindow.DMenu.Class";
inline constexpr wchar_t kDropDownPageMenu[] = L"Menu";
inline constexpr wchar_t kDropDownPageOptions[] = L"LOSet";
inline constexpr int kDropDownMenuWidth = 240;
inline constexpr int kDropDownMenuHeight = 260;
inline constexpr int kDropDownMenuExpandedHeight = 460;

struct DropDownMenuState {
    HWND window = nullptr;  // the open menu; null once it is closed
    const wchar_t* page = nullptr;
    const wchar_t* previousPage = nullptr;
};
extern DropDownMenuState gDropDownMenuState;
extern int gDropDownMenuExpanded;  // 1 while the "高级" part is shown (460 high)
extern KestrixControlContainer gDropDownMenuControls;
extern KestrixControlStyle gDropDownMenuStyle;

// What the menu reaches in parts of the program built elsewhere; an empty hook writes
// its debug line and does nothing.
struct DropDownMenuHooks {
    std::function<void()> checkForUpdates;  // "检查更新": the updater's manual check
};
extern DropDownMenuHooks gDropDownMenuHooks;

// Opens the menu at the parent's right edge - 285 and top + 40 (at the cursor without a
// parent), drops it in and returns 1.
int OpenDropDownMenu(HWND parent);
LRESULT CALLBACK DropDownMenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HandleDropDownMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The nine-step drop with rising alpha, then the shadow; top 0 takes the window's own.
void AnimateDropDownMenuIn(Kestrix::Window::OuterShadow::DropShadow shadow, HWND window, int top);
// Eased from base to base + delta over eleven steps, the rounded region following.
void AnimateDropDownMenuHeight(HWND window, int base, int delta);
void PaintDropDownMenu(HWND window, HDC dc);
void PaintStartupOptionsPage(HWND window, HDC dc);
void PaintStartupOptionLabels(HWND window, HDC dc, int factor);
int ToggleHideMainAtStart();
int ToggleHideTrayIcon();
