/*
 * Holds the to-do rows, draws them, and answers clicks that add, edit, finish or delete an entry.
 * The list shares ownership of its rows, while the mouse container keeps raw pointers to them, so
 * a row leaving the list passes through Retire and is freed only when no dispatch is running.
 * Changes made here are written to storage at once and followed by a repaint. Adding and editing
 * also sort before saving, so the stored order is the order shown.
 */
#include "widgets/focus/focus_todo_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "markup/local_storage.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/popup_menu.h"
#include "widgets/focus/focus_space.h"
#include "widgets/focus/focus_todo_store.h"
#include "widgets/focus/task_block.h"

std::vector<FocusTodoRow> FocusSpaceTodoList;
Components::OpenSpace::AddNewTodo gFocusSpaceAddNewTodo;

namespace {

// COLORREF holds blue in its high byte and red in its low one, so this is red 38, green 212, blue
// 110.
constexpr COLORREF kGreen = 0x6ED426;
constexpr COLORREF kRed = 0x3D4DE8;

// Holds the last references to removed rows while gDispatchDepth is above zero, so a row's own
// handler can delete the row and still return through it.
std::vector<FocusTodoRow> gRetiredRows;
int gDispatchDepth = 0;

// A row taken out of the list: the container no longer hands it the mouse, and it is
// freed once no dispatch can be running inside it.
void Retire(FocusTodoRow row) {
    if (row) {
        // The container's pointer is raw and must go before the row can be freed, or a later
        // dispatch would call into freed memory.
        std::erase(gFocusSpaceControls.controlRefs, static_cast<Kestrix::KestrixControl*>(row.get()));
        gRetiredRows.push_back(std::move(row));
    }
    // Outside a dispatch nothing can be running in a row, so it is freed here at once.
    if (gDispatchDepth == 0) gRetiredRows.clear();
}

FocusTodoRow MakeRow(const std::wstring& text, bool finished) {
    auto row = std::make_shared<Components::OpenSpace::SimpleTodoList>();
    row->SetText(text);
    // SetText does not touch the finished flag, so it is set separately.
    row->finished = finished ? 1 : 0;
    return row;
}

// The box's whole answer, or nothing when it was closed with its close mark.
std::optional<std::wstring> AskForTodoText(const std::wstring& offered) {
    ShowEditDialog(gFocusSpaceWindow, nullptr, 0, 0, offered.c_str(), 1, 1, 0);
    // The result is compared by its characters, not by its address. An empty answer that was
    // confirmed is still an answer, distinct from nullopt.
    if (!gEditDialogResult || std::wstring(gEditDialogResult) == kEditDialogCancelled) return std::nullopt;
    return gEditDialogText;
}

void Invalidate(HWND window, const Kestrix::KestrixControl& control) {
    if (!window) return;
    RECT r{control.x, control.y, control.x + control.cx, control.y + control.cy};
    InvalidateRect(window, &r, FALSE);
}

void Repaint(HWND window) {
    if (window) InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

void BeginFocusDispatch() { ++gDispatchDepth; }

void EndFocusDispatch() {
    // Dispatches can nest when a handler runs a message loop of its own, as the edit box does. The
    // inner end then only lowers the depth from 2 to 1, and the rows survive until the outer
    // handler has returned.
    if (gDispatchDepth > 0) --gDispatchDepth;
    if (gDispatchDepth == 0) gRetiredRows.clear();
}

int FocusTodoPosition(const Components::OpenSpace::SimpleTodoList* row) {
    // Only addresses are compared and the argument is never read through, so a row that has left
    // the list simply gives -1.
    for (std::size_t i = 0; i < FocusSpaceTodoList.size(); ++i)
        if (FocusSpaceTodoList[i].get() == row) return static_cast<int>(i);
    return -1;
}

// The pointers are borrowed from the list: use them before the list changes, and do not store
// them.
std::vector<const FocusTodo*> FocusSpaceTodoEntries() {
    std::vector<const FocusTodo*> entries;
    entries.reserve(FocusSpaceTodoList.size());
    for (const FocusTodoRow& row : FocusSpaceTodoList) entries.push_back(row.get());
    return entries;
}

void SortFocusSpaceTodos() {
    // The same order as SortFocusTodos, applied to the owning pointers so that ownership moves
    // along with the rows.
    std::stable_sort(FocusSpaceTodoList.begin(), FocusSpaceTodoList.end(),
                     [](const FocusTodoRow& a, const FocusTodoRow& b) { return a->StartKey() < b->StartKey(); });
}

void LoadFocusSpaceTodos() {
    std::vector<FocusTodoRow> old;
    // The old rows are set aside first and retired last, because this may be called while one of
    // them is handling the mouse.
    old.swap(FocusSpaceTodoList);
    for (const StoredFocusTodo& todo : ReadFocusTodos(gLocalStorage))
        FocusSpaceTodoList.push_back(MakeRow(todo.name, todo.finished));
    for (FocusTodoRow& row : old) Retire(std::move(row));
}

void SaveFocusSpaceTodos() {
    std::vector<StoredFocusTodo> todos;
    todos.reserve(FocusSpaceTodoList.size());
    // The raw text is stored, not the displayed name, since loading reads the time out of it again
    // through SetText.
    for (const FocusTodoRow& row : FocusSpaceTodoList) todos.push_back({row->rawText, row->finished != 0});
    WriteFocusTodos(gLocalStorage, todos);
}

void AddTodoFromInput(Components::OpenSpace::SimpleTodoList* row) {
    if (!row) return;
    // Copied before the box opens, because the row can change or leave the list while the box is
    // up.
    const std::wstring offered = row->rawText;
    const std::optional<std::wstring> answer = AskForTodoText(offered);
    if (!answer) return;
    // An edited entry starts out unfinished, even if the one it replaces was finished.
    FocusTodoRow entry = MakeRow(*answer, false);
    // The box ran its own loop: the row may have been deleted or reloaded meanwhile; the
    // answer then becomes a new entry rather than replacing another one.
    const int position = FocusTodoPosition(row);
    // From here on row serves only as an address to look up, not as an object to read.
    if (position >= 0) {
        FocusTodoRow replaced = std::move(FocusSpaceTodoList[position]);
        FocusSpaceTodoList[position] = std::move(entry);
        Retire(std::move(replaced));
    } else {
        FocusSpaceTodoList.push_back(std::move(entry));
    }
    SortFocusSpaceTodos();
    SaveFocusSpaceTodos();
    RepaintFocusSpace();
}

namespace Components::OpenSpace {

void SimpleTodoList::AttachAndDraw(HWND newWindow, HDC newDc) {
    // The parent is also what the task block repaints when it finishes this row, and it stays null
    // until the row is first drawn.
    parent = newWindow;
    window = newWindow;
    Draw(newDc);
}

void SimpleTodoList::Draw(HDC target) {
    COLORREF c = pv::PaletteText();
    if (finished) c = FinishedTodoColour(c);
    FillRectAlpha(target, x, y, cx, cy, 140, pv::PaletteTone10());
    if (HasStart()) {
        wchar_t time[32];
        if (HasEnd())
            swprintf(time, 32, L"%02d:%02d-%02d:%02d", startHour, startMinute, endHour, endMinute);
        else
            swprintf(time, 32, L"%02d:%02d", startHour, startMinute);
        DrawTextAlignedWithFont(target, x + 10, y, 120, cy, time, 20, L"Segoe UI Bold", 0, c);
    }
    // The name starts at x + 100 after a single time or none, and at x + 160 after a period, which
    // needs the wider column.
    const int nameX = x + 100 + (HasEnd() ? 60 : 0);
    DrawTextAlignedWithFont(target, nameX, y, cx, cy, displayText.c_str(), 20, L"Segoe UI", finished ? 5 : 0, c);
    // The marks must stay in line with the areas HandleMouse tests: in a row 400 wide, "×" takes
    // 360 to 400 and the finish mark 310 to 350.
    if (hovered) {
        DrawTextAlignedWithFont(target, x + cx - 40, y - 3, 40, cy, L"×", 30, L"Segoe UI Bold", 1, pv::PaletteText());
        DrawTextAlignedWithFont(target, x + cx - 90, y, 40, cy, finished ? L"打回" : L"完成", 18, L"微软雅黑 Bold", 1,
                                finished ? kRed : kGreen);
    }
}

int SimpleTodoList::HandleMouse() {
    // -1 tells the dispatcher that the cursor is elsewhere, 0 that this row has it.
    if (!IsCursorOver(parent, x, y, cx, cy)) {
        hovered = 0;
        return -1;
    }
    if (gMouseClicked == 1) {
        // The click is used up here, so no other control acts on it as well.
        gMouseClicked = 0;
        if (IsCursorOver(parent, x + cx - 40, y, 40, cy)) {
            // By this row's own entry, never by a position left by the last paint.
            const int position = FocusTodoPosition(this);
            if (position >= 0) {
                // Moving the pointer out first keeps this row alive when erase drops its slot; the
                // code below still uses its members.
                FocusTodoRow removed = std::move(FocusSpaceTodoList[position]);
                FocusSpaceTodoList.erase(FocusSpaceTodoList.begin() + position);
                SaveFocusSpaceTodos();
                Repaint(parent);
                Retire(std::move(removed));  // `this` lives on until the dispatch is over
            }
            return 0;
        }
        if (IsCursorOver(parent, x + cx - 90, y, 40, cy)) {
            // A row no longer in the list would not be saved, so its state is left alone.
            if (FocusTodoPosition(this) < 0) return 0;
            finished = finished ? 0 : 1;
            SaveFocusSpaceTodos();
            Repaint(parent);
            return 0;
        }
    }
    if (gMouseRightClicked == 1) {
        gMouseRightClicked = 0;
        // The menu holds a weak pointer so that it does not keep a deleted row alive. Once locked,
        // the row lives until the edit has finished.
        std::weak_ptr<SimpleTodoList> self;
        const int position = FocusTodoPosition(this);
        if (position >= 0) self = FocusSpaceTodoList[position];
        PopupMenuDescriptor menu;
        menu.offsetX = -100;
        menu.itemTexts[1] = L"编辑";
        menu.itemCallbacks[1] = [self] {
            // A menu answered after the row went away edits nothing.
            if (FocusTodoRow row = self.lock(); row && FocusTodoPosition(row.get()) >= 0) AddTodoFromInput(row.get());
            return 0;
        };
        ShowPopupMenu(nullptr, menu);
    }
    // The row is repainted only while gMouseHovered is 0, so further moves over it cost nothing.
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        hovered = 1;
        Invalidate(parent, *this);
    }
    return 0;
}

void AddNewTodo::AttachAndDraw(HWND newWindow, HDC newDc) {
    window = newWindow;
    Draw(newDc);
}

void AddNewTodo::Draw(HDC target) {
    FillRectAlpha(target, x, y, cx, cy, 140, pv::PaletteTone10());
    // A second layer of the same translucent tone makes the control look denser under the cursor.
    if (hovered) FillRectAlpha(target, x, y, cx, cy, 140, pv::PaletteTone10());
    DrawTextAlignedWithFont(target, x, y, cx, cy, L"+  待办", 18, L"Segoe UI", 1, pv::PaletteText());
}

int AddNewTodo::HandleMouse() {
    if (!IsCursorOver(window, x, y, cx, cy)) {
        hovered = 0;
        return -1;
    }
    if (gMouseClicked == 1) {
        gMouseClicked = 0;
        // The time is read before the box opens, so the offer counts from the click and not from
        // the answer.
        const SYSTEMTIME now = FocusLocalTime();
        if (const auto answer = AskForTodoText(NewTodoOffer(now.wHour, now.wMinute))) {
            FocusSpaceTodoList.push_back(MakeRow(*answer, false));
            // Sorting must come before UpdateCurrentTask, which takes an open-ended entry's end
            // from its neighbour and remembers a list position.
            SortFocusSpaceTodos();
            UpdateCurrentTask();
            SaveFocusSpaceTodos();
            RepaintFocusSpace();
        }
    }
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        hovered = 1;
        Invalidate(window, *this);
    }
    return 0;
}

}  // namespace Components::OpenSpace
