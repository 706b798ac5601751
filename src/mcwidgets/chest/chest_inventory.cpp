/*
 * Holds the slot texts in memory and moves them between two files. The main file is written whole,
 * while the named-chests file is handled as byte lines so that one chest's line can be replaced
 * alone. With a named chest open, gChestInventory mixes that chest's rows 1-27 with the main
 * file's slots 28-63, and gSavedMainInventory keeps the main chest's own rows so that SaveChest
 * can split the two again. The order is LoadNamedChest, SaveChest, LeaveNamedChest: leaving first
 * would put the main rows back over changes not yet saved.
 */
#include "mcwidgets/chest/chest_inventory.h"

#include <cwctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "markup/kxs_document.h"
#include "markup/kxs_text.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "ui/util/text_util.h"
#include "widgets/slots/widget_notice.h"

ChestInventory gChestInventory;
ChestInventory gSavedMainInventory;
int gNamedChestOpen = 0;
std::wstring gNamedChestName;

namespace {

// The byte form of kChestFileName for KxsFileDocument; the existence check and the write use the
// wide form, so both must name the same file.
constexpr char kChestFileNameA[] = "\\Pavolet_MC_Chest.kxs";
constexpr wchar_t kEmptySlot[] = L"NULL";

// Does not throw: a query that fails counts as a missing file.
bool FileExists(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::wstring Key(int slot) { return L"d" + std::to_wstring(slot); }

void TellSaveFailed() { ShowWidgetNotice(200, 200, kWidgetSaveFailedText); }

// The named-chests file as byte lines without their line ends, so that the lines of other
// chests are written back exactly as they were; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadNamedChestLines() {
    std::string bytes;
    if (!pv::ReadFileBytes(NamedChestsFilePath(), bytes)) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A last line without a line end is still taken, and a final '\n' adds no empty line:
    // "a\r\n\r\nb" gives "a", "" and "b".
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // WriteNamedChestLines adds "\r\n" to every line, so a '\r' left here would double with
        // each save.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool WriteNamedChestLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    if (pv::WriteFileReplacing(NamedChestsFilePath(), bytes)) return true;
    TellSaveFailed();
    return false;
}

// The index of the chest's line: the one that begins with NAME.NAME{.
std::optional<std::size_t> FindNamedChestLine(const std::vector<std::string>& lines, const std::wstring& name) {
    // The brace after the doubled name makes the match cover the whole name: "a" looks for "a.a{"
    // and so passes over "ab.ab{". The first match wins.
    const std::string start = pv::EncodeUtf8(name + L"." + name + L"{");
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, start.size(), start) == 0) return i;
    return std::nullopt;
}

// Puts the chest's line in place of its old one, or first followed by an empty line.
bool StoreNamedChestLine(const std::wstring& name, const std::wstring& line) {
    std::vector<std::string> lines;
    // A missing file starts an empty list, but one that exists and cannot be read stops the store,
    // as writing then would drop the other chests' lines.
    if (FileExists(NamedChestsFilePath())) {
        auto read = ReadNamedChestLines();
        if (!read) {
            TellSaveFailed();
            return false;
        }
        lines = std::move(*read);
    }
    const std::string bytes = pv::EncodeUtf8(line);
    if (auto at = FindNamedChestLine(lines, name)) {
        lines[*at] = bytes;
    } else if (lines.empty()) {
        lines.push_back(bytes);
    } else {
        // Storing "a" before an existing "b" gives the lines a, empty, b.
        lines.insert(lines.begin(), {bytes, std::string()});
    }
    return WriteNamedChestLines(lines);
}

// Chest rows 1 to 27 of the named chest, decoded; empty texts when it has no line.
std::vector<std::wstring> ReadNamedChestRows(const std::wstring& name) {
    // Zero-based, slot 1 at index 0; LoadNamedChest puts entry 0 in front, which restores the slot
    // numbers.
    std::vector<std::wstring> rows(kChestRowsEnd);
    auto lines = ReadNamedChestLines();
    if (!lines) return rows;
    auto at = FindNamedChestLine(*lines, name);
    if (!at) return rows;
    const std::wstring line = pv::Utf8ToWide((*lines)[*at]);
    KxsStringDocument doc(line.c_str());
    const std::wstring object = name + L"." + name;
    for (int slot = 1; slot <= kChestRowsEnd; ++slot) {
        // Fresh for each slot, so a key that is not found cannot pass on the text of the slot
        // before.
        std::wstring value;
        doc.Get<std::wstring>(Key(slot), value, object);
        rows[slot - 1] = DecodeChestText(value);
    }
    return rows;
}

ChestInventory EmptyInventory() {
    ChestInventory inventory;
    inventory.slots.assign(kChestEntryCount, kEmptySlot);
    return inventory;
}

}  // namespace

std::wstring ChestFilePath() { return std::wstring(gDataPaths.componentsDir) + kChestFileName; }

std::wstring NamedChestsFilePath() { return std::wstring(gDataPaths.componentsDir) + kNamedChestsFileName; }

// Encoding twice changes nothing, which Save relies on as it encodes in place: "C:\My Docs" in
// quotes becomes C:\My%20Docs and stays so.
std::wstring EncodeChestText(std::wstring text) {
    ReplaceAll(text, L" ", L"%20");
    ReplaceAll(text, L"\"", L"");
    return text;
}

std::wstring DecodeChestText(std::wstring text) {
    ReplaceAll(text, L"%20", L" ");
    ReplaceAll(text, L"%a1", L"(");
    ReplaceAll(text, L"%a2", L")");
    return text;
}

bool IsEmptyChestSlot(const std::wstring& text) { return text.empty() || text == kEmptySlot; }

void ChestInventory::Load() {
    // Cleared before anything else, so a caller that wants named-chest mode must set the flag
    // after Load, as LoadNamedChest does.
    gNamedChestOpen = 0;
    slots.clear();
    const std::wstring path = ChestFilePath();
    if (!FileExists(path)) {
        slots.assign(kChestEntryCount, kEmptySlot);
        return;
    }
    const std::string pathA = std::string(gDataPaths.componentsDirA) + kChestFileNameA;
    KxsFileDocument doc(pathA.c_str());
    doc.section = "Inventory";
    if (!doc.Parse()) {
        // Whatever could not be read must not be written over unseen.
        if (auto notice = pv::KeepUnreadableFileAside(path)) ShowWidgetNotice(200, 200, notice->c_str());
    }
    // Fills entry 0, so that slot numbers serve as indexes and the list reaches the size Save asks
    // for.
    slots.push_back(L" ");
    for (int slot = 1; slot <= kChestLastSlot; ++slot) {
        std::string key = "d";
        key += std::to_string(slot);
        // The returned array belongs to this loop, which frees it; null is taken as an empty text.
        wchar_t* text = GetKxsText(doc, key);
        slots.push_back(DecodeChestText(text ? text : L""));
        delete[] text;
    }
}

// Texts go in as they are, so Save encodes them first; a double quote inside one would end its
// value early. Slots past the end of the list are written as empty texts, which keeps the number
// of entries fixed.
std::wstring FormatChestText(const ChestInventory& inventory) {
    std::wstring out = L"##Inventory\nObject{";
    for (int slot = 1; slot <= kChestLastSlot; ++slot) {
        if (slot > 1) out += L",";
        const std::wstring& text = slot < static_cast<int>(inventory.slots.size()) ? inventory.slots[slot] : L"";
        out += Key(slot) + L"(\"" + text + L"\")";
    }
    out += L"}\n###";
    return out;
}

bool ChestInventory::Save() {
    // A record that was never loaded would wipe the file.
    if (slots.size() != kChestEntryCount) return false;
    // Done in place before the write, so the texts keep the encoded form even when the write
    // fails.
    for (int slot = 1; slot <= kChestLastSlot; ++slot) slots[slot] = EncodeChestText(slots[slot]);
    if (pv::WriteFileReplacing(ChestFilePath(), pv::EncodeCp936Crlf(FormatChestText(*this)))) return true;
    TellSaveFailed();
    return false;
}

// The narrow character set also protects the line format: a name cannot hold the '.', '{', quote
// or line end that FindNamedChestLine and the line split depend on. Case counts, so "Base" and
// "base" are two chests.
bool IsValidChestName(const std::wstring& name) {
    if (name.empty() || name.size() > kChestNameMaxLength) return false;
    for (wchar_t c : name) {
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                           c == L'_' || c == L'-';
        if (!plain) return false;
    }
    return true;
}

// Expects slot numbers as indexes, so entry 0 is skipped. An empty list gives 27 empty texts,
// which is how EnsureNamedChest makes a new chest. Encodes copies, so unlike Save it leaves the
// caller's texts alone.
std::wstring NamedChestLine(const std::wstring& name, const std::vector<std::wstring>& slots) {
    std::wstring line = name + L"." + name + L"{";
    for (int slot = 1; slot <= kChestRowsEnd; ++slot) {
        if (slot > 1) line += L",";
        const std::wstring text = slot < static_cast<int>(slots.size()) ? slots[slot] : L"";
        line += Key(slot) + L"(\"" + EncodeChestText(text) + L"\")";
    }
    line += L"}";
    return line;
}

bool SaveChest() {
    if (!gNamedChestOpen) return gChestInventory.Save();
    if (gChestInventory.slots.size() != kChestEntryCount) return false;
    // A failure here does not stop the main file's save below; the result is true only when both
    // worked.
    const bool namedSaved = StoreNamedChestLine(gNamedChestName, NamedChestLine(gNamedChestName, gChestInventory.slots));
    // The inventory and hotbar rows always belong to the main chest.
    if (gSavedMainInventory.slots.size() != kChestEntryCount) gSavedMainInventory.slots.assign(kChestEntryCount, kEmptySlot);
    // Copies slots 28 to 63 and leaves 1 to 27, which still hold the main chest's own rows.
    for (int slot = kChestRowsEnd + 1; slot <= kChestLastSlot; ++slot)
        gSavedMainInventory.slots[slot] = gChestInventory.slots[slot];
    const bool mainSaved = gSavedMainInventory.Save();
    return namedSaved && mainSaved;
}

bool EnsureNamedChest(const wchar_t* name) {
    if (!name || !IsValidChestName(name)) return false;
    if (FileExists(NamedChestsFilePath())) {
        auto lines = ReadNamedChestLines();
        if (lines && FindNamedChestLine(*lines, name)) return true;
    }
    // Also reached when the file exists but cannot be read; StoreNamedChestLine then tells the
    // user and writes nothing. The false below therefore does not prove that a line was added.
    StoreNamedChestLine(name, NamedChestLine(name, {}));
    return false;
}

bool LoadNamedChest(const wchar_t* name) {
    if (!name || !IsValidChestName(name)) return false;
    if (!FileExists(ChestFilePath())) {
        ChestInventory fresh = EmptyInventory();
        fresh.Save();
    }
    // Must run before the flag is set, because Load clears it.
    gSavedMainInventory.Load();
    gNamedChestName = name;
    gNamedChestOpen = 1;
    EnsureNamedChest(name);
    const std::vector<std::wstring> rows = ReadNamedChestRows(gNamedChestName);
    // One filler, 27 chest rows and the 36 slots from 28 to 63 make the 64 entries that SaveChest
    // checks for.
    gChestInventory.slots.assign(1, L" ");
    gChestInventory.slots.insert(gChestInventory.slots.end(), rows.begin(), rows.end());
    for (int slot = kChestRowsEnd + 1; slot <= kChestLastSlot; ++slot)
        gChestInventory.slots.push_back(gSavedMainInventory.slots[slot]);
    return true;
}

void LeaveNamedChest() {
    if (!gNamedChestOpen) return;
    // Cleared before the size check, so the mode ends even when there are no complete rows to put
    // back.
    gNamedChestOpen = 0;
    if (gChestInventory.slots.size() != kChestEntryCount || gSavedMainInventory.slots.size() != kChestEntryCount)
        return;
    // Slots 28 to 63 are shared by the chests and keep what the user did to them.
    for (int slot = 1; slot <= kChestRowsEnd; ++slot) gChestInventory.slots[slot] = gSavedMainInventory.slots[slot];
}
