#pragma once

// The sticky-note record, the table of 32 of them and the kinds a new note is
// made as. Plain data, no window needed.

#include <cstdint>
#include <string>
#include <vector>

// A point of the cut outline, in client coordinates.
struct NotePoint {
    int x = 0;
    int y = 0;
};

struct NoteRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One note. The fields with a file key are kept in "Pavolet_StickyNotes.kxs";
// the others start at their defaults each run.
struct StickyNoteRecord {
    int x = 100, y = 100;    // window position in the coordinates of its parent (the screen when top-level)
    int cx = 280, cy = 100;  // window size in pixels
    int enable = 0;          // 0 free slot, 1 active, 2 active and locked by the close password
    std::wstring txt = L"NULL";                // may hold line feeds
    std::wstring hover = L"NULL";              // hover launch string or hover text
    std::wstring launch = L"NULL";             // click action
    std::wstring QuickLaunchCards = L"NULL";   // ".kxs" shown beside the note on hover
    std::wstring innerCards = L"NULL";         // ".kxs" drawn as the note's face
    std::wstring StatusDescription = L"NULL";  // click script or file the content manager edits
    int theme = 0;
    int alpha = 255;                   // constant opacity of the layered window
    std::uint32_t coltxt = 0x141414;   // text colour, COLORREF 0x00BBGGRR
    int cardsid = 0;                   // card list entry 1..31 drawn as the face; 0 none
    std::vector<NotePoint> PathPt;     // three or more points cut the note to that polygon
    double iScale = 1.0;               // text scale, 0.0 .. 3.8

    int EnableLimpid = 0;        // repaint while moving (see-through inner card)
    int TextPosY = 0;            // text top, from the inner card's header
    int hoverPopupShown = 0;
    int popProgress = 0;         // 0..100, pop animation of the action bar
    std::uint8_t hoverCardArmed = 1;
    int fadeStep = 0;            // 0..31, hover fade
    std::uint8_t seeThroughLifted = 0;
    std::uint8_t movedIn = 0;
    int textScroll = 0;          // pixels
    int clickCounter = 0;
    NoteRect savedRect;          // window rectangle before a move-in slide
    std::uint8_t fileRead = 0;   // 1 once this slot was read from the file in this run
};

inline constexpr int kStickyNoteTableSize = 32;
inline constexpr int kFirstStickyNoteSlot = 1;
inline constexpr int kLastStickyNoteSlot = 31;
inline constexpr double kMaxNoteTextScale = 3.8;

// Exactly 32 records; slot 0 is never used.
extern std::vector<StickyNoteRecord> gStickyNotes;

inline bool IsStickyNoteSlot(int slot) { return slot >= kFirstStickyNoteSlot && slot <= kLastStickyNoteSlot; }

// The record for a new note of `kind` (null or "NORMAL" for the plain note):
// defaults, then the kind's theme and preset. Sub-kind "innerCards" puts `data`
// into innerCards; "Chest2" with "MC_CHEST" makes the independent chest of that name.
StickyNoteRecord MakeStickyNoteOfKind(const wchar_t* kind, const wchar_t* subKind, const wchar_t* data);
