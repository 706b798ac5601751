#pragma once

#include <windows.h>

// The navigation bar on the left of the "Init" page, under the title strip: five items
// (home, time, common, cards, more), 60 pixels wide collapsed, 140 expanded with labels
// over a blurred background. Laid out in device pixels; the bar is rendered at four
// times its size and averaged down (RenderSupersampled).

struct NavBarState {
    BYTE expanded = 0;     // 1 while the bar is expanded (labels shown)
    HWND window = nullptr; // window of the current paint
    HDC dc = nullptr;      // DC of the current paint (the supersampling canvas)
    int scale = 0;         // factor of the current paint (4)
    int itemX = 15;        // left edge of the item icons
    int width = 60;        // 60 collapsed, 140 expanded
    int hovered = 0;       // item under the cursor, 1 to 5, 0 for none
    int itemY = 0;         // running top of the item being drawn
};

extern NavBarState gNavBar;
extern int gSelectedTab;           // the "Init" page's tab: 1 home, 2 time, 3 common, 4 cards, 5 more; 0 while a switch is drawn
extern HBITMAP gNavBarBlurBitmap;  // the blurred background of the expanded bar during its paint
extern BYTE gNavBarCacheValid;     // cleared whenever the bar must be rendered again
// The page painted so far under the bar, blurred behind an expanded bar; the "Init"
// painter sets it for its paint. While null, the cached page image is used.
extern HDC gNavBarUnderlayDc;

inline constexpr int kNavBarCollapsedWidth = 60;
inline constexpr int kNavBarExpandedWidth = 140;
inline constexpr COLORREF kNavItemColour = 0x978E89;

// Render callback of the whole bar: background, selection frame, the five items.
void PaintNavBar(HWND window, HDC dc, int s);
void PaintNavBarBackground();
void PaintNavSelection();
// One item each at origin (x, y) and factor s: its icon and, when the bar is at least
// 70 wide, its label.
void DrawNavItemHome(HDC dc, double x, double y, int s);
void DrawNavItemTime(HDC dc, double x, double y, int s);
void DrawNavItemCommon(HDC dc, double x, double y, int s);
void DrawNavItemCards(HDC dc, double x, double y, int s);
void DrawNavItemMore(HDC dc, double x, double y, int s);
// Render callback: item gNavBar.hovered on a lighter background.
void DrawNavSelectedItem(HWND window, HDC dc, int s);
// The hover highlight of gNavBar.hovered, straight onto the window.
void PaintNavHighlight(HWND window);

// Hover and click of item i (1 to 5), by the real cursor: 0 when it is on the item.
int HandleNavItemHover(HWND window, int item);
// A click (message point) outside an expanded bar collapses it; then the items. 0 when
// an item took the cursor, -1 otherwise.
int HitTestNavBar(HWND window, LPARAM point, const RECT& client);

// The expand and collapse animations: the new width, then strips of the bar repainted
// one after the other.
void ExpandNavBar(HWND window);
void CollapseNavBar(HWND window);

// Tab painter of tab 0 (and of every tab whose painter is not registered): nothing.
void PaintEmptyTab(HWND window, HDC dc);
