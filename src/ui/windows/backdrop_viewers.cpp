/*
 * Keeps a list of the windows that copy from gBackdropDc. CopyBackdrop adds a viewer on its first
 * copy, and the two query functions prune destroyed handles before they answer.
 */
#include "ui/windows/backdrop_viewers.h"

#include <algorithm>
#include <vector>

#include "ui/controls/animation_timer.h"
#include "ui/drawing/backdrop_snapshot.h"

std::function<void()> gBackdropViewerAdded;

namespace {

std::vector<HWND> gViewers;  // UI thread only

void DropDestroyedViewers() {
    gViewers.erase(std::remove_if(gViewers.begin(), gViewers.end(), [](HWND w) { return !IsWindow(w); }),
                   gViewers.end());
}

}  // namespace

namespace pv {

void CopyBackdrop(HWND viewer, HDC dc, int x, int y, int width, int height, int screenX, int screenY) {
    if (viewer && std::find(gViewers.begin(), gViewers.end(), viewer) == gViewers.end()) {
        DropDestroyedViewers();
        gViewers.push_back(viewer);
        // The callback runs before the copy below, so a snapshot it makes is already used by this
        // call.
        if (gBackdropViewerAdded) gBackdropViewerAdded();
    } else if (!gBackdropDc && gBackdropViewerAdded) {
        // The first snapshot is taken when something first shows it.
        gBackdropViewerAdded();
    }
    // While there is no snapshot, the destination stays untouched.
    if (gBackdropDc) BitBlt(dc, x, y, width, height, gBackdropDc, screenX, screenY, SRCCOPY);
}

bool AnyBackdropViewer() {
    DropDestroyedViewers();
    return !gViewers.empty();
}

bool BackdropViewerSeen() {
    DropDestroyedViewers();
    return std::any_of(gViewers.begin(), gViewers.end(), IsWindowSeen);
}

}  // namespace pv
