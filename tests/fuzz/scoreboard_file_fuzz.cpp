// The scoreboard's file text over any bytes: read as an unforced and as a forced load,
// and a saved text of what the forced load read must read back whole to the same rows,
// top and z-order.

#include <cstdio>

#include "fuzz_input.h"
#include "mcwidgets/scoreboard/scoreboard_file.h"

namespace {

void PrintRows(const char* what, const std::vector<BoardRowRecord>& rows) {
    std::fprintf(stderr, "%s: %zu rows\n", what, rows.size());
    for (const BoardRowRecord& row : rows) {
        std::fprintf(stderr, "%d ", row.kind);
        for (wchar_t c : row.text) std::fprintf(stderr, c >= 32 && c < 127 ? "%lc" : "\\u%04x", c);
        std::fprintf(stderr, "\n");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::AsText(data, size));
    ScoreBoardSettings unforced;
    const ScoreBoardRead first = ReadScoreBoardText(bytes, false, unforced);
    ScoreBoardSettings settings;
    const ScoreBoardRead read = ReadScoreBoardText(bytes, true, settings);
    if (!read.shown || first.rows.size() > read.rows.size()) __builtin_trap();

    ScoreBoardSettings again;
    const ScoreBoardRead reread = ReadScoreBoardText(FormatScoreBoardText(settings, read.rows), true, again);
    if (!reread.complete || reread.rows != read.rows || again.y != settings.y || again.zindex != settings.zindex) {
        std::fprintf(stderr, "\nthe saved text reads back otherwise (complete %d, y %d/%d, zindex %d/%d)\n",
                     reread.complete, settings.y, again.y, settings.zindex, again.zindex);
        PrintRows("read", read.rows);
        PrintRows("read back", reread.rows);
        __builtin_trap();
    }
    return 0;
}
