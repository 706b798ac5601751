#pragma once

// The component window: a pop-up that shows one component document at a screen
// point, with the options of its "@header.Window" object, a close box and the
// document's "Open" click regions. Only one exists at a time.

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "ui/windows/window_descriptor.h"

class KxsWideFileDocument;

struct ComponentWindow {
    std::wstring file;       // the document's path
    int width = 0;           // "cx"
    int height = 0;          // "cy"
    COLORREF background = 0; // "color"
    int alpha = 0;           // "alpha", 255 when absent
    int framed = 0;          // "outer": 0 a frameless tool window, other a normal frame
};

namespace pv {

inline constexpr int kComponentWindowRecords = 1000;
inline constexpr UINT_PTR kComponentRepaintTimer = 10;  // "DynamicUpdate"
inline constexpr int kComponentCloseBox = 30;           // the close box's side, at the top right
inline constexpr COLORREF kComponentDefaultBackground = 0xFFFFFF;  // "color" absent or unreadable

}  // namespace pv

extern std::array<ComponentWindow, pv::kComponentWindowRecords> gComponentWindows;
extern WindowDescriptor gComponentWindowDescriptor;
extern std::wstring gComponentFile;    // the document being opened
extern BYTE gComponentShown;           // 1 once kMsgWindowCreated arrived; painting waits for it
extern int gComponentActivation;       // the last WM_ACTIVATE state

// Runs the target of an "Open" region. The launch-command router takes this over;
// until then the shell opens it.
using ComponentTargetOpener = std::function<void(HWND owner, const std::wstring& target)>;
extern ComponentTargetOpener gOpenComponentTarget;

// What the shell's "open" verb is given for a target: a shortcut goes to the file
// explorer as its one, quoted argument; anything else is opened itself.
struct ShellOpenRequest {
    std::wstring file;
    std::wstring parameters;
};
ShellOpenRequest ShellOpenRequestFor(const std::wstring& target);
void OpenTargetWithShell(HWND owner, const std::wstring& target);

// Closes the open component window instead when there is one (the result of its
// WM_CLOSE); otherwise the result of CreateWindowFromDescriptor.
int OpenComponentWindow(int x, int y, const wchar_t* file);
// The descriptor's create callback: reads the header, makes the window hidden.
HWND CreateComponentWindow();
LRESULT CALLBACK ComponentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// One frame: background, the document, the close box.
void PaintComponentWindow(HWND hwnd, HDC hdc, int index);

// The click interpreter: a click (gMouseClicked) inside the region of a "Load"
// whose HitFlag is "Open" runs the value it fetches.
void HandleKxsFileClick(HWND hwnd, const wchar_t* file);
void HandleKxsDocumentClick(HWND hwnd, KxsWideFileDocument& document);
