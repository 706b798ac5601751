#pragma once

// "Pavolet_StickyNotes.kxs" in the Components folder: one section per slot 1 to
// 31, each with one object "Object". No window needed.

#include <string>

#include "widgets/notes/note_record.h"
#include "widgets/slots/slot_file.h"

inline constexpr int kNoteSlotInUse = pv::kSlotInUse;
inline constexpr int kNoteSlotFree = pv::kSlotFree;
inline constexpr int kNoteFileMissing = pv::kSlotFileMissing;

std::wstring StickyNotesFilePath();
std::string StickyNotesFilePathA();  // code page 936, for the narrow reader
bool StickyNotesFileExists();

// Reads one slot into gStickyNotes: kNoteSlotInUse, kNoteSlotFree (enable 0 or
// missing; the record is left as it was) or kNoteFileMissing. A file that cannot be
// opened, or whose slot section is there but unreadable, is copied aside once and
// the user told, before any save writes over it.
int LoadStickyNote(int slot);
// Reads the slots not yet read in this run, so that a save never drops notes
// that were not restored (a crash-recovery start restores none).
void ReadUnreadStickyNotes();

// The whole file text, wide with '\n' line ends, from slots 1 to 31.
std::wstring FormatStickyNotesText();
// Rewrites the whole file; on failure shows the notice and returns false (the
// records stay in memory for the next save).
bool SaveStickyNotes();

// "NULL" for fewer than three points, else "Pt{p(x,y)}" per point.
std::wstring SerializePathPoints(const StickyNoteRecord& note);
// The outline points from the key PathPt of the slot's object; "NULL" keeps them.
void ParsePathPoints(StickyNoteRecord& note, KxsFileDocument& doc);
