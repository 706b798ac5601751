#pragma once

// Links the desktop hotbar to the launch router.
void ConnectHotbar();
