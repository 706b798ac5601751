#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The page "Extensions": one row per slot of the saved sticky notes or clocks (position,
// size and text as their files hold them), "可视化" to draw those rectangles on the
// screen, and "< 返回" to the home page.

extern int gExtensionsTab;          // 1 sticky notes, 2 clocks
extern BYTE gExtensionsVisualised;  // 1 while the drawn rectangles are on the screen

// One saved widget of the tab's file.
struct SavedComponent {
    int slot = 0;
    RECT rect{};        // screen rectangle (a clock is 6 x cy wide, as its window)
    std::wstring text;  // the note's text as stored; "NULL" for a clock
};

// The enabled slots of the tab's file in slot order; false when there is no file.
bool ReadSavedComponents(int tab, std::vector<SavedComponent>& out);
// "x:%d  |  y:%d  |  width:%d  |  height:%d  |  text:%s\t"
std::wstring SavedComponentLine(const SavedComponent& component);

void PaintExtensionsPageCallback(HWND hwnd, HDC hdc);
void PaintExtensionsPage(HWND hwnd, HDC dc, int factor);
// -1 without a file; otherwise draws the rows (visualise 0) or the rectangles on the screen.
int LoadSavedComponentList(HDC dc, int factor, int visualise);
// 0 when the point is on one of the page's buttons, -1 otherwise.
int HandleExtensionsMouse(HWND hwnd, LPARAM point);
// The page's painter and mouse handler; called once at start-up.
void RegisterExtensionsPage();
