#pragma once

// The contributors panel: a child window over the main window's whole client area with
// the project's credits as cards and, opened from the support tile, every sponsor.

#include <windows.h>
#include <d2d1.h>

class TarnelWindow;

extern BYTE gCreatorsShowSponsors;       // 1 from the support tile: sponsors, "支持一下" and their footer
extern TarnelWindow* gCreatorsWindow;    // made at the first opening, kept for the run

inline constexpr wchar_t kCreatorsClassName[] = L"Pavolet.Class.Tarnel.Sub.Creators";
inline constexpr wchar_t kCreatorsVersionText[] = L"v1.0.1 - Total Build 1017";

// Opens the panel over `mainWindow`; with gCreatorsShowSponsors 1 the list of every
// sponsor is fetched as well.
void OpenCreatorsPanel(HWND mainWindow);
// The title strip's "BETA" badge opens the panel without the sponsors.
void ConnectCreatorsPanel();
// The open panel's window, or null.
HWND CreatorsPanelWindow();
// Repaints the panel when it is open (a new sponsor list arrived).
void RefreshCreatorsPanel();

void PaintCreatorsPage(HWND window, ID2D1RenderTarget* target);
void PaintContributorCard(ID2D1RenderTarget* target, COLORREF accent, int x, int y, int width, int height,
                          const wchar_t* name, const wchar_t* role);
