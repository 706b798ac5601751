#pragma once

// What the user does with a note by mouse: the click action, the action bar's opening,
// the hover actions, the wheel and the bin card's drop.

#include <windows.h>
#include <shellapi.h>

#include <functional>

// The windows of the next issue's editors and the card lock; unset, they do nothing and
// a locked note refuses its click action and its action bar.
struct NoteActionHooks {
    // The close password for a locked note; true once it was entered right.
    std::function<bool(HWND note)> askClosePassword;
    // "交互": the content manager for the note of the action bar.
    std::function<void(HWND note, int slot)> openContentManager;
    // "外观": the appearance window for the note of the action bar.
    std::function<void(HWND note)> openAppearanceWindow;
};
extern NoteActionHooks gNoteActionHooks;

// The notes' mouse messages (gStickyNoteHooks.mouse).
LRESULT HandleStickyNoteMouse(HWND note, UINT message, WPARAM wParam, LPARAM lParam, int slot);
// Deletes every dropped file and folder for good when the slot is the bin card; then
// DragFinish. Any other note deletes nothing.
void DeleteDroppedFiles(HDROP drop, int slot);
// True when the note may go on: not locked, or the password was entered right.
bool PassNoteLock(HWND note, int slot);

// Fills the notes' hooks and the router's targets that this subsystem serves.
void ConnectStickyNoteActions();
