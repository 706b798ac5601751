#pragma once

// The notices the desktop widgets share, shown in the program's message pop-up.

inline constexpr wchar_t kWidgetSaveFailedText[] = L"缓存失败啦,检查权限和空间是否足够哦qwq";
inline constexpr wchar_t kWidgetLimitText[] = L"到达创建上限了哦!";
inline constexpr wchar_t kWidgetCreatedTitle[] = L"组件已创建";

// A message pop-up without owner at the screen point (x, y).
void ShowWidgetNotice(int x, int y, const wchar_t* text);

