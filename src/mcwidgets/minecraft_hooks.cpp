/*
 * Assigns chest, bed and note-button functions to global hooks that other modules declare, so a
 * caller goes through the hook instead of naming this code.
 */
#include "mcwidgets/minecraft_hooks.h"

#include "mcwidgets/bed/bed_screen.h"
#include "mcwidgets/chest/chest_window.h"
#include "shell/launch_router.h"
#include "ui/windows/screen_mask.h"
#include "widgets/notes/note_painter.h"

void ConnectMinecraftWidgets() {
    gLaunchHandlers.openMainChest = [] { OpenChest(); };
    gLaunchHandlers.openNamedChest = [](const wchar_t* name) { OpenNamedChest(name); };
    gLaunchHandlers.bedScreenPainter = PaintBedScreen;
    gLaunchHandlers.gameBedScreenPainter = PaintGameBedScreen;
    gBedScreenClickHandler = HandleBedScreenClick;
    gBedScreenKeyHandler = HandleBedScreenKey;
    // The hook passes no caption, so an empty one and 0 are fixed here.
    gStickyNotePaintHooks.drawMcButton = [](HDC dc, int x, int y, int w, int h) { DrawMcButton(dc, x, y, w, h, L"", 0); };
}
