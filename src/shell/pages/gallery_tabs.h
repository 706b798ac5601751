#pragma once

#include <windows.h>

#include <functional>

#include "shell/pages/cube_grid.h"
#include "ui/controls/kestrix_control.h"

// Tabs 2 ("time") and 3 ("common") of "Init": the gallery's cards, one per category of
// components, each listing the components it creates.

extern KestrixControlContainer gTimeTabControls;    // tab 2
extern KestrixControlContainer gCommonTabControls;  // tab 3
// Made at the first paint of their tab and kept for the run.
extern CubeGrid* gCalendarCard;
extern CubeGrid* gTimeCard;
extern CubeGrid* gNoteCard;
extern CubeGrid* gMinecraftCard;

// Entries whose widgets other parts of the program bring; an empty one does nothing.
struct GalleryHooks {
    std::function<void()> showHotbar;              // "桌面物品栏": the desktop hotbar, at once
    std::function<void(int shown)> loadScoreBoard;  // "桌面计分板": the scoreboard, loaded shown (1)
};
extern GalleryHooks gGalleryHooks;

void PaintTimeTab(HWND window, HDC dc);
void PaintCommonTab(HWND window, HDC dc);
// The placement overlay for a new clock.
int PlaceNewClock();
// The list page of the Minecraft-themed click areas (six rows).
void ShowMinecraftWidgetList();

// The four previews, each into its card's 240 x 240 preview DC.
void PaintCalendarPreview(HWND window, HDC dc);
void PaintTimePreview(HWND window, HDC dc);
void PaintNotePreview(HWND window, HDC dc);
void PaintMinecraftPreview(HWND window, HDC dc);

// Tabs 2 and 3 into the "Init" page's tab table, and the list page's launch command.
void RegisterGalleryTabs();
