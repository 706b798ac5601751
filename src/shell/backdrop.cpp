#include "shell/backdrop.h"

namespace {

void InvalidateStickyNotes() {
    for (HWND note = FindWindowW(L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"); note;
         note = FindWindowExW(nullptr, note, L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"))
        InvalidateRect(note, nullptr, FALSE);
}

}  // namespace

void RebuildBackdrop(HWND mainWindow) {
    CaptureBackdropSnapshot(mainWindow);
    InvalidateStickyNotes();
    // The notes embedded in the icon layer are not top-level: a redraw of every
    // window reaches them.
    InvalidateRect(nullptr, nullptr, FALSE);
    InvalidateStickyNotes();
}
