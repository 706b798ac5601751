#pragma once

#include <windows.h>

// The main window's title strip: the top 40 client pixels of every page, drawn without
// DPI scaling. Its buttons are handled by title_bar_buttons.h.
extern int gTitleOffset;  // height of the title area that pages lay their content out below; scripts may change it

// The strip's label colour, by the sum S of the palette's title channels: 0xB0A7A2 for
// S < 387, 0xF4F4F4 up to 602, the palette's text colour from 603.
COLORREF TitleLabelColour();
// Each channel moved by `amount`: up when the channels sum to less than 387, else down;
// kept within 0..255.
COLORREF ShiftBySum(COLORREF colour, int amount);

// Product name, "BETA" badge, menu icon, drop-down arrow, minimise dash and close mark.
void PaintMainTitleBar(HWND window, HDC dc);
// The three-bar menu icon on a 24s x 24s square at factor s.
void DrawMenuIcon(HDC dc, int s);
// DrawMenuIcon as a render callback of RenderSupersampled.
void DrawMenuIconCallback(HWND window, HDC dc, int s);
// The menu icon with its bars in the hover colour (tone30 shifted by 30).
void DrawMenuIconHover(HDC dc, int s);
void DrawMenuIconHoverCallback(HWND window, HDC dc, int s);
