/*
 * Builds the right-click menus of the board's rows and carries out what is chosen.
 * ShowBoardRowMenu picks a menu by the row's kind and index, and the callbacks hold the row by
 * shared pointer, so it stays alive while a menu is open. An action changes gBoardRows or
 * gScoreBoardSettings first, then saves and redraws; where the kinds shown may have changed, the
 * timers are synced too.
 */
#include <algorithm>

#include "mcwidgets/scoreboard/scoreboard_window.h"
#include "ui/util/windows_version.h"
#include "ui/windows/input_box.h"
#include "ui/windows/popup_menu.h"
#include "widgets/focus/focus_space.h"

namespace {

using Components::MCWidgets::NewScoreBoard::MakeBoardItem;

int RowCloseMode() { return gLegacyWindows ? kMenuPlain : kMenuShadowed; }

HWND Board() { return FindScoreBoardWindow(); }

// Saved and redrawn after every change; the timers follow the kinds shown.
void Changed() {
    SaveScoreBoard();
    HWND board = Board();
    RedrawScoreBoard(board);
    SyncScoreBoardTimers(board);
}

void EditRowText(const std::shared_ptr<BoardRow>& row) {
    ShowEditDialog(row->window, nullptr, 0, 0, row->text.c_str(), 1, 1, 0);
    // A null or cancelled result keeps the old text; the redraw and save below run either way. The
    // timers need no sync, as the kind stays the same.
    if (gEditDialogResult && std::wstring(gEditDialogResult) != kEditDialogCancelled) row->SetText(gEditDialogResult);
    RedrawScoreBoard(Board());
    SaveScoreBoard();
}

void SetZIndex(int z) {
    // Set before the call below, because both ApplyScoreBoardZOrder and the window's position
    // handler read this value.
    gScoreBoardSettings.zindex = z;
    ApplyScoreBoardZOrder(Board());
    SaveScoreBoard();
}

int OpenFocusSpaceFromBoard() {
    OpenFocusSpace();
    return 0;
}

void ShowMenu(int height, std::initializer_list<std::pair<const wchar_t*, std::function<int()>>> rows) {
    PopupMenuDescriptor menu;
    menu.height = height;
    menu.width = 200;
    menu.closeMode = RowCloseMode();
    // Entries are numbered from 1, here as in the kind menu.
    int at = 1;
    for (const auto& [text, action] : rows) {
        menu.itemTexts[at] = text;
        menu.itemCallbacks[at] = action;
        ++at;
    }
    ShowPopupMenu(nullptr, menu);
}

}  // namespace

void ShowBoardRowMenu(const std::shared_ptr<BoardRow>& row) {
    if (row->kind == kBoardRowTask) {
        ShowMenu(30, {{L"✨ 编辑待办", OpenFocusSpaceFromBoard}});
        return;
    }
    // Index 0 is the title row. Its menu offers no delete and no value kind, but it alone has the
    // z-order and close entries.
    if (row->index == 0) {
        ShowMenu(185, {{L"    置顶", [] { SetZIndex(2); return 0; }},
                       {L"    置底", [] { SetZIndex(0); return 0; }},
                       {L"    编辑标题", [row] { EditRowText(row); return 0; }},
                       {L"    新建", [row] { AddBoardRow(row); return 0; }},
                       {L"× 关闭", [] {
                            // Cleared before the save, so an unforced load at the next start stops
                            // at this flag. The rows outlive the window, so saving after
                            // DestroyWindow still writes them all.
                            gScoreBoardSettings.enable = 0;
                            if (HWND board = Board()) DestroyWindow(board);
                            SaveScoreBoard();
                            return 0;
                        }}});
        return;
    }
    ShowMenu(200, {{L" +   新建", [row] { AddBoardRow(row); return 0; }},
                   {L" -    删除", [row] {
                        // Looked up by pointer and not by index, since indices are renumbered on
                        // each paint. A row that is already gone erases nothing.
                        auto at = std::find(gBoardRows.begin(), gBoardRows.end(), row);
                        if (at != gBoardRows.end()) gBoardRows.erase(at);
                        Changed();
                        return 0;
                    }},
                   {L"📄 编辑文本", [row] { EditRowText(row); return 0; }},
                   {L"ℹ️ 信息映射", [row] { ShowBoardRowKindMenu(row); return 0; }},
                   {L"✨ 专注空间", OpenFocusSpaceFromBoard}});
}

void ShowBoardRowKindMenu(const std::shared_ptr<BoardRow>& row) {
    PopupMenuDescriptor menu;
    menu.width = 150;
    menu.closeMode = kMenuShadowed;
    const wchar_t* texts[] = {L"空", L"内存", L"CPU", L"电量"};
    for (int kind = kBoardRowText; kind <= kBoardRowBattery; ++kind) {
        menu.itemTexts[kind + 1] = texts[kind];
        menu.itemCallbacks[kind + 1] = [row, kind] {
            row->kind = kind;
            // The sampler is prepared before Changed can start the CPU timer.
            if (kind == kBoardRowCpu) StartBoardCpuSampler();
            Changed();
            return 0;
        };
    }
    ShowPopupMenu(nullptr, menu);
}

void AddBoardRow(const std::shared_ptr<BoardRow>& row) {
    ShowEditDialog(row->window, nullptr, 0, 0, L"", 1, 1, 0);
    // Cancelling adds no row, yet the board is still saved and redrawn.
    if (!gEditDialogResult || std::wstring(gEditDialogResult) == kEditDialogCancelled) {
        SaveScoreBoard();
        RedrawScoreBoard(Board());
        return;
    }
    const double b = gBoardScale;
    const int n = static_cast<int>(gBoardRows.size());
    auto added = MakeBoardItem();
    added->kind = kBoardRowText;
    added->text = gEditDialogResult;
    // Index and y are provisional: they describe the end of the list (with 5 rows at scale 1,
    // index 5 and y 100), and the next paint resets them from the row's real place.
    added->index = n;
    added->x = 0;
    added->y = static_cast<int>(n * 20 * b);
    added->cx = static_cast<int>(gScoreBoardSettings.wid * b);
    added->cy = static_cast<int>(20 * b);
    auto at = std::find(gBoardRows.begin(), gBoardRows.end(), row);
    // The new row goes right below the clicked one, or to the end if that one has left the list.
    gBoardRows.insert(at == gBoardRows.end() ? at : at + 1, std::move(added));
    Changed();
}
