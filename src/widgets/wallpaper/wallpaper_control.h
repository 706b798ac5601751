#pragma once

// The wallpaper control: a full-screen window placed in the desktop's own layer under
// the icons that fades from the old wallpaper to the new one in 60 steps of 10 ms, then
// puts the shell's windows back and destroys itself. One change runs at a time.

#include <windows.h>

#include <functional>
#include <string>

#include "ui/windows/window_descriptor.h"

inline constexpr wchar_t kWallpaperCtlTitle[] = L"Pavolet.WallpaperCtl";
inline constexpr wchar_t kWallpaperCtlClass[] = L"Pavolet.Class.WallpaperCtl";
inline constexpr UINT_PTR kWallpaperCtlTimerStep = 1;
inline constexpr int kWallpaperCtlSteps = 60;

extern WindowDescriptor gWallpaperCtlDescriptor;
extern std::wstring gWallpaperCtlPath;  // the new picture
extern BYTE gWallpaperCtlBusy;          // 1 from the set-up until the window is gone
extern BYTE gWallpaperCtlArmed;         // 1 once the old picture is taken
extern HDC gWallpaperCtlOldImageDc;     // the old wallpaper, client-sized
extern HDC gWallpaperCtlNewImageDc;     // the new wallpaper, taken after it was set
extern HDC gWallpaperCtlPaintDc;        // the frame on show: old and new mixed
extern int gWallpaperCtlStep;           // 0..60; 0 between changes

// Paints the desktop as it is now into a client-sized DC; PaintDesktop unless a test
// hands its own pictures.
using WallpaperPainter = std::function<void(HDC dc, int width, int height)>;
extern WallpaperPainter gWallpaperCtlPainter;

// The router's targets: whether a change runs, and the start of one.
void ConnectWallpaperControl();
void StartWallpaperChange(const wchar_t* picture);

// EnumWindows callback of the set-up: the first top-level window holding an icon view
// gets the control (lParam) in its place; the view becomes a see-through top-level window.
BOOL CALLBACK EmbedBehindDesktopIcons(HWND top, LPARAM control);
LRESULT CALLBACK WallpaperCtlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
