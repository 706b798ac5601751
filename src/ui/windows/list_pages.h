#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// The generic "ListPanel" and "ViewPanel" pages of the main window: a caller fills a
// descriptor and switches to the page. Both are laid out in device pixels.

using PanelPainter = void (*)(HWND window, HDC dc);

struct ListPanelDescriptor {
    std::vector<const wchar_t*> itemTexts;            // 128, 1-based; the first empty text ends the list
    std::vector<std::function<int()>> itemCallbacks;  // the row actions, parallel to the texts
    COLORREF color;                                   // tint of the page
    PanelPainter extraPainter = nullptr;              // painted over the finished page

    ListPanelDescriptor();
};

struct ViewPanelDescriptor {
    std::vector<const wchar_t*> cardNames;  // 128, 1-based; the first empty name ends the list
    std::vector<int (*)()> cardCallbacks;
    std::vector<PanelPainter> cardPainters;  // each paints its card into a 240 x 110 DC
    COLORREF color;                          // page background

    ViewPanelDescriptor();
};

extern ListPanelDescriptor gListPanel;
extern ViewPanelDescriptor gViewPanel;

// The list page's blurred backdrop: made at the first paint after ShowListPanel from
// what the window showed then, and stretched over the page at every later paint.
struct ListPanelBackdrop {
    HBITMAP bitmap = nullptr;
    int width = 0;   // client size when it was made
    int height = 0;
    bool valid = false;
};
extern ListPanelBackdrop gListPanelBackdrop;

// The title strip painted over both pages by the main window. Null paints nothing; the
// title bar's module sets it.
extern PanelPainter gMainTitleBarPainter;

// Shows the descriptor's rows: a new backdrop, previous page := current, current :=
// "ListPanel", and the main window invalidated.
void ShowListPanel(ListPanelDescriptor descriptor);

void PaintListPanel(const ListPanelDescriptor& descriptor, HWND hwnd, HDC hdc);
// The page and then `extra` into a client-size memory DC, copied to (0, 0).
void PaintListPanelBuffered(HDC hdc, HWND hwnd, PanelPainter extra, const ListPanelDescriptor& descriptor);
// The main window's painter: slides a newly shown page in (mode 0) or paints it buffered.
void PaintListPanelAnimated(HDC hdc, HWND hwnd, PanelPainter extra, int mode, const ListPanelDescriptor& descriptor);

void PaintViewPanel(const ViewPanelDescriptor& descriptor, HWND hwnd, HDC hdc);
void PaintViewPanelBuffered(HDC hdc, HWND hwnd, PanelPainter extra, const ViewPanelDescriptor& descriptor);
void PaintViewPanelAnimated(HDC hdc, HWND hwnd, PanelPainter extra, int mode, const ViewPanelDescriptor& descriptor);
// The card painter of an empty slot: the card in 0x5B524D.
void PaintDefaultViewCard(HWND hwnd, HDC hdc);

// Makes the main window paint both pages (the page table); called once at start-up.
void RegisterListPages();

// Hit geometry of the two pages, shared with the main window's mouse handling.
namespace pv {
inline constexpr int kPanelSlots = 128;  // entry 0 is never shown
// List row i (1-based) of a client area `clientWidth` wide.
RECT ListRowRect(int row, int clientWidth);
inline constexpr RECT kListBackButton{58, 50, 178, 90};
// View card i (1-based): three columns centred on the client area.
RECT ViewCardRect(int card, int clientWidth);
inline constexpr RECT kViewBackBox{1, 40, 41, 80};
}  // namespace pv
