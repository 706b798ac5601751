#pragma once

#include <filesystem>
#include <string>

#include "ui/util/file_writer.h"
#include "ui/util/data_paths.h"
#include "ui/drawing/palette.h"
#include "support/data_folder.h"
#include "widgets/calendars/calendar_file.h"
#include "widgets/calendars/calendar_record.h"

namespace caltest {

// A fresh data folder with its Components folder and an unread table of defaults.
inline void UseCalendarFolder(const std::wstring& name) {
    pvtest::UseTemporaryDataFolder(L"calendars-" + name);
    std::filesystem::create_directories(gDataPaths.componentsDir);
    ResetCalendarTable();
}

inline void WriteCalendarFile(const std::wstring& text) {
    pv::WriteFileReplacing(CalendarsFilePath(), pv::EncodeCp936Crlf(text));
}

inline std::string ReadCalendarFile() {
    std::string bytes;
    pv::ReadFileBytes(CalendarsFilePath(), bytes);
    return bytes;
}

// A section exactly as the writer emits it.
inline std::wstring Section(int slot, int x, int y, int cx, int cy, const std::wstring& launch, int theme, int alpha,
                            unsigned coltxt, int enable) {
    auto d = [](long long v) { return std::to_wstring(v); };
    return L"##" + d(slot) + L"\nObject{x(" + d(x) + L"),y(" + d(y) + L"),cx(" + d(cx) + L"),cy(" + d(cy) +
           L"),launch(" + launch + L"),theme(" + d(theme) + L"),alpha(" + d(alpha) + L"),coltxt(" + d(coltxt) +
           L"),enable(" + d(enable) + L")}\n###\n";
}

// A free slot of defaults as the writer emits it.
inline std::wstring FreeSection(int slot) {
    return Section(slot, 100, 100, 380, 140, L"NULL", 0, 255, pv::PaletteText(), 0);
}

// The whole file with the given sections in place of free ones.
inline std::wstring FileWith(const std::vector<std::pair<int, std::wstring>>& used) {
    std::wstring text;
    for (int slot = 1; slot <= 31; ++slot) {
        std::wstring section = FreeSection(slot);
        for (const auto& [s, t] : used)
            if (s == slot) section = t;
        text += section;
    }
    return text;
}

}  // namespace caltest
