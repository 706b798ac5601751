// The calendars' and clocks' files over any bytes: every slot is read as at
// start-up, values must end in the ranges the readers promise, and a save of what
// was read must read back to the same records (the next start finds what this one
// had). The first byte picks the file; a damaged file's aside copy is removed.

#include <cstdio>
#include <cstring>

#include "fuzz_input.h"
#include "ui/util/data_paths.h"
#include "widgets/calendars/calendar_file.h"
#include "widgets/clocks/clock_file.h"
#include "widgets/slots/slot_file.h"

namespace {

void RemoveKeptAside() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchFolder() / "Components", ec))
        if (entry.path().filename().string().find(".bad-") != std::string::npos)
            std::filesystem::remove(entry.path(), ec);
}

// On Windows the reader opens the file in text mode and CR LF reads as a line feed; this
// native build reads the CRs too, and the writer adds one before each line feed. Line
// ends inside a value are therefore compared without the CRs before them.
std::wstring LineFeedsBare(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            while (!out.empty() && out.back() == L'\r') out.pop_back();
        out += c;
    }
    return out;
}

bool SameText(const std::wstring& a, const std::wstring& b) { return LineFeedsBare(a) == LineFeedsBare(b); }

[[noreturn]] void Differs(int slot, const char* field, const std::wstring& read = {},
                          const std::wstring& reread = {}) {
    std::fprintf(stderr, "\nslot %d: %s differs after a save\n", slot, field);
    for (const std::wstring* text : {&read, &reread}) {
        for (wchar_t c : *text) std::fprintf(stderr, c >= 32 && c < 127 ? "%lc" : "\\u%04x", c);
        std::fprintf(stderr, "\n");
    }
    __builtin_trap();
}

void CheckCalendars() {
    ResetCalendarTable();
    ReadUnreadCalendars();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const CalendarRecord& c = gCalendars[slot];
        if (c.cx < kCalendarMinimumSide || c.cx > kCalendarMaximumSide || c.cy < kCalendarMinimumSide ||
            c.cy > kCalendarMaximumSide || c.alpha < kCalendarMinimumAlpha || c.alpha > 255 || c.coltxt > 0xFFFFFF)
            __builtin_trap();
    }
    const std::vector<CalendarRecord> read = gCalendars;
    if (!SaveCalendars()) return;
    ResetCalendarTable();
    ReadUnreadCalendars();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const CalendarRecord &a = read[slot], &b = gCalendars[slot];
        if (a.enable != b.enable) Differs(slot, "enable");
        if (!a.enable) continue;
        if (a.x != b.x || a.y != b.y || a.cx != b.cx || a.cy != b.cy) Differs(slot, "place");
        if (a.theme != b.theme || a.alpha != b.alpha || a.coltxt != b.coltxt) Differs(slot, "look");
        if (!SameText(a.launch, b.launch)) Differs(slot, "launch", a.launch, b.launch);
    }
}

void CheckClocks() {
    ResetClockTable();
    ReadUnreadClocks();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const ClockRecord& c = gClocks[slot];
        if (c.cy < kClockMinimumSize || c.cy > kClockMaximumSize || c.alpha < kClockMinimumAlpha || c.alpha > 255 ||
            c.coltxt > 0xFFFFFF)
            __builtin_trap();
    }
    const std::vector<ClockRecord> read = gClocks;
    if (!SaveClocks()) return;
    ResetClockTable();
    ReadUnreadClocks();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const ClockRecord &a = read[slot], &b = gClocks[slot];
        if (a.enable != b.enable) Differs(slot, "enable");
        if (!a.enable) continue;
        if (a.x != b.x || a.y != b.y || a.cy != b.cy) Differs(slot, "place");
        if (a.theme != b.theme || a.alpha != b.alpha || a.coltxt != b.coltxt) Differs(slot, "look");
        if (!SameText(a.FontFamily, b.FontFamily)) Differs(slot, "FontFamily", a.FontFamily, b.FontFamily);
        if (!SameText(a.launch, b.launch)) Differs(slot, "launch", a.launch, b.launch);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool laidOut = [] {
        std::filesystem::path folder = fuzz::ScratchFolder() / "Components";
        std::filesystem::create_directories(folder);
        std::wcsncpy(gDataPaths.componentsDir, folder.wstring().c_str(), 259);
        std::strncpy(gDataPaths.componentsDirA, folder.string().c_str(), 259);
        return true;
    }();
    (void)laidOut;
    const bool clocks = data[0] & 1;
    const std::filesystem::path file(clocks ? ClocksFilePath() : CalendarsFilePath());
    fuzz::WriteWholeFile(file, fuzz::AsText(data + 1, size - 1));
    if (clocks)
        CheckClocks();
    else
        CheckCalendars();
    RemoveKeptAside();
    return 0;
}
