#pragma once

#include <windows.h>

#include <array>

// "CreatorsOfPavolet", the about page: the page behind it blurred and darkened, the title
// "关于 Pavolet", the credits table with its link buttons, the version, a signature line
// and "返回". Five clicks on the version text reveal the hidden rows of the table.

// One row of the credits table.
struct AboutEntry {
    const wchar_t* title;     // a name or a heading
    int hasSubtitle;          // the subtitle is shown and the buttons move right
    const wchar_t* subtitle;  // a one-line note
    int hasLink1;             // a "Github" button
    const wchar_t* link1;
    int hasLink2;             // a donation button
    const wchar_t* link2;
    int hasLink3;             // a "转到页面" button
    const wchar_t* link3;
    int visible;              // the row is shown
};

inline constexpr int kAboutRowCount = 6;
extern std::array<AboutEntry, kAboutRowCount> gAboutEntries;

// The blurred image of the page shown before the first visit, kept for the run.
extern HBITMAP gAboutBackdrop;
extern int gAboutBackdropWidth;
extern int gAboutBackdropHeight;
extern BYTE gAboutBackdropValid;
extern int gAboutVersionClicks;  // clicks on the version text; the fifth reveals every row

// The page painter (own paint): slides the page in from the right on a page change.
void PaintAboutPage(HWND window, HDC dc);
// Paints the page into the DC.
void PaintAboutPageContent(HWND window, HDC dc);
// WM_MOUSEMOVE while the page is shown, at the message's point; returns 0.
int HandleAboutMouse(HWND window, LPARAM lParam, const RECT& client);
// Adds the page to the main window's page table; called once at start-up.
void RegisterAboutPage();

namespace pv {
// Where the painter puts the buttons of row `row` (0-based) and the hit test finds them:
// the n-th present button of a row at (x, y, 80, 22).
struct AboutButton {
    int x;
    int y;
    const wchar_t* address;
    const wchar_t* label;
    COLORREF colour;
};
// The present buttons of a row, left to right; `count` receives how many (at most 3).
std::array<AboutButton, 3> AboutRowButtons(int row, int titleOffset, int& count);
}  // namespace pv
