#pragma once

#include <windows.h>

#include <functional>

// The main window's WM_MOUSEMOVE: the point goes to the controls of the page shown, then
// to the title strip. Clicks arrive as moves with gMouseClicked set (the click model).

// A page's mouse handling: 0 when one of its controls took the cursor (the dispatch ends),
// -1 otherwise (the title strip gets the point next).
using PageMouseHandler = std::function<int(HWND window, LPARAM point)>;

// Sets the handler of a page, matched by the page name's text: "Init2", "TipPanel",
// "CreatorsOfPavolet", "Extensions", "OOBE" or a page of one's own. "Init" dispatches to
// its navigation bar and tabs instead (pages/init_page.h), "ListPanel" and "ViewPanel"
// to the rows and cards of their descriptors. Called once at start-up by each page.
void RegisterPageMouseHandler(const wchar_t* page, PageMouseHandler handler);

// The script panel of the current page, if any: 0 when it took the cursor. Empty until
// the script host plugs in.
extern std::function<int(HWND window)> gScriptPanelMouse;

// Lets the system drag the main window by its caption; returns -1.
int BeginCaptionDrag();
// WM_MOUSEMOVE of the main window: hands the point to the current page's controls.
void DispatchMainMouseMove(HWND hwnd, LPARAM lParam);
// Hover look of the list page's "返回" button, on the window.
void DrawBackButtonHover(HWND window);
