#pragma once

// The sticky-note windows: one per used slot, re-parented into the desktop icon
// layer, moved and resized by the user, reloaded on message 4084.

#include <windows.h>

#include <functional>

inline constexpr wchar_t kStickyNoteClass[] = L"Pavolet.StickyNotes.Class";
inline constexpr wchar_t kStickyNoteTitle[] = L"Pavolet.StickyNotes";

// At most this many notes live at a time (slots 1 to 31).
inline constexpr int kStickyNoteLimit = 31;

// Timers of a note window.
inline constexpr UINT_PTR kNoteTimerFadeIn = 1;      // 5 ms, hover fade in
inline constexpr UINT_PTR kNoteTimerFadeOut = 2;     // 5 ms, hover fade out
inline constexpr UINT_PTR kNoteTimerGlint = 10;      // 10 ms, repaint for the moving glint
inline constexpr UINT_PTR kNoteTimerPop = 100;       // 5 ms, pop animation of the action bar

extern int gLiveNoteCount;          // note windows that exist now
extern HWND gEditedNoteWindow;      // the note whose action bar opened last
extern int gEditedNoteSlot;
extern BYTE gComponentsShutdown;    // 1: every note window destroys itself

// Sets gComponentsShutdown and tells every note window at once, so that each destroys
// itself without polling the flag.
void ShutDownStickyNotes();

// What other parts of the program do for the notes; unset, nothing is done.
struct StickyNoteHooks {
    // The user's actions: WM_LBUTTONUP, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MOUSEMOVE,
    // WM_MOUSEHOVER, WM_MOUSELEAVE, WM_MOUSEWHEEL and WM_DROPFILES of the note in `slot`.
    std::function<LRESULT(HWND note, UINT message, WPARAM, LPARAM, int slot)> mouse;
    // Re-reads the header of the slot's inner card (message 4084).
    std::function<void(int slot)> readInnerCardHeader;
    // The tip panel on the main window, which also gets the keyboard focus; unset, the
    // program's own tip panel is shown.
    std::function<void(HWND focus, const wchar_t* title, const wchar_t* text)> showTip;
};
extern StickyNoteHooks gStickyNoteHooks;

// Loads the slot and creates its window. force 0 (start-up) reads the slot from the
// file and makes no window for a free slot; force 1 shows the record as it is in
// memory. 1 when a window was made or none was needed, 0 when creation failed.
int CreateStickyNoteWindow(int slot, int force);
// A new note of the placement request's kind at the dragged rectangle.
void CreateNewStickyNote(int x, int y, int cx, int cy);
// The same with the kind given: the smallest free slot gets the kind's preset, its
// window and a rewritten file. The slot, or 0 when all are in use (the limit notice).
int CreateNewStickyNoteOfKind(int x, int y, int cx, int cy, const wchar_t* kind, const wchar_t* subKind,
                              const wchar_t* data);
// Frees the slot (the section stays in the file with enable 0) and destroys the window.
void DeleteStickyNote(HWND note, int slot);

// The note's slot from its user data, or 0 for a window that is no note.
int StickyNoteSlotOf(HWND note);
// True when another note may not be asked for.
bool StickyNoteLimitReached();
// Shows "到达创建上限了哦!" and returns true at the limit; false otherwise.
bool RefuseNewStickyNoteAtLimit();

LRESULT CALLBACK StickyNoteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Re-parents the note under the desktop icon list view (under its view when the icons
// are hidden); tells the user when there is none.
void EmbedIntoIconLayer(HWND note);
