#pragma once

// The launch-command router: the one place where a widget's, tile's or menu's launch
// string becomes an action. Internal commands begin with "Pavolet."; a text naming a
// ".kxs" document opens a component window; anything else goes to the shell's "open"
// verb, with "%Appdata%" replaced by the application-data folder.

#include <windows.h>

#include <functional>
#include <string>

#include "ui/windows/screen_mask.h"

struct LaunchRequest {
    const wchar_t* command = nullptr;  // "NULL" or empty: nothing to do
    HWND hwnd = nullptr;  // on whose behalf: owner of the shell call and message boxes, timer target
    int reserved = 0;     // not read by the router
    // When "%Appdata%" was replaced, command points here; valid while the request lives.
    std::wstring expanded;
};

// Runs the launch string on the UI thread (it may run modal loops). The shell's result
// (greater than 32 on success) for the shell fall-back, OpenComponentWindow's for a
// component document, 0 otherwise.
int RunLaunchCommand(LaunchRequest& request);
// Hands the component windows' "Open" targets to the router; called once at start-up.
void ConnectLaunchRouter();

// The targets that other parts of the program fill; an unset target does nothing.
struct LaunchHandlers {
    MaskPaintFunction bedScreenPainter = nullptr;      // "Pavolet.MC.BedUI"
    MaskPaintFunction gameBedScreenPainter = nullptr;  // "Pavolet.MC.GameBedUI"
    std::function<void()> openMainChest;               // "Pavolet.MC.ChestUI": load the main chest and open it
    std::function<void(const wchar_t* name)> openNamedChest;  // "Pavolet.MC.Chest:<name>"
    std::function<void()> openFocusSpace;              // "Pavolet.OpenSpace"
    std::function<void()> runPasswordWindow;           // "Pavolet.Password"
    // "Pavolet.setwp.n:<picture>": the wallpaper control is busy with a change...
    std::function<bool()> wallpaperChangeRunning;
    // ...or it gets the path, its descriptor and a cleared done flag, and is created.
    std::function<void(const wchar_t* picture)> startWallpaperChange;
    std::function<void()> showMinecraftWidgetList;     // "Pavolet.panel:MCThemed"
    std::function<void()> showPaperNoteMenu;           // "Pavolet.panel:StickyNote"
    std::function<void()> showHotbarOnTop;             // "...Event_MCHb": z value 2, then show the hotbar
    std::function<void()> showScoreboardOnTop;         // "...Event_MCBr": zindex 2, then load it shown
    // "Pavolet.emitter:<kind>": the box comes from the router.
    std::function<void(int x, int y, int width, int height, const wchar_t* kind)> openEmitter;
};
extern LaunchHandlers gLaunchHandlers;
