#pragma once

#include <windows.h>

#include <string>

#include "ui/controls/kestrix_control.h"
#include "ui/windows/list_pages.h"

// A card of the component gallery: a live preview picture under a strip in the preview's
// own colour, a caption with the category's title, and on hover a rising title panel.
// A click opens the category page (category_page.h) with the card's entries. Each card
// is made once and kept for the run; its rectangle follows the tab's grid at every paint.
class CubeGrid : public Kestrix::KestrixControl {
public:
    PanelPainter preview = nullptr;  // paints the preview picture into a cx x cy DC
    std::wstring title;
    std::wstring description;        // may hold line feeds
    ListPanelDescriptor items;       // the entries: 1-based texts and their callbacks
    int captionHeight = 80;          // lowered for short cards
    COLORREF averageColour = 0;      // mean of the preview's first row, measured by Draw

    CubeGrid(PanelPainter preview, std::wstring title, std::wstring description, ListPanelDescriptor items);

    // 0 when the cursor is on the card (a pending click opens the category), else -1.
    int HandleMouse() override;
    // The card's cell in client pixels; returns 0.
    int SetRect(int x, int y, int cx, int cy) override;
    // The rising title panel, on a thread of its own.
    void StartHoverAnimation() override;
    // Paints the card on the DC of the window's paint.
    virtual void Draw(HWND window, HDC dc);
    // Remembers the window, then Draw. The control is not used.
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control);
};

// The caption colour K of every card: tone30, lifted by 30 per channel when light.
COLORREF CubeGridCaptionColour();
// The hover animation of one card; run by CubeGridHoverThread.
void CubeGridHoverAnimation(CubeGrid* card);
DWORD WINAPI CubeGridHoverThread(LPVOID card);
