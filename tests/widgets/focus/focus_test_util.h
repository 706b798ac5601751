/*
 * Builds the text of a stored to-do list, moves it to and from the local storage file, and plays
 * the user in an input box. Entry makes one item and StoreWith joins items into a whole file,
 * which WriteStore saves and ReadStore returns as raw bytes for exact comparison. The input box
 * helpers work on a live window through its edit control.
 */
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "markup/local_storage.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"
#include "ui/util/file_writer.h"
#include "ui/util/windows_version.h"
#include "ui/windows/input_box.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "widgets/focus/focus_space.h"
#include "widgets/focus/focus_todo_list.h"
#include "widgets/focus/task_block.h"

namespace focustest {

inline const std::string kHead = "Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\")";
inline const std::string kStickers = "HomeStickers(<unnamed_object>{a(<unnamed_object>{t(\"便签\")})})";

// The name goes in raw, so a caller must escape quotes and backslashes itself.
inline std::string Entry(int i, const std::string& name, const char* finished) {
    return std::to_string(i) + "Todo(<unnamed_object>{Name(\"" + name + "\"),bFinished(\"" + finished + "\")})";
}

inline std::string StoreWith(const std::vector<std::string>& entries) {
    std::string items;
    for (std::size_t i = 0; i < entries.size(); ++i) items += (i ? "," : "") + entries[i];
    // kHead leaves its brace open and the last one here closes it. No entries give an empty
    // OpenSpace object.
    return kHead + "," + kStickers + ",OpenSpace(<unnamed_object>{" + items + "})}";
}

inline void WriteStore(const std::string& utf8) { pv::WriteFileReplacing(LocalStorage::FilePath(), utf8); }

inline std::string ReadStore() {
    std::string bytes;
    pv::ReadFileBytes(LocalStorage::FilePath(), bytes);
    return bytes;
}

// Answers the next input box with `text` through its "确定".
inline void AnswerInputBox(const std::wstring& text) {
    HWND box = popuptest::WaitForWindow(L"Pavolet.editctl");
    if (!box) return;
    HWND edit = GetDlgItem(box, kEditControlId);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Confirming waits until the edit reads back the text. The buffer holds 299 characters, so a
    // longer text would never match.
    pvtest::WaitFor([&] {
        wchar_t now[300] = {};
        GetWindowTextW(edit, now, 300);
        return text == now;
    });
    RECT r{};
    GetClientRect(box, &r);
    pvtest::ClickClient(box, r.right - 70, r.bottom - 28);
}

// The text the last input box offered.
inline std::wstring OfferedText(HWND box) {
    wchar_t now[300] = {};
    GetWindowTextW(GetDlgItem(box, kEditControlId), now, 300);
    return now;
}

}  // namespace focustest
