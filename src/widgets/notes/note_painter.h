#pragma once

// The WM_PAINT picture of a sticky note: its theme or inner card, its text and
// scroll bar, the hover glint and the cut outline. Pure black is see-through
// (the layered window's colour key).

#include <windows.h>

#include <functional>
#include <string>

#include "widgets/notes/note_record.h"

// 1 while the mouse is over a note without inner card: the dots and the scroll bar.
extern BYTE gNoteHoverHint;
// Left edge of the enchantment glint, shared by every note.
extern int gGlintOffset;

// Drawing that other parts of the program provide; unset, that layer is not drawn.
struct StickyNotePaintHooks {
    // The document path of card list entry `cardsid` (1..31); empty for none.
    std::function<std::wstring(int cardsid)> cardDocumentPath;
    // The block-style button over (x, y, w, h) with an empty text.
    std::function<void(HDC, int x, int y, int w, int h)> drawMcButton;
};
extern StickyNotePaintHooks gStickyNotePaintHooks;

// "Segoe UI" of character height `size` into (0, top, width, top + height), transparent
// background. Mode 1: one line centred both ways; mode 3: lines centred horizontally
// from the top, broken only at line feeds. Other modes draw nothing.
void DrawNoteText(HDC hdc, int top, int width, int height, const wchar_t* text, int size, int mode, COLORREF colour);

// Vertex i at point i; a set flag is the glint's purple, opaque; a clear one its
// pale edge, transparent.
void FillEnchantGradientVertices(TRIVERTEX vertices[8], const POINT points[8], const bool flags[8]);

// The note's whole picture into hdc at (0, 0), width x height, on behalf of hwnd
// (whose client rectangle the Direct2D scroll bar is bound to).
void RenderStickyNote(HWND hwnd, HDC hdc, int width, int height, const StickyNoteRecord& note);
// WM_PAINT: rendered into a memory DC, then copied to the window.
void PaintStickyNote(HWND hwnd, const StickyNoteRecord& note);
