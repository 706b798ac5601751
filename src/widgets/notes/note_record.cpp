/*
 * Holds the table of note records and builds the record for a new note: a plain default first,
 * then the theme, colour, text and click action of its kind, and last an inner card, which
 * combines with whatever kind was chosen.
 */
#include "widgets/notes/note_record.h"

#include <cwchar>

// Sized once at start; the note windows work through references into it, which a resize would
// leave dangling.
std::vector<StickyNoteRecord> gStickyNotes(kStickyNoteTableSize);

namespace {

bool Is(const wchar_t* text, const wchar_t* expected) { return text && std::wcscmp(text, expected) == 0; }

}  // namespace

StickyNoteRecord MakeStickyNoteOfKind(const wchar_t* kind, const wchar_t* subKind, const wchar_t* data) {
    StickyNoteRecord note;
    note.txt = L"Text";
    note.coltxt = 0x141414;
    if (Is(kind, L"T1")) {
        note.theme = 1;
    } else if (Is(kind, L"PAPER1")) {
        note.theme = 10;
        note.coltxt = 0x9CBC1A;
    } else if (Is(kind, L"MC")) {
        note.theme = 100;
    } else if (Is(kind, L"MC_BED")) {
        note.theme = 100;
        note.launch = L"Pavolet.MC.GameBedUI";
        note.txt = L"点击域";
    } else if (Is(kind, L"MC_CHEST")) {
        note.theme = 100;
        if (Is(subKind, L"Chest2")) {
            // Data "A" gives "Pavolet.MC.Chest:A"; null data leaves the name after the colon
            // empty.
            note.launch = std::wstring(L"Pavolet.MC.Chest:") + (data ? data : L"");
            note.txt = L"箱子点击域";
        } else {
            note.launch = L"Pavolet.MC.ChestUI";
            note.txt = L"末影箱点击域";
        }
    } else if (Is(kind, L"MC_CRAFTING")) {
        note.theme = 100;
        note.launch = L"Pavolet.MC.CraftingTable";
        note.txt = L"工作台";
    } else if (Is(kind, L"TS")) {
        note.theme = 101;
    } else if (Is(kind, L"MC_BTN")) {
        note.theme = 102;
        note.coltxt = 0x4C4C4C;
    }
    // "NORMAL", no kind and unknown names are the plain note of theme 0.
    if (Is(subKind, L"innerCards") && data) note.innerCards = data;
    return note;
}
