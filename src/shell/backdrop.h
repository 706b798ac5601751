#pragma once

#include <windows.h>

#include "ui/drawing/backdrop_snapshot.h"

// Rebuilds gBackdropDc from the desktop and asks the sticky notes to repaint.
void RebuildBackdrop(HWND mainWindow);
