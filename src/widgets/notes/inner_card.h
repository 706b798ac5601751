#pragma once

// The inner card: a component document a note wears as its face, and the header the
// document asks the note for.

#include <string>

#include "widgets/notes/note_record.h"

// The document the note shows: the card list entry at cardsid, else innerCards; empty
// for none (or a card entry that names no document).
std::wstring InnerCardPath(const StickyNoteRecord& note);
// True when the note wears a card, even one whose document cannot be named.
bool HasInnerCard(const StickyNoteRecord& note);

// Reads "@header.Window" of the slot's inner card: EnableLimpid 1 sets the record's flag
// (any other value leaves it), TextPosY becomes the text top (0 when missing). A note
// without a card is left as it is.
void ReadInnerCardHeader(int slot);
