#pragma once

#include <windows.h>

#include "shell/pages/cube_grid.h"

// The gallery's sponsor card, added to a tab now and then (by gRandomSlot): a donation
// entry and "隐藏当前格", which keeps it away for the rest of the run.

extern CubeGrid* gSponsorCard;  // made on first use and kept

// Places the sponsor card in the tab container's grid, draws it and registers it there.
void AddSponsorCard(HWND window, KestrixControlContainer& container);
// The sponsor card's preview: "LO", a heart and "VE!" over a soft pink.
void PaintSponsorPreview(HWND window, HDC dc);
// The side S that the gallery's previews lay their texts out in: 250 when the main
// window's client area is wider than 900, else min(240, 0.22 x width).
int GalleryPreviewSize(HWND window);
