/*
 * Keeps the notes in one file with a section per slot. LoadStickyNote fills one record from its
 * section, and FormatStickyNotesText turns all records back into text. A save rewrites the whole
 * file, so SaveStickyNotes first reads the slots not yet loaded; otherwise their stored notes
 * would be lost. Texts are escaped on the way out and unescaped on the way in.
 */
#include "widgets/notes/note_file.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "markup/kxs_document.h"
#include "markup/kxs_escape.h"
#include "ui/util/data_paths.h"
#include "widgets/slots/slot_file.h"

namespace {

constexpr wchar_t kFileName[] = L"\\Pavolet_StickyNotes.kxs";
constexpr char kFileNameA[] = "\\Pavolet_StickyNotes.kxs";

// Only the note's own text has its line feeds escaped; the other masks leave them alone.
constexpr unsigned kTextEscapes = pv::kKxsEscapeLineFeed | pv::kKxsEscapeQuote | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kHoverEscapes = pv::kKxsEscapeQuote | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kLaunchEscapes = pv::kKxsEscapeHash | pv::kKxsEscapeQuote | pv::kKxsEscapeBlank;
// Paths never hold a quote, but one would end the value early and garble the slots after it.
constexpr unsigned kPathEscapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote;

// For text, hover and launch, Parens stands here where the writing masks have Quote. When one side
// changes, check the other, or values won't survive a save and a load.
constexpr unsigned kTextUnescapes = pv::kKxsEscapeLineFeed | pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kHoverUnescapes = pv::kKxsEscapeParens | pv::kKxsEscapeBlank | pv::kKxsEscapeHash;
constexpr unsigned kLaunchUnescapes = pv::kKxsEscapeHash | pv::kKxsEscapeParens | pv::kKxsEscapeBlank;
constexpr unsigned kPathUnescapes = pv::kKxsEscapeBlank | pv::kKxsEscapeHash;

std::wstring Decimal(long long value) { return std::to_wstring(value); }

}  // namespace

std::wstring StickyNotesFilePath() { return std::wstring(gDataPaths.componentsDir) + kFileName; }

std::string StickyNotesFilePathA() { return std::string(gDataPaths.componentsDirA) + kFileNameA; }

bool StickyNotesFileExists() { return pv::WidgetFileExists(StickyNotesFilePath()); }

// Tells three outcomes apart: no file, a free slot and a slot in use. In the first two the record
// keeps its earlier values, apart from fileRead.
int LoadStickyNote(int slot) {
    if (!IsStickyNoteSlot(slot)) return kNoteSlotFree;
    StickyNoteRecord& note = gStickyNotes[slot];
    const std::string path = StickyNotesFilePathA();
    // Set before the early returns, so a missing file or a free slot also counts as read.
    note.fileRead = 1;
    if (!StickyNotesFileExists()) return kNoteFileMissing;

    pv::SlotReader doc(StickyNotesFilePath(), path, slot);
    // Read into a local, so a free slot leaves note.enable untouched.
    int enable = 0;
    doc.Int("enable", enable);
    if (enable == 0) return kNoteSlotFree;
    note.enable = enable;
    doc.Int("x", note.x);
    doc.Int("y", note.y);
    doc.Int("cx", note.cx);
    doc.Int("cy", note.cy);
    doc.Int("theme", note.theme);
    doc.Int("alpha", note.alpha);
    // The colour is unsigned but stored as a signed number with the same 32 bits: 0xFF000000 is
    // written as -16777216 and cast back here.
    int coltxt = static_cast<int>(note.coltxt);
    doc.Int("coltxt", coltxt);
    note.coltxt = static_cast<std::uint32_t>(coltxt);
    doc.Int("cardsid", note.cardsid);
    doc.Double("iScale", note.iScale);
    // The text size grows with the scale; a hand-edited value must not make it absurd.
    if (!(note.iScale >= 0.0)) note.iScale = 0.0;
    // Negative values and NaN are already 0 here, because the negated comparison catches both.
    note.iScale = std::min(note.iScale, kMaxNoteTextScale);
    // Keeps the value within a byte: 300 becomes 255 and -5 becomes 0.
    note.alpha = std::clamp(note.alpha, 0, 255);

    note.txt = pv::UnescapeKxsText(doc.Text("txt"), kTextUnescapes);
    note.hover = pv::UnescapeKxsText(doc.Text("hover"), kHoverUnescapes);
    note.launch = pv::UnescapeKxsText(doc.Text("launch"), kLaunchUnescapes);
    note.innerCards = pv::UnescapeKxsText(doc.Text("innerCards"), kPathUnescapes);
    note.QuickLaunchCards = pv::UnescapeKxsText(doc.Text("QuickLaunchCards"), kPathUnescapes);
    note.StatusDescription = pv::UnescapeKxsText(doc.Text("StatusDescription"), kPathUnescapes);
    ParsePathPoints(note, doc.Document());
    return kNoteSlotInUse;
}

void ReadUnreadStickyNotes() { pv::ReadUnreadSlots(gStickyNotes, LoadStickyNote); }

// Fewer than three points are written as "NULL" and so do not come back on loading. Three points
// give, for example, Pt{p(0,0)}Pt{p(40,0)}Pt{p(40,30)}.
std::wstring SerializePathPoints(const StickyNoteRecord& note) {
    if (note.PathPt.size() < 3) return L"NULL";
    std::wstring out;
    for (const NotePoint& p : note.PathPt) out += L"Pt{p(" + Decimal(p.x) + L"," + Decimal(p.y) + L")}";
    return out;
}

// The value is itself a small document and is parsed a second time. "NULL" returns before the
// clear, so points already in the record stay; any other text replaces them.
void ParsePathPoints(StickyNoteRecord& note, KxsFileDocument& doc) {
    const std::wstring text = pv::SlotReader::TextOf(doc, "PathPt");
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
            // Both numbers must be read: "12," yields one and the point is dropped, while the
            // remaining points are still taken.
            if (std::swscanf(value.c_str(), L"%d,%d", &p.x, &p.y) != 2) continue;
            note.PathPt.push_back(p);
            std::fprintf(stderr, "Points:\n%d\n%d\n", p.x, p.y);
        }
    }
}

// Writes every slot, free ones too; their enable value of 0 is what LoadStickyNote recognises them
// by.
std::wstring FormatStickyNotesText() {
    std::wstring out;
    for (int slot = kFirstStickyNoteSlot; slot <= kLastStickyNoteSlot; ++slot) {
        const StickyNoteRecord& n = gStickyNotes[slot];
        // An empty hover text is stored as "NULL", which the hover handling takes as nothing to
        // show.
        const std::wstring hover = n.hover.empty() ? L"NULL" : n.hover;
        std::wstring f = L"x(" + Decimal(n.x) + L"),y(" + Decimal(n.y) + L"),cx(" + Decimal(n.cx) + L"),cy(" + Decimal(n.cy) + L"),";
        f += L"txt(\"" + pv::EscapeKxsText(n.txt, kTextEscapes) + L"\"),";
        f += L"hover(\"" + pv::EscapeKxsText(hover, kHoverEscapes) + L"\"),";
        f += L"launch(\"" + pv::EscapeKxsText(n.launch, kLaunchEscapes) + L"\"),";
        f += L"theme(" + Decimal(n.theme) + L"),alpha(" + Decimal(n.alpha) + L"),coltxt(" +
               Decimal(static_cast<int>(n.coltxt)) + L"),cardsid(" + Decimal(n.cardsid) + L"),";
        f += L"innerCards(\"" + pv::EscapeKxsText(n.innerCards, kPathEscapes) + L"\"),";
        f += L"QuickLaunchCards(\"" + pv::EscapeKxsText(n.QuickLaunchCards, kPathEscapes) + L"\"),";
        f += L"StatusDescription(\"" + pv::EscapeKxsText(n.StatusDescription, kPathEscapes) + L"\"),";
        // Not escaped, as the points consist of letters, digits, signs, commas and brackets, none
        // of which ends the quoted value.
        f += L"PathPt(\"" + SerializePathPoints(n) + L"\"),";
        // std::to_wstring writes six decimals, so a scale of 1.1 is stored as 1.100000.
        f += L"iScale(" + std::to_wstring(n.iScale) + L"),enable(" + Decimal(n.enable) + L")";
        out += pv::SlotSection(slot, f);
    }
    return out;
}

bool SaveStickyNotes() {
    ReadUnreadStickyNotes();
    return pv::WriteSlotFile(StickyNotesFilePath(), FormatStickyNotesText());
}
