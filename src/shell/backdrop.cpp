/*
 * Keeps the captured desktop picture current for the windows that show it. A fingerprint stored
 * with each snapshot is compared with the desktop's present one, when a viewer comes and on a
 * 30-second timer, and a difference makes the main window refresh. KeepBackdropForViewers has to
 * run before the first viewer, since it installs the callback that starts the timer.
 */
#include "shell/backdrop.h"

#include <cstdint>

#include "ui/drawing/desktop_picture.h"
#include "ui/messages.h"
#include "ui/windows/backdrop_viewers.h"

int gBackdropRebuilds = 0;

namespace {

std::uint64_t gSnapshotFingerprint = 0;
bool gSnapshotTaken = false;

void InvalidateStickyNotes() {
    for (HWND note = FindWindowW(L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"); note;
         note = FindWindowExW(nullptr, note, L"Pavolet.StickyNotes.Class", L"Pavolet.StickyNotes"))
        InvalidateRect(note, nullptr, FALSE);
}

}  // namespace

void RebuildBackdrop(HWND mainWindow) {
    // Taken before the capture: a picture that changes in between then differs at the next check
    // and is captured again.
    gSnapshotFingerprint = DesktopPictureFingerprint();
    gSnapshotTaken = true;
    ++gBackdropRebuilds;
    CaptureBackdropSnapshot(mainWindow);
    InvalidateStickyNotes();
    // The notes embedded in the icon layer are not top-level: a redraw of every
    // window reaches them.
    InvalidateRect(nullptr, nullptr, FALSE);
    InvalidateStickyNotes();
}

bool RefreshBackdropIfChanged(HWND mainWindow) {
    if (gSnapshotTaken && DesktopPictureFingerprint() == gSnapshotFingerprint) return false;
    SendMessageW(mainWindow, pv::kMsgRefreshBackdrop, 0, 0);
    return true;
}

void KeepBackdropForViewers(HWND mainWindow) {
    gBackdropViewerAdded = [mainWindow] {
        SetTimer(mainWindow, pv::kTimerBackdropRefresh, 30000, nullptr);
        RefreshBackdropIfChanged(mainWindow);
    };
}

void OnBackdropTimer(HWND mainWindow) {
    if (!pv::AnyBackdropViewer())
        KillTimer(mainWindow, pv::kTimerBackdropRefresh);
    else if (pv::BackdropViewerSeen())
        RefreshBackdropIfChanged(mainWindow);
}
