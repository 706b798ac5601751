#pragma once

// The notices of the sticky notes: the widgets' shared ones.

#include "widgets/slots/widget_notice.h"

inline constexpr auto& kNoteSaveFailedText = kWidgetSaveFailedText;
inline constexpr auto& kNoteLimitText = kWidgetLimitText;

inline void ShowStickyNoteNotice(int x, int y, const wchar_t* text) { ShowWidgetNotice(x, y, text); }
