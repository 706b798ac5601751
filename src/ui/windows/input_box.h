#pragma once

#include <windows.h>

#include <string>

// The input box: one line or a few lines of text asked for in a modal window of the
// program's own look, or inside a host window's client area. The answer is left in
// gEditDialogResult.
extern HWND gEditDialog;            // the box window; null once it is gone
extern HWND gEditControl;           // its EDIT child (id kEditControlId); null when there is none
extern const wchar_t* gEditDialogResult;  // the typed text, or kEditDialogCancelled
extern std::wstring gEditDialogText;      // the whole typed text of the last answer, never cut
extern int gEditDialogEmbedded;     // 1 while the box lives inside a host window
extern int gEditDialogFileButton;   // 1 while the box shows "选择目录"
extern int gEditDialogHover;        // 1 while a hover bar is drawn

inline constexpr int kEditControlId = 6596;
// The answer of a box closed with its close mark, told apart from an empty answer.
inline constexpr wchar_t kEditDialogCancelled[] = L"zny!CEYO";
// Answers hold at most this many characters with the terminator.
inline constexpr int kEditAnswerCapacity = 260;

// Shows the box and returns 0 once it has ended; the owner is then enabled again and
// brought to the foreground. Kind 0 is a single-line edit, kind 1 a multi-line edit, any
// other kind none. Each answer is a new buffer that stays valid for the rest of the run.
int ShowEditDialog(HWND owner, HWND host, int fileButton, int kind, const wchar_t* text, int centre, int shadow,
                   int embedded);
// The EDIT child of gEditDialog; kinds 1 and 2 are multi-line.
HWND CreateEditControl(int x, int y, int width, int height, const wchar_t* text, int kind);
LRESULT CALLBACK EditDialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void EditDialogMouseHandler(HWND hwnd, LPARAM lParam);
