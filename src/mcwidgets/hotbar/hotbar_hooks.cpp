/*
 * Points the launch router's and the gallery's hotbar entries at the same ShowHotbarOnTop, then
 * calls ConnectHotbarScene.
 */
#include "mcwidgets/hotbar/hotbar_hooks.h"

#include "mcwidgets/hotbar/hotbar_scene.h"
#include "mcwidgets/hotbar/hotbar_window.h"
#include "shell/launch_router.h"
#include "shell/pages/gallery_tabs.h"

void ConnectHotbar() {
    gLaunchHandlers.showHotbarOnTop = ShowHotbarOnTop;
    gGalleryHooks.showHotbar = ShowHotbarOnTop;  // "桌面物品栏"
    ConnectHotbarScene();
}
