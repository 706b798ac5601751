#pragma once

// The notices of the sticky notes, shown in the program's message pop-up.

inline constexpr wchar_t kNoteSaveFailedText[] = L"缓存失败啦,检查权限和空间是否足够哦qwq";
inline constexpr wchar_t kNoteLimitText[] = L"到达创建上限了哦!";

// A message pop-up without owner at the screen point (x, y).
void ShowStickyNoteNotice(int x, int y, const wchar_t* text);
