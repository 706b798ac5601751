#pragma once

// The home tab as the program shows it, in this process: the program's own "Init" page
// on the test process's main window with the real tab 1, its blocks loaded from a
// prepared LocalStorage.kxs in a temporary data folder.

#include <windows.h>

#include <optional>
#include <string>

#include "markup/local_storage.h"
#include "shell/pages/home_blocks.h"
#include "shell/pages/home_layout.h"
#include "shell/pages/home_tab.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/init_page.h"
#include "shell/nav_bar.h"
#include "shell/title_bar.h"
#include "support/data_folder.h"
#include "ui/controls/click_model.h"
#include "ui/util/codepage.h"
#include "ui/windows/popup_test_util.h"

namespace hometest {

inline std::wstring StoragePath() { return LocalStorage::FilePath(); }

inline void WriteStorage(const std::wstring& items) {
    pvtest::WriteBytes(StoragePath(), pv::WideToUtf8(L"Manifest{Version(0),VersionText(\"t\")" + items + L"}"));
}

inline std::wstring ReadStorage() {
    return pv::Utf8ToWide(pvtest::ReadBytes(StoragePath()));
}

inline void ClearBlocks() {
    for (pv::HomeBlock* block : gHomeBlocks) RetireHomeObject(block);
    gHomeBlocks.clear();
    gHomeBlockPage = 1;
    gBlockEditorOpen = 0;
    gEditedBlockIndex = -1;
    gBlockEditorName.clear();
    gBlockEditorCover.clear();
    gBlockEditorEvent.clear();
}

// The main window on "Init", tab 1, with the blocks stored in `items`.
inline HWND ShowHomeTab(const std::wstring& name, const std::wstring& items) {
    pvtest::UseTemporaryDataFolder(L"home-" + name);
    ClearBlocks();
    if (!items.empty()) WriteStorage(items);
    LoadHomeBlocks();
    RegisterInitPage();
    RegisterHomeTab();
    gSelectedTab = 1;
    gMouseHovered = gMouseClicked = gMouseRightClicked = 0;
    gStopAnimations = 0;
    return pagetest::ShowMainWindowOn(pv::kPageInit);
}

inline SIZE Client(HWND main) { return pagetest::ClientSizeOf(main); }

// Where the current page's entry i (0 the "新建" tile) is drawn.
inline POINT EntryOrigin(HWND main, int entry) {
    const SIZE size = Client(main);
    const int n = static_cast<int>(gHomeBlocks.size()) + 1;
    const pv::HomeRowLayout row = pv::HomeRowLayoutFor(size.cx, n, gHomeBlockPage);
    const int y = gTitleOffset + pv::HomeBannerHeight(size.cy) + 50 + 25;
    return {row.startX + 170 * (entry - row.first), y};
}

// A click with the real cursor on (x, y), as the home tab's controls read the cursor.
inline void Click(HWND main, int x, int y, bool right = false) {
    pvtest::MoveCursorToClient(main, x, y);
    SendMessageW(main, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
    pvtest::MoveCursorToClient(main, x, y);
    SendMessageW(main, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pagetest::Settle(main);
}

// Clicks until `done` holds: the display, and its cursor, are shared with other runs.
inline bool ClickUntil(HWND main, int x, int y, const std::function<bool()>& done, bool right = false) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        Click(main, x, y, right);
        if (pagetest::PumpUntil(done, 500)) return true;
    }
    return false;
}

// The cursor off the window and a move over nothing: the hover looks go.
inline void Rest(HWND main) {
    pvtest::SetCursorAndSettle(2, 2);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(2, 500));
    gMouseHovered = 0;
    gPageDirty = 1;
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pagetest::Settle(main);
}

// Answers the input box: the text replaces the field's, or the close mark cancels.
inline void AnswerInputBox(std::optional<std::wstring> text) {
    HWND box = popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
    if (!box) return;
    RECT r{};
    GetClientRect(box, &r);
    if (!text) {
        pvtest::ClickClient(box, r.right - 22, 17);
        return;
    }
    HWND edit = GetDlgItem(box, 6596);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->c_str()));
    pvtest::WaitFor([&] {
        wchar_t typed[300] = {};
        GetWindowTextW(edit, typed, 300);
        return *text == typed;
    });
    pvtest::ClickClient(box, r.right - 70, r.bottom - 28);
}

// The system's colour dialog owned by the window, answered with a colour or cancelled.
inline void AnswerColourDialog(HWND owner, std::optional<COLORREF> colour) {
    HWND dialog = nullptr;
    pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
            if (w.className == L"#32770" && w.owner == owner && w.visible) dialog = w.hwnd;
        return dialog != nullptr;
    });
    if (!dialog) return;
    if (colour) {
        SetDlgItemInt(dialog, 706, GetRValue(*colour), FALSE);
        SetDlgItemInt(dialog, 707, GetGValue(*colour), FALSE);
        SetDlgItemInt(dialog, 708, GetBValue(*colour), FALSE);
    }
    const int button = colour ? IDOK : IDCANCEL;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

}  // namespace hometest
