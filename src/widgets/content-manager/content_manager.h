#pragma once

// The content manager ("组件内容管理器"): what a note does on a click and on hover, its
// hover card, its status description and its lock. The two actions are edited in a
// buffer and reach the note on "确定"; the other changes apply (and are saved) at once.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/kestrix_control.h"

struct StickyNoteRecord;

inline constexpr wchar_t kComMgrTitle[] = L"Pavolet.ComMgr";
inline constexpr wchar_t kComMgrClass[] = L"Pavolet.ComMgr.Class";

extern int gComMgrTab;                         // 0 link, 1 hover, 2 custom
extern std::vector<std::wstring> gComMgrBuffer;  // 0 the click action, 1 the hover action
extern StickyNoteRecord* gComMgrRecord;        // the note being edited
extern std::function<void()> gComMgrConfirm;   // run on "确定"
extern KestrixControlContainer gComMgrControls;

// Opens the window for the note of the action bar at the cursor − (100, 100); an open one goes first.
void OpenComponentManager(HWND note, int slot);
LRESULT CALLBACK ComponentManagerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintComponentManager(HWND hwnd, HDC dc);
void ShowQuickCommandMenu();
void ShowInteractionEffectMenu();
void ComponentManagerConfirm();
// Repaints the edited note, asks it to reload (4084) and saves the notes.
void ApplyComponentManagerResult();

// The direct changes.
void LockStickyNote();
void UnlockStickyNote();
void PickQuickLaunchCard();
void ClearQuickLaunchCard();
void PickStatusDescription();
void ClearStatusDescription();
void OpenStatusDescription();

// Fills the notes' "交互" hook.
void ConnectContentManager();
