// The desktop hotbar's two files over any bytes: the settings read as at start-up, with
// every value that was read coming back after a save, and the presets read, saved and
// read again to the same rows (a second save then writes the same bytes). Bit 0 of the
// first byte picks the file; a damaged file's aside copy is removed.

#include <cstdio>

#include "fuzz_input.h"
#include "mcwidgets/hotbar/hotbar_files.h"
#include "ui/util/codepage.h"
#include "ui/util/file_writer.h"

namespace {

void PrintText(const std::wstring& text) {
    for (wchar_t c : text) std::fprintf(stderr, c >= 32 && c < 127 ? "%lc" : "\\u%04x", c);
    std::fprintf(stderr, "\n");
}

void CheckSettings() {
    HotbarSettings read;
    if (!ReadHotbarSettings(read)) return;
    if (!IsStorableHotbarFontName(read.xpFnt)) __builtin_trap();
    if (!pv::WriteFileReplacing(HotbarFilePath(), pv::EncodeCp936Crlf(FormatHotbarSettingsText(read)))) return;
    HotbarSettings again;
    again.xpFnt = L"(none)";
    if (!ReadHotbarSettings(again)) __builtin_trap();
    if (read.enable != again.enable || read.x != again.x || read.y != again.y || read.z != again.z ||
        read.tsz != again.tsz || read.Hp != again.Hp || read.custom != again.custom ||
        read.xpFntSz != again.xpFntSz || read.xpFnt != again.xpFnt || read.xpType != again.xpType) {
        std::fprintf(stderr, "\nsettings differ after a save; fonts:\n");
        PrintText(read.xpFnt);
        PrintText(again.xpFnt);
        __builtin_trap();
    }
}

void CheckPresets() {
    const HotbarPresets read = ReadHotbarPresets();
    if (read.size() != static_cast<std::size_t>(kHotbarPresetCount)) __builtin_trap();
    const std::string saved = FormatHotbarPresetsText(read);
    if (!pv::WriteFileReplacing(HotbarPresetsFilePath(), saved)) return;
    const HotbarPresets again = ReadHotbarPresets();
    if (again != read) {
        std::fprintf(stderr, "\npresets differ after a save\n");
        for (int n = 0; n < kHotbarPresetCount; ++n)
            for (std::size_t i = 0; i < std::max(read[n].size(), again[n].size()); ++i) {
                std::fprintf(stderr, "preset %d text %zu:\n", n, i + 1);
                PrintText(i < read[n].size() ? read[n][i] : L"(none)");
                PrintText(i < again[n].size() ? again[n][i] : L"(none)");
            }
        __builtin_trap();
    }
    if (FormatHotbarPresetsText(again) != saved) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::ComponentsFolder();
    const bool presets = data[0] & 1;
    fuzz::WriteWholeFile(std::filesystem::path(presets ? HotbarPresetsFilePath() : HotbarFilePath()),
                         fuzz::AsText(data + 1, size - 1));
    if (presets)
        CheckPresets();
    else
        CheckSettings();
    fuzz::RemoveScratchFiles("Components\\");
    return 0;
}
