/*
 * Stores the scoreboard's functions in hooks that other modules call; the gallery's lambda drops
 * LoadScoreBoard's result.
 */
#include "mcwidgets/scoreboard/scoreboard_hooks.h"

#include "mcwidgets/scoreboard/scoreboard_window.h"
#include "shell/launch_router.h"
#include "shell/pages/gallery_tabs.h"
#include "widgets/focus/task_block.h"

void ConnectScoreBoard() {
    gLaunchHandlers.showScoreboardOnTop = ShowScoreBoardOnTop;
    gGalleryHooks.loadScoreBoard = [](int shown) { LoadScoreBoard(shown); };  // "桌面计分板"
    gCurrentTaskTickerHook = ScoreBoardTaskTick;
}
