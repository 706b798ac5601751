#pragma once

#include <windows.h>

#include <array>
#include <functional>

// The "Init" page, the main window's home: the tab chosen on the navigation bar, the
// bar on the left and the title strip on top.
//
// Tabs plug in through RegisterTab, called once from InitInstance: tab 1 home, 2 time,
// 3 common, 4 cards, 5 more. Its painter paints the tab's area into the page DC (the
// page background is already filled); its mouse handler gets every WM_MOUSEMOVE of
// the main window while the tab is shown and the bar is not expanded over it, and
// returns 0 when one of its controls took the cursor (the dispatch ends there), -1
// otherwise. A tab without a painter shows PaintEmptyTab.

using TabPainter = std::function<void(HWND window, HDC dc)>;
using TabMouseHandler = std::function<int(HWND window, LPARAM point)>;

inline constexpr int kTabCount = 6;  // index 0 is the empty tab drawn while a switch runs
extern std::array<TabPainter, kTabCount> gTabPainters;            // by gSelectedTab; never empty
extern std::array<TabMouseHandler, kTabCount> gTabMouseHandlers;  // by gSelectedTab; may be empty

// Sets tab 1 to 5; a null painter puts PaintEmptyTab back.
void RegisterTab(int tab, TabPainter painter, TabMouseHandler mouse = {});

// The collapsed bar's rendered image, reused while it stays 60 pixels wide.
extern HDC gNavBarCacheDc;
extern int gNavBarCacheWidth;

// Painter of "Init" (through PaintPageWithTransition, type 3, cache mode 0).
void PaintInitPage(HWND window, HDC dc);
// The page switch back to "Init", with the main window invalidated and erased.
void GoToInitPage();
// Adds "Init" to the main window's page table; called once at start-up.
void RegisterInitPage();
