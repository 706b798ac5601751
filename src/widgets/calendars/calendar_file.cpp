/*
 * Moves calendar records between gCalendars and a text file with one section per slot. Reading
 * goes slot by slot and marks each record in fileRead. Saving rewrites the slots together, so it
 * must first read those still unread, or their stored values would be replaced by what memory
 * holds. The launch text alone is escaped on the way out and unescaped on the way in.
 */
#include "widgets/calendars/calendar_file.h"

#include <algorithm>

#include "markup/kxs_escape.h"
#include "markup/kxs_grammar.h"
#include "ui/util/data_paths.h"
#include "widgets/slots/slot_file.h"

namespace {

constexpr wchar_t kFileName[] = L"\\Pavolet_Calendars.kxs";
constexpr char kFileNameA[] = "\\Pavolet_Calendars.kxs";

// The launch is stored bare: every character the value parser would take as a quote,
// a section mark or the value's end is escaped.
constexpr unsigned kLaunchEscapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote;
constexpr unsigned kLaunchUnescapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;

std::wstring Decimal(long long value) { return std::to_wstring(value); }

// Bare, unless the bare value would read back as another text: the value parser skips a
// leading line break or tab, and takes a run of digits for a number. Those are quoted.
std::wstring LaunchValue(const std::wstring& launch) {
    // The two tests below look at the text before escaping. 123 and -.5 come out in quotes, a.exe
    // stays bare, and an empty launch gives empty parentheses.
    const std::wstring escaped = pv::EscapeKxsText(launch, kLaunchEscapes);
    const bool leadingSpace = !launch.empty() && kxs::parser::IsKxsSpace(launch.front());
    const bool numeric = !launch.empty() && launch.find_first_not_of(L"0123456789-.") == std::wstring::npos;
    return leadingSpace || numeric ? L"\"" + escaped + L"\"" : escaped;
}

}  // namespace

std::wstring CalendarsFilePath() { return std::wstring(gDataPaths.componentsDir) + kFileName; }

std::string CalendarsFilePathA() { return std::string(gDataPaths.componentsDirA) + kFileNameA; }

bool CalendarsFileExists() { return pv::WidgetFileExists(CalendarsFilePath()); }

int LoadCalendar(int slot) {
    if (!pv::IsWidgetSlot(slot)) return pv::kSlotFree;
    CalendarRecord& c = gCalendars[slot];
    const std::string path = CalendarsFilePathA();
    // Set before the file is looked for, so a missing file or a free slot counts as read too.
    c.fileRead = 1;
    if (!CalendarsFileExists()) return pv::kSlotFileMissing;

    pv::SlotReader doc(CalendarsFilePath(), path, slot);
    int enable = 0;
    doc.Int("enable", enable);
    if (enable != 1) return pv::kSlotFree;
    c.enable = 1;
    doc.Int("x", c.x);
    doc.Int("y", c.y);
    doc.Int("cx", c.cx);
    doc.Int("cy", c.cy);
    doc.Int("theme", c.theme);
    doc.Int("alpha", c.alpha);
    int coltxt = static_cast<int>(c.coltxt);
    doc.Int("coltxt", coltxt);
    // The reader fills an int, so the colour goes through one and is then cut to 24 bits: -1
    // becomes 0xFFFFFF.
    c.coltxt = static_cast<std::uint32_t>(coltxt) & 0xFFFFFF;
    c.cx = std::clamp(c.cx, kCalendarMinimumSide, kCalendarMaximumSide);
    c.cy = std::clamp(c.cy, kCalendarMinimumSide, kCalendarMaximumSide);
    c.alpha = std::clamp(c.alpha, kCalendarMinimumAlpha, 255);
    c.launch = pv::UnescapeKxsText(doc.Text("launch"), kLaunchUnescapes);
    return pv::kSlotInUse;
}

void ReadUnreadCalendars() { pv::ReadUnreadSlots(gCalendars, LoadCalendar); }

std::wstring FormatCalendarsText() {
    std::wstring out;
    // Free slots are not skipped; their enable value is what tells LoadCalendar that they are
    // free.
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const CalendarRecord& c = gCalendars[slot];
        const std::wstring fields = L"x(" + Decimal(c.x) + L"),y(" + Decimal(c.y) + L"),cx(" + Decimal(c.cx) +
                                    L"),cy(" + Decimal(c.cy) + L"),launch(" +
                                    LaunchValue(c.launch) + L"),theme(" + Decimal(c.theme) +
                                    L"),alpha(" + Decimal(c.alpha) + L"),coltxt(" + Decimal(c.coltxt) +
                                    L"),enable(" + Decimal(c.enable) + L")";
        out += pv::SlotSection(slot, fields);
    }
    return out;
}

bool SaveCalendars() {
    ReadUnreadCalendars();
    return pv::WriteSlotFile(CalendarsFilePath(), FormatCalendarsText());
}
