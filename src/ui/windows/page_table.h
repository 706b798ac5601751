#pragma once

#include <windows.h>

#include "ui/windows/page_transitions.h"

// How the main window paints each page: the painter and the transition it comes
// in with (type and cache mode of PaintPageWithTransition), or a painter that
// draws the page on its own (own-paint pages: no transition from here).
struct PageEntry {
    const wchar_t* name;
    PagePainter painter;
    int transitionType;
    int cacheMode;
    bool ownPaint;
};

// Adds or replaces the painter of a page; called at start-up by each page's module.
void RegisterPage(const PageEntry& entry);
// WM_PAINT: the page named by gCurrentPage; an unknown page stays unpainted.
void PaintCurrentPage(HWND hwnd, HDC hdc);
