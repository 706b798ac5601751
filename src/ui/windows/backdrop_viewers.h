#pragma once

#include <windows.h>

#include <functional>

// Windows that show the blurred backdrop (gBackdropDc) copy it through CopyBackdrop, which
// counts them as its viewers: the snapshot is kept fresh only while one of them can be seen.
namespace pv {
// Copies the snapshot's (screenX, screenY) part to (x, y, width, height) of `dc`, for `viewer`
// (null: a painter that knows no window; it is not counted, but gets a first snapshot).
void CopyBackdrop(HWND viewer, HDC dc, int x, int y, int width, int height, int screenX, int screenY);
// True while a viewer exists; destroyed ones are dropped here.
bool AnyBackdropViewer();
// True while a viewer is shown and not minimised.
bool BackdropViewerSeen();
}  // namespace pv

// Set by the snapshot's keeper: a window shows the backdrop for the first time and is about
// to copy it.
extern std::function<void()> gBackdropViewerAdded;
