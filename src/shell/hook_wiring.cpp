/*
 * Joins the modules at start-up by connecting the hooks through which one reaches another. Larger
 * modules bring a Connect or Install function of their own, while single hooks are assigned here
 * directly. A hook assigned here does not lead to its target until this has run, so the call
 * belongs before anything that could fire one.
 */
#include "shell/hook_wiring.h"

#include "mcwidgets/hotbar/hotbar_hooks.h"
#include "mcwidgets/minecraft_hooks.h"
#include "mcwidgets/scoreboard/scoreboard_hooks.h"
#include "script/script_host.h"
#include "script/script_hooks.h"
#include "shell/launch_router.h"
#include "shell/pages/card_list.h"
#include "shell/pages/drop_down_menu.h"
#include "shell/pages/creators_panel.h"
#include "shell/pages/tip_panel.h"
#include "shell/title_bar.h"
#include "shell/title_bar_buttons.h"
#include "shell/updater.h"
#include "ui/windows/list_pages.h"
#include "widgets/clocks/clock_window.h"
#include "widgets/content-manager/content_manager.h"
#include "widgets/focus/focus_space.h"
#include "widgets/notes/appearance_window.h"
#include "widgets/notes/note_actions.h"
#include "widgets/notes/note_painter.h"
#include "widgets/notes/note_window.h"
#include "widgets/password/password_window.h"
#include "widgets/wallpaper/wallpaper_control.h"

void WireHooks() {
    ConnectLaunchRouter();
    ConnectClockPlacement();
    ConnectWallpaperControl();
    InstallScriptHost();
    gMainTitleBarPainter = PaintMainTitleBar;
    ConnectCreatorsPanel();
    // The lambda drops whatever ShowTipPanel returns; the script host's hook below takes the
    // function itself.
    gStickyNoteHooks.showTip = [](HWND focus, const wchar_t* title, const wchar_t* text) {
        ShowTipPanel(focus, title, text);
    };
    gScriptHostHooks.showTipPanel = ShowTipPanel;
    ConnectStickyNoteActions();
    ConnectMinecraftWidgets();
    ConnectFocusSpace();
    ConnectClosePassword();
    ConnectHotbar();
    ConnectContentManager();
    ConnectAppearanceWindow();
    ConnectScoreBoard();

    // The title strip's drop-down menu.
    gTitleBarHooks.openDropDownMenu = [](HWND window) { OpenDropDownMenu(window); };
    // The menu reaches the updater only through this hook, so another update check can be put in
    // here without touching the menu.
    gDropDownMenuHooks.checkForUpdates = CheckForUpdates;

    // The sticky notes' faces taken from the card list.
    gStickyNotePaintHooks.cardDocumentPath = CardDocumentPath;
}
