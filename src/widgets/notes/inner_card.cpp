/*
 * Resolves which document a note wears as its card and copies that document's header settings into
 * the note's record.
 */
#include "widgets/notes/inner_card.h"

#include "markup/kxs_document.h"
#include "ui/util/hooks.h"
#include "widgets/notes/note_painter.h"

namespace {
constexpr wchar_t kHeader[] = L"@header.Window";
}

// A nonzero cardsid wins over innerCards, even when it is out of range and yields no path. The
// text "NULL" stands for no card.
std::wstring InnerCardPath(const StickyNoteRecord& note) {
    if (note.cardsid != 0) {
        if (!IsStickyNoteSlot(note.cardsid)) return {};
        return pv::CallHook("cardDocumentPath", gStickyNotePaintHooks.cardDocumentPath, note.cardsid);
    }
    return note.innerCards == L"NULL" ? std::wstring() : note.innerCards;
}

bool HasInnerCard(const StickyNoteRecord& note) {
    return note.cardsid != 0 || (!note.innerCards.empty() && note.innerCards != L"NULL");
}

void ReadInnerCardHeader(int slot) {
    if (!IsStickyNoteSlot(slot)) return;
    StickyNoteRecord& note = gStickyNotes[slot];
    if (!HasInnerCard(note)) return;
    const std::wstring path = InnerCardPath(note);
    KxsWideFileDocument document(path.c_str());
    int limpid = 0;
    // A missing entry or another value leaves the flag as it was.
    if (document.Get(L"EnableLimpid", limpid, kHeader) && limpid == 1) note.EnableLimpid = 1;
    if (!document.Get(L"TextPosY", note.TextPosY, kHeader)) note.TextPosY = 0;
}
