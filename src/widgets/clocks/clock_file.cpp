/*
 * Moves the clock records between gClocks and their file. LoadClock reads one slot and brings its
 * values into range, while FormatClocksText turns the whole table into text for SaveClocks.
 * Because a save replaces the entire file, slots not yet read must be loaded before it, and
 * fileRead keeps track of them.
 */
#include "widgets/clocks/clock_file.h"

#include <algorithm>

#include "markup/kxs_escape.h"
#include "ui/util/data_paths.h"
#include "widgets/slots/slot_file.h"

namespace {

constexpr wchar_t kFileName[] = L"\\Pavolet_Clocks.kxs";
constexpr char kFileNameA[] = "\\Pavolet_Clocks.kxs";

// The launch text and the family name are written between quotes, so a quote inside either has to
// be escaped.
constexpr unsigned kLaunchEscapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote;
constexpr unsigned kLaunchUnescapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kFamilyEscapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote;
constexpr unsigned kFamilyUnescapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash;

std::wstring Decimal(long long value) { return std::to_wstring(value); }

}  // namespace

std::wstring ClocksFilePath() { return std::wstring(gDataPaths.componentsDir) + kFileName; }

std::string ClocksFilePathA() { return std::string(gDataPaths.componentsDirA) + kFileNameA; }

bool ClocksFileExists() { return pv::WidgetFileExists(ClocksFilePath()); }

int LoadClock(int slot) {
    if (!pv::IsWidgetSlot(slot)) return pv::kSlotFree;
    ClockRecord& c = gClocks[slot];
    const std::string path = ClocksFilePathA();
    // Set before the file is looked for, so a missing file also counts as read.
    c.fileRead = 1;
    if (!ClocksFileExists()) return pv::kSlotFileMissing;

    pv::SlotReader doc(ClocksFilePath(), path, slot);
    int enable = 0;
    doc.Int("enable", enable);
    // Enable goes into a local first, so a free slot returns with the other fields untouched.
    if (enable != 1) return pv::kSlotFree;
    c.enable = 1;
    doc.Int("x", c.x);
    doc.Int("y", c.y);
    doc.Int("cy", c.cy);
    doc.Int("theme", c.theme);
    doc.Int("alpha", c.alpha);
    int coltxt = static_cast<int>(c.coltxt);
    doc.Int("coltxt", coltxt);
    // Only the three colour bytes are kept; a stored -1 becomes 0xFFFFFF.
    c.coltxt = static_cast<std::uint32_t>(coltxt) & 0xFFFFFF;
    if (c.coltxt == 0) c.coltxt = 0xFFFFFF;
    // Bounds a size from the file before it reaches the window: a cy of 5 becomes 15 and 5000
    // becomes 1000.
    c.cy = std::clamp(c.cy, kClockMinimumSize, kClockMaximumSize);
    c.alpha = std::clamp(c.alpha, kClockMinimumAlpha, 255);
    c.FontFamily = pv::UnescapeKxsText(doc.Text("FontFamily"), kFamilyUnescapes);
    c.launch = pv::UnescapeKxsText(doc.Text("launch"), kLaunchUnescapes);
    return pv::kSlotInUse;
}

void ReadUnreadClocks() { pv::ReadUnreadSlots(gClocks, LoadClock); }

std::wstring FormatClocksText() {
    std::wstring out;
    for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) {
        const ClockRecord& c = gClocks[slot];
        const std::wstring fields =
            L"x(" + Decimal(c.x) + L"),y(" + Decimal(c.y) + L"),cy(" + Decimal(c.cy) + L"),launch(\"" +
            pv::EscapeKxsText(c.launch, kLaunchEscapes) + L"\"),theme(" + Decimal(c.theme) + L"),alpha(" +
            Decimal(c.alpha) + L"),coltxt(" + Decimal(c.coltxt) + L"),FontFamily(\"" +
            pv::EscapeKxsText(c.FontFamily, kFamilyEscapes) + L"\"),enable(" + Decimal(c.enable) + L")";
        out += pv::SlotSection(slot, fields);
    }
    return out;
}

bool SaveClocks() {
    // Without this, a slot not read so far would be written with its defaults and its stored clock
    // lost.
    ReadUnreadClocks();
    return pv::WriteSlotFile(ClocksFilePath(), FormatClocksText());
}
