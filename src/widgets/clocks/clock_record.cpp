/*
 * Holds the clock table and the colour dialog state shared by the clocks, and formats the time
 * that the renderer draws.
 */
#include "widgets/clocks/clock_record.h"

#include <cwchar>

#include "ui/drawing/palette.h"
#include "widgets/slots/slot_file.h"

std::vector<ClockRecord> gClocks(pv::kWidgetTableSize);
std::uint32_t gClockDialogColour = 0;
std::array<std::uint32_t, 16> gClockCustomColours{};

ClockRecord::ClockRecord() : coltxt(pv::PaletteText()) {}

void ResetClockTable() { gClocks.assign(pv::kWidgetTableSize, ClockRecord{}); }

std::wstring ClockTimeText(const std::wstring& family, int hour, int minute) {
    wchar_t text[32];
    // The match is case-sensitive: "Segoe UI Black" gives "09 : 05", "Segoe UI" gives "09:05".
    const bool black = family.find(L"Black") != std::wstring::npos;
    std::swprintf(text, 32, black ? L"%02d : %02d\t" : L"%02d:%02d\t", hour, minute);
    return text;
}
