#pragma once

#include <windows.h>

#include <array>

#include "ui/controls/kestrix_control.h"

// Tab 5 ("more") of "Init": the author's small page with four colour themes, a line
// about the icon font and the support and community links.

extern Kestrix::KestrixControl gSupportButton;
extern Kestrix::KestrixControl gCommunityButton;
extern Kestrix::KestrixControl gThemeLightButton;
extern Kestrix::KestrixControl gThemeNightButton;
extern Kestrix::KestrixControl gThemeCustomButton;
extern Kestrix::KestrixControl gThemeSeaButton;

// The custom theme's colour dialog: its last colour (black at first) and custom colours.
extern COLORREF gThemeDialogColour;
extern std::array<COLORREF, 16> gThemeDialogCustom;

// The system's colour dialog, fully open, starting from `remembered` with the run's
// custom colours; OK stores the chosen colour in `remembered`, Cancel leaves it.
void AskColourFullOpen(HWND owner, COLORREF& remembered, std::array<COLORREF, 16>& custom);

void PaintMoreTab(HWND window, HDC dc);
// The presets; each saves the settings and makes the window reload its colours.
void ApplyLightTheme(HWND window);
void ApplyNightTheme(HWND window);
void ApplyCustomTheme(HWND window);
void ApplySeaTheme(HWND window);
void OpenDonationPage(HWND window);
void OpenCommunityPage(HWND window);
// The six controls in their hit order; 0 when one took the cursor.
int HandleMoreTabMouse();

// Tab 5 into the "Init" page's tab table.
void RegisterThemeTab();
