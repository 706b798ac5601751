// The calendars' and clocks' files over any bytes: every slot is read as at
// start-up, values must end in the ranges the readers promise, and a save of what
// was read must read back to the same records (the next start finds what this one
// had). The first byte picks the file; a damaged file's aside copy is removed.

#include <cstdio>

#include "fuzz_input.h"
#include "widgets/calendars/calendar_file.h"
#include "widgets/clocks/clock_file.h"
#include "widgets/slots/slot_file.h"

namespace {

// Loads a calendar or clock file into its global table, checks the ranges, saves the table, reads
// the file back and compares the two readings slot by slot. CheckCalendars and CheckClocks follow
// the same order, and the table must be reset before each reading so that the second one comes
// from the saved file. A mismatch ends here, with the slot, the field and any texts printed before
// the trap; characters outside printable ASCII appear as hexadecimal code units.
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
        // Both limits are allowed values, and the colour must fit in 24 bits.
        if (c.cx < kCalendarMinimumSide || c.cx > kCalendarMaximumSide || c.cy < kCalendarMinimumSide ||
            c.cy > kCalendarMaximumSide || c.alpha < kCalendarMinimumAlpha || c.alpha > 255 || c.coltxt > 0xFFFFFF)
            __builtin_trap();
    }
    // This has to be a copy: the reset and second reading below overwrite gCalendars, and a
    // reference would compare the table with itself.
    const std::vector<CalendarRecord> read = gCalendars;
    // A save that reports failure leaves nothing to compare, so it isn't counted as an error.
    if (!SaveCalendars()) return;
    ResetCalendarTable();
    ReadUnreadCalendars();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const CalendarRecord &a = read[slot], &b = gCalendars[slot];
        if (a.enable != b.enable) Differs(slot, "enable");
        // For a disabled slot only the flag has to survive the save; its other fields may differ.
        if (!a.enable) continue;
        if (a.x != b.x || a.y != b.y || a.cx != b.cx || a.cy != b.cy) Differs(slot, "place");
        if (a.theme != b.theme || a.alpha != b.alpha || a.coltxt != b.coltxt) Differs(slot, "look");
        if (!fuzz::SameReadBack(a.launch, b.launch)) Differs(slot, "launch", a.launch, b.launch);
    }
}

// Clocks have a single size, cy, so there is no width to check, and they add a font name to the
// texts compared.
void CheckClocks() {
    ResetClockTable();
    ReadUnreadClocks();
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const ClockRecord& c = gClocks[slot];
        if (c.cy < kClockMinimumSize || c.cy > kClockMaximumSize || c.alpha < kClockMinimumAlpha || c.alpha > 255 ||
            c.coltxt > 0xFFFFFF)
            __builtin_trap();
    }
    // Copied for the same reason as the calendars: the second reading reuses gClocks.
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
        // Texts are compared through fuzz::SameReadBack, while the numbers above must match
        // exactly.
        if (!fuzz::SameReadBack(a.FontFamily, b.FontFamily)) Differs(slot, "FontFamily", a.FontFamily, b.FontFamily);
        if (!fuzz::SameReadBack(a.launch, b.launch)) Differs(slot, "launch", a.launch, b.launch);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no first byte to pick a file with.
    if (size == 0) return 0;
    fuzz::ComponentsFolder();
    // Only bit 0 counts: a first byte of 3 picks the clocks and 2 the calendars. The bytes after
    // it become the file.
    const bool clocks = data[0] & 1;
    const std::filesystem::path file(clocks ? ClocksFilePath() : CalendarsFilePath());
    fuzz::WriteWholeFile(file, fuzz::AsText(data + 1, size - 1));
    if (clocks)
        CheckClocks();
    else
        CheckCalendars();
    fuzz::RemoveKeptAside();
    return 0;
}
