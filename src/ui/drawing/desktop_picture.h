#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

// The desktop picture as the system paints it, and a cheap fingerprint that changes when
// it does: the wallpaper file and its stamp, the desktop colour, the screen's size and DPI,
// and a small corner painted the way the snapshot is.
extern std::function<void(HDC dc)> gDesktopPainter;  // empty: the system's PaintDesktop; tests paint their own

void PaintDesktopPicture(HDC dc);
std::uint64_t DesktopPictureFingerprint();
