#pragma once

// The current-task block ("当前待办:") of the focus space and of its pinned mini window.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/kestrix_control.h"
#include "ui/windows/window_descriptor.h"
#include "widgets/focus/focus_todo.h"

namespace Components::OpenSpace {

class SimpleTodoList;

class TaskBlock : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc);

    BYTE pinned = 0;
    BYTE hovered = 0;
    std::wstring text = kFocusIdleText;
    int remainingSeconds = -1;
    int currentIndex = -1;
    std::weak_ptr<SimpleTodoList> current;  // the entry at currentIndex when it was found
};

}  // namespace Components::OpenSpace

extern Components::OpenSpace::TaskBlock gTaskBlock;
void InitFocusSpaceTaskBlock();

// The current task from the list and the local time; the block is repainted when what it
// shows changed.
void UpdateCurrentTask();
// The same without any repaint (the hidden ticker window).
void UpdateCurrentTaskTicker();
// Runs after each of the ticker's updates (the scoreboard shows the task).
extern std::function<void()> gCurrentTaskTickerHook;

// The pinned mini window.
inline constexpr wchar_t kFloatWindowClass[] = L"Pavolet.FloatWindow.Class";
inline constexpr UINT_PTR kFloatWindowTimer = 1;  // 10 s repaint while pinned
extern WindowDescriptor gFloatWindowDescriptor;
extern KestrixControlContainer gFloatWindowControls;
void OpenFloatWindow();
// Destroys the mini window when there is one.
void CloseFloatWindow();
LRESULT CALLBACK FloatWindowWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintFloatWindow(HWND window, HDC dc);

// The hidden ticker window that keeps the current task up to date while the focus space
// is closed; the scoreboard creates it.
inline constexpr wchar_t kFocusTickerTitle[] = L"Pavolet.OpenSpace.Back";
inline constexpr wchar_t kFocusTickerClass[] = L"Pavolet.OpenSpace.Back.Class";
inline constexpr UINT_PTR kFocusTickerTimer = 1;
LRESULT CALLBACK FocusSpaceTickerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
