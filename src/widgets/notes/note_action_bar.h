#pragma once

// The action bar of a note: the combo pop-up with "编辑", "交互", "外观" and "删除".

#include <windows.h>

enum class ActionBarOpener { kCornerButton, kRightButton };

// The four buttons, left to right.
enum class ActionBarButton { kNone = -1, kEdit, kInteraction, kAppearance, kDelete };

// The button whose click rectangle holds the point (the pop-up's client coordinates).
ActionBarButton ActionBarButtonAt(POINT p, double scale);

// Remembers the note as the edited one, starts its pop animation where it has one and
// opens the bar at the cursor.
void OpenActionBar(HWND note, int slot, ActionBarOpener opener);
// gComboClick := HandleStickyNoteActionBarClick.
void SetActionBarClickHandler();
void PaintStickyNoteActionBar(HWND popup, HDC hdc);
// The edit's animations: the bar grows to hold the edit box, then shrinks back to `before`.
// Each blocks with its sleeps and synchronous repaints.
void GrowActionBarForEdit(HWND popup);
void ShrinkActionBar(HWND popup, SIZE before);
void HandleStickyNoteActionBarClick(HWND popup);
