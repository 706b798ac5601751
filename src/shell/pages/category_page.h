#pragma once

#include <windows.h>

#include <string>

#include "ui/controls/kestrix_control.h"
#include "ui/windows/list_pages.h"

// The category page of the component gallery: a darkened, blurred sheet over tab 2 or 3
// with the clicked card's colour, title and description and one row per entry. A row's
// click runs the entry's callback; "×" closes the page.

extern BYTE gCategoryOpen;                       // 1 while a category page is shown
extern KestrixControlContainer gCategoryControls; // the rows' controls and the close box
extern std::wstring gCategoryTitle;
extern std::wstring gCategoryDescription;
extern COLORREF gCategoryColour;                 // the card's average colour
extern ListPanelDescriptor gCategoryItems;       // a copy of the card's entries

// Shows the category page over the tab with a reveal from the bottom.
void OpenCategory(HWND window, COLORREF colour, const std::wstring& title, const std::wstring& description,
                  const ListPanelDescriptor& items);
// Paints the page; the gallery's tab painters call it last while gCategoryOpen is 1.
void PaintCategoryPage(HWND window, HDC dc);
// The close box's click: hides the page with a reveal from the top.
void CloseCategory(HWND window, const RECT& client, KestrixControlContainer& controls);
// Two 2-pixel lines forming a chevron at (x, y), softened by a slight blur.
void DrawTwoLineGlyph(HDC dc, int x, int y, COLORREF colour);

// The mouse of a gallery tab: while a category page is open only its controls take the
// cursor, otherwise the tab's cards. 0 when a control took it, else -1.
int DispatchGalleryTabMouse(KestrixControlContainer& tabControls);
