#pragma once

#include <windows.h>

#include <ctime>
#include <functional>
#include <vector>

// Close modes of a popup menu.
inline constexpr int kMenuFadeAfterLeave = 0;  // the distance fade starts once the cursor leaves
inline constexpr int kMenuFadeAtOnce = 1;      // the distance fade runs from the start
inline constexpr int kMenuLeaveCloses = 2;     // fades in; closes outside the grown rectangle after 1 s
inline constexpr int kMenuShadowed = 3;        // a drop shadow; only deactivation closes it, unfaded
inline constexpr int kMenuPlain = 4;           // no timer, no shadow

// A right-click menu or small choice list: up to 127 rows, 1-based. The texts are not
// copied: they must live as long as the menu (literals or texts kept for the run).
struct PopupMenuDescriptor {
    static constexpr int kSlots = 128;  // entry 0 is never shown

    int height = 0;   // logical px; below 1 means 160; a menu of one row (or none) is 45 high
    int width = 0;    // logical px; below 1 means 128
    int offsetX = 0;  // added to the cursor x (plus 2 px)
    int offsetY = 0;  // added to the cursor y
    const wchar_t* title = L"";  // empty: no header, the rows move up by 32 px
    std::vector<const wchar_t*> itemTexts;               // the first empty text ends the list
    std::vector<std::function<int()>> itemCallbacks;     // a row's action; the result is ignored
    COLORREF backgroundColor;  // the palette's tone10; the menu paints with tone10 whatever this says
    int closeMode = kMenuFadeAfterLeave;
    int fadeDistance = 60;  // px over which the menu fades as the cursor moves away

    PopupMenuDescriptor();
};

extern PopupMenuDescriptor gPopupMenu;  // the menu on screen
extern HWND gPopupMenuWindow;
extern std::clock_t gPopupMenuCreatedAt;  // clock() when a close-mode-2 menu was made
extern int gPopupMenuOpaque;              // the menu is at full alpha

// Shows the menu at the cursor and returns at once; a row's callback runs later, on
// this thread, when the row is clicked. A new menu replaces the one on screen.
void ShowPopupMenu(HWND parent, PopupMenuDescriptor descriptor);
// The procedure of class "Pavolet.iContainerctl".
LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hover highlight and click of the rows for a mouse message's point. 0 when the point
// is on a row.
int PopupMenuTrackItems(HWND menu, LPARAM lParam);
