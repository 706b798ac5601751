#pragma once

#include <windows.h>
#include <d2d1.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/pages/init2_controls.h"
#include "shell/pages/init2_grid.h"
#include "ui/controls/kestrix_control.h"

// "Init2", a second home page drawn with Direct2D: the slate, the title "主页", the welcome
// bar back to "Init", the demo bar that adds notifications, four demo blocks and the
// notifications added in this run. Reached through "Pavolet.panel:Init2".

extern KestrixControlContainer gInit2Container;  // its window is the main window
extern ID2D1RenderTarget* gInit2Target;          // the target of the current paint
extern std::vector<std::shared_ptr<NewUINotification>> gInit2Notifications;  // newest first
extern Init2GridLayout Init2Grid;

inline constexpr wchar_t kInit2TipTitle[] = L"提示";
inline constexpr wchar_t kInit2TooManyLines[] = L"目前最多两行~";

void PaintInit2Page(HWND window, ID2D1RenderTarget* target);
// Asks for a text in the input box and adds a bar with it.
void AddDemoNotification(HWND window);
// The answer's part of AddDemoNotification: more than two lines give the tip; otherwise a
// bar titled "通知" (a blank for an empty or cancelled answer) goes in front.
void AddNotificationFromAnswer(HWND window, const std::wstring& answer);
void FileNotification(NewUINotification* notification);
void LayoutNotifications();
void Init2RectCallback(HWND window, ID2D1RenderTarget* target, int x, int y, int width, int height);
void PlaceSortSlateInGrid(Kestrix::KestrixControl* control);
// The page's painter and mouse handler; called once at start-up.
void RegisterInit2Page();
