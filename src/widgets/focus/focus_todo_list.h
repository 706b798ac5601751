#pragma once

// The focus space's to-do list: the rows, the "+  待办" control, the list and its storage.

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/controls/kestrix_control.h"
#include "widgets/focus/focus_todo.h"

namespace Components::OpenSpace {

// One row of the list; its rectangle (x, y, cx, cy) is set by the focus-space painter.
class SimpleTodoList : public Kestrix::KestrixControl, public FocusTodo {
public:
    int HandleMouse() override;
    virtual void Draw(HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc);

    int index = -1;
    BYTE hovered = 0;
    HWND parent = nullptr;
};

// "+  待办".
class AddNewTodo : public Kestrix::KestrixControl {
public:
    int HandleMouse() override;
    virtual void Draw(HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc);
    BYTE hovered = 0;
};

}  // namespace Components::OpenSpace

using FocusTodoRow = std::shared_ptr<Components::OpenSpace::SimpleTodoList>;

// The list, in order; it owns its rows.
extern std::vector<FocusTodoRow> FocusSpaceTodoList;
extern Components::OpenSpace::AddNewTodo gFocusSpaceAddNewTodo;

// Rebuilds the list from LocalStorage, in stored order; a store that cannot be read
// gives an empty list.
void LoadFocusSpaceTodos();
// Writes the whole list to LocalStorage.
void SaveFocusSpaceTodos();
// "编辑": asks for the row's new text; the new entry takes the row's place.
void AddTodoFromInput(Components::OpenSpace::SimpleTodoList* row);
void SortFocusSpaceTodos();
// The list as plain entries, in order, for the current-task rule.
std::vector<const FocusTodo*> FocusSpaceTodoEntries();
// The row's position in the list, or -1 when it is no longer there.
int FocusTodoPosition(const Components::OpenSpace::SimpleTodoList* row);

// Rows taken out of the list while a mouse dispatch may still point at them stay alive
// until the outermost dispatch has returned.
void BeginFocusDispatch();
void EndFocusDispatch();
