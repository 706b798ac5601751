#include "widgets/notes/note_file.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>

#include "markup/kxs_document.h"
#include "markup/kxs_escape.h"
#include "markup/kxs_text.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "widgets/notes/note_notice.h"

namespace {

constexpr wchar_t kFileName[] = L"\\Pavolet_StickyNotes.kxs";
constexpr char kFileNameA[] = "\\Pavolet_StickyNotes.kxs";

// Section "1" also matches the header "10" when "1" is missing; its object is then
// stored as "0Object", so asking for "Object" by name keeps slot 10's data out of slot 1.
const std::string kObjectName = "Object";

constexpr unsigned kTextEscapes = pv::kKxsEscapeLineFeed | pv::kKxsEscapeQuote | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kHoverEscapes = pv::kKxsEscapeQuote | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kLaunchEscapes = pv::kKxsEscapeHash | pv::kKxsEscapeQuote | pv::kKxsEscapeBlank;
// Paths never hold a quote, but one would end the value early and garble the slots after it.
constexpr unsigned kPathEscapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote;

constexpr unsigned kTextUnescapes = pv::kKxsEscapeLineFeed | pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kHoverUnescapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kLaunchUnescapes = pv::kKxsEscapeHash | pv::kKxsEscapeParens | pv::kKxsEscapeBlank;
constexpr unsigned kPathUnescapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash;

std::wstring ReadText(KxsFileDocument& doc, const char* key) {
    wchar_t* text = GetKxsTextInObject(doc, key, kObjectName);
    std::wstring out = text ? text : L"";
    delete[] text;
    return out;
}

void ReadInt(KxsFileDocument& doc, const char* key, int& field) { doc.Get<int>(key, field, kObjectName); }

std::wstring Decimal(long long value) { return std::to_wstring(value); }

}  // namespace

std::wstring StickyNotesFilePath() { return std::wstring(gDataPaths.componentsDir) + kFileName; }

std::string StickyNotesFilePathA() { return std::string(gDataPaths.componentsDirA) + kFileNameA; }

bool StickyNotesFileExists() {
    std::error_code ec;
    return std::filesystem::exists(StickyNotesFilePath(), ec);
}

int LoadStickyNote(int slot) {
    if (!IsStickyNoteSlot(slot)) return kNoteSlotFree;
    StickyNoteRecord& note = gStickyNotes[slot];
    const std::string path = StickyNotesFilePathA();
    note.fileRead = 1;
    if (!StickyNotesFileExists()) return kNoteFileMissing;

    KxsFileDocument doc(path.c_str());
    doc.section = std::to_string(slot);
    int enable = 0;
    ReadInt(doc, "enable", enable);
    if (enable == 0) return kNoteSlotFree;
    note.enable = enable;
    ReadInt(doc, "x", note.x);
    ReadInt(doc, "y", note.y);
    ReadInt(doc, "cx", note.cx);
    ReadInt(doc, "cy", note.cy);
    ReadInt(doc, "theme", note.theme);
    ReadInt(doc, "alpha", note.alpha);
    int coltxt = static_cast<int>(note.coltxt);
    ReadInt(doc, "coltxt", coltxt);
    note.coltxt = static_cast<std::uint32_t>(coltxt);
    ReadInt(doc, "cardsid", note.cardsid);
    doc.Get<double>("iScale", note.iScale, kObjectName);
    // The text size grows with the scale; a hand-edited value must not make it absurd.
    if (!(note.iScale >= 0.0)) note.iScale = 0.0;
    note.iScale = std::min(note.iScale, kMaxNoteTextScale);
    note.alpha = std::clamp(note.alpha, 0, 255);

    note.txt = pv::UnescapeKxsText(ReadText(doc, "txt"), kTextUnescapes);
    note.hover = pv::UnescapeKxsText(ReadText(doc, "hover"), kHoverUnescapes);
    note.launch = pv::UnescapeKxsText(ReadText(doc, "launch"), kLaunchUnescapes);
    note.innerCards = pv::UnescapeKxsText(ReadText(doc, "innerCards"), kPathUnescapes);
    note.QuickLaunchCards = pv::UnescapeKxsText(ReadText(doc, "QuickLaunchCards"), kPathUnescapes);
    note.StatusDescription = pv::UnescapeKxsText(ReadText(doc, "StatusDescription"), kPathUnescapes);
    ParsePathPoints(note, doc);
    return kNoteSlotInUse;
}

void ReadUnreadStickyNotes() {
    for (int slot = kFirstStickyNoteSlot; slot <= kLastStickyNoteSlot; ++slot)
        if (!gStickyNotes[slot].fileRead) LoadStickyNote(slot);
}

std::wstring SerializePathPoints(const StickyNoteRecord& note) {
    if (note.PathPt.size() < 3) return L"NULL";
    std::wstring out;
    for (const NotePoint& p : note.PathPt) out += L"Pt{p(" + Decimal(p.x) + L"," + Decimal(p.y) + L")}";
    return out;
}

void ParsePathPoints(StickyNoteRecord& note, KxsFileDocument& doc) {
    const std::wstring text = ReadText(doc, "PathPt");
    if (text == L"NULL") return;
    note.PathPt.clear();
    KxsStringDocument points(text.c_str());
    points.Parse();
    for (const auto& [name, object] : points) {
        if (name != L"Pt") continue;
        for (const auto& member : object) {
            std::wstring value;
            if (member.first != L"p" || !TryGetEntry<wchar_t, std::wstring>(member, value)) continue;
            NotePoint p;
            if (std::swscanf(value.c_str(), L"%d,%d", &p.x, &p.y) != 2) continue;
            note.PathPt.push_back(p);
            std::fprintf(stderr, "Points:\n%d\n%d\n", p.x, p.y);
        }
    }
}

std::wstring FormatStickyNotesText() {
    std::wstring out;
    for (int slot = kFirstStickyNoteSlot; slot <= kLastStickyNoteSlot; ++slot) {
        const StickyNoteRecord& n = gStickyNotes[slot];
        const std::wstring hover = n.hover.empty() ? L"NULL" : n.hover;
        out += L"##" + Decimal(slot) + L"\nObject{";
        out += L"x(" + Decimal(n.x) + L"),y(" + Decimal(n.y) + L"),cx(" + Decimal(n.cx) + L"),cy(" + Decimal(n.cy) + L"),";
        out += L"txt(\"" + pv::EscapeKxsText(n.txt, kTextEscapes) + L"\"),";
        out += L"hover(\"" + pv::EscapeKxsText(hover, kHoverEscapes) + L"\"),";
        out += L"launch(\"" + pv::EscapeKxsText(n.launch, kLaunchEscapes) + L"\"),";
        out += L"theme(" + Decimal(n.theme) + L"),alpha(" + Decimal(n.alpha) + L"),coltxt(" +
               Decimal(static_cast<int>(n.coltxt)) + L"),cardsid(" + Decimal(n.cardsid) + L"),";
        out += L"innerCards(\"" + pv::EscapeKxsText(n.innerCards, kPathEscapes) + L"\"),";
        out += L"QuickLaunchCards(\"" + pv::EscapeKxsText(n.QuickLaunchCards, kPathEscapes) + L"\"),";
        out += L"StatusDescription(\"" + pv::EscapeKxsText(n.StatusDescription, kPathEscapes) + L"\"),";
        out += L"PathPt(\"" + SerializePathPoints(n) + L"\"),";
        out += L"iScale(" + std::to_wstring(n.iScale) + L"),enable(" + Decimal(n.enable) + L")}\n###\n";
    }
    return out;
}

bool SaveStickyNotes() {
    ReadUnreadStickyNotes();
    if (pv::WriteFileReplacing(StickyNotesFilePath(), pv::EncodeCp936Crlf(FormatStickyNotesText()))) return true;
    ShowStickyNoteNotice(200, 200, kNoteSaveFailedText);
    return false;
}
