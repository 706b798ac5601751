#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "mcwidgets/chest/chest_inventory.h"
#include "support/data_folder.h"
#include "ui/util/file_writer.h"

namespace chesttest {

// A fresh data folder with its Components folder; both chest records emptied and main mode.
inline void UseChestFolder(const std::wstring& name) {
    pvtest::UseTemporaryDataFolder(L"chest-" + name);
    std::filesystem::create_directories(gDataPaths.componentsDir);
    gChestInventory.slots.clear();
    gSavedMainInventory.slots.clear();
    gNamedChestOpen = 0;
    gNamedChestName.clear();
}

inline std::string ReadFile(const std::wstring& path) {
    std::string bytes;
    pv::ReadFileBytes(path, bytes);
    return bytes;
}

inline void WriteFile(const std::wstring& path, const std::string& bytes) { pv::WriteFileReplacing(path, bytes); }

// The main file's bytes for 63 slot values given as they are stored.
inline std::string MainFileWith(const std::wstring (&values)[64]) {
    std::wstring text = L"##Inventory\nObject{";
    for (int slot = 1; slot <= 63; ++slot) {
        if (slot > 1) text += L",";
        text += L"d" + std::to_wstring(slot) + L"(\"" + values[slot] + L"\")";
    }
    text += L"}\n###";
    return pv::EncodeCp936Crlf(text);
}

// The main file with every slot "NULL" but the given ones.
inline std::string MainFile(std::initializer_list<std::pair<int, std::wstring>> used = {}) {
    std::wstring values[64];
    for (auto& v : values) v = L"NULL";
    for (const auto& [slot, text] : used) values[slot] = text;
    return MainFileWith(values);
}

// A named chest's line as written, with the given stored values.
inline std::wstring NamedLine(const std::wstring& name, std::initializer_list<std::pair<int, std::wstring>> used = {}) {
    std::wstring line = name + L"." + name + L"{";
    for (int slot = 1; slot <= 27; ++slot) {
        std::wstring value;
        for (const auto& [s, text] : used)
            if (s == slot) value = text;
        if (slot > 1) line += L",";
        line += L"d" + std::to_wstring(slot) + L"(\"" + value + L"\")";
    }
    return line + L"}";
}

inline std::string Utf8(const std::wstring& text) { return pv::EncodeUtf8(text); }

// A plain window of the main window's class and title, for windows that are made only
// while the main window runs.
inline HWND MakeStandInMainWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PAVOLET";
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_NOACTIVATE, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace chesttest
