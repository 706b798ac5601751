/*
 * Gives a test its own data folder and builds clock files as text, so that the whole file the
 * widget writes can be compared byte for byte. A file is 31 sections in slot order; a test names
 * just the used slots and the rest are filled in as free.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "ui/drawing/palette.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "widgets/clocks/clock_file.h"
#include "widgets/clocks/clock_record.h"

namespace clocktest {

inline void UseClockFolder(const std::wstring& name) {
    pvtest::UseTemporaryDataFolder(L"clocks-" + name);
    std::filesystem::create_directories(gDataPaths.componentsDir);
    // The clock table is global, so records from an earlier test in the same process would carry
    // over.
    ResetClockTable();
}

inline void WriteClockFile(const std::wstring& text) {
    pv::WriteFileReplacing(ClocksFilePath(), pv::EncodeCp936Crlf(text));
}

inline std::string ReadClockFile() {
    std::string bytes;
    pv::ReadFileBytes(ClocksFilePath(), bytes);
    return bytes;
}

// A section exactly as the writer emits it; launch and family already escaped.
inline std::wstring Section(int slot, int x, int y, int cy, const std::wstring& launch, int alpha, unsigned coltxt,
                            const std::wstring& family, int enable, int theme = 0) {
    auto d = [](long long v) { return std::to_wstring(v); };
    return L"##" + d(slot) + L"\nObject{x(" + d(x) + L"),y(" + d(y) + L"),cy(" + d(cy) + L"),launch(\"" + launch +
           L"\"),theme(" + d(theme) + L"),alpha(" + d(alpha) + L"),coltxt(" + d(coltxt) + L"),FontFamily(\"" +
           family + L"\"),enable(" + d(enable) + L")}\n###\n";
}

inline std::wstring FreeSection(int slot) {
    return Section(slot, 100, 100, 140, L"NULL", 255, pv::PaletteText(), L"Segoe%20UI%20Black", 0);
}

// For a slot listed twice the last entry wins, and a number outside 1 to 31 is dropped without a
// word.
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

}  // namespace clocktest
