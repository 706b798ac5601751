#include "mcwidgets/hotbar/hotbar_hooks.h"

#include "mcwidgets/hotbar/hotbar_window.h"
#include "shell/launch_router.h"

void ConnectHotbar() { gLaunchHandlers.showHotbarOnTop = ShowHotbarOnTop; }
