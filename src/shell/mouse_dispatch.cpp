/*
 * Carries a mouse move of the main window to what lies under it and stops at the first taker: the
 * page's controls, the title bar buttons, then the script panel. Init and Panel1 use the
 * navigation bar and the selected tab, the list and view panels hit-test their descriptors, and
 * other pages use the handler registered under their name. A click is the shared flag
 * gMouseClicked, cleared before its action runs; gMouseHovered records that a hover look is
 * showing. Hover looks go straight onto the window, so a repaint is what removes them.
 */
#include "shell/mouse_dispatch.h"

#include <cwchar>
#include <vector>

#include "shell/main_window.h"
#include "shell/nav_bar.h"
#include "shell/pages/init_page.h"
#include "shell/title_bar_buttons.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/list_pages.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"

std::function<int(HWND window)> gScriptPanelMouse;

namespace {

struct PageHandlerEntry {
    // The pointer is kept as given and the text is not copied, so the name must outlive the table,
    // as a string literal does.
    const wchar_t* page;
    PageMouseHandler handler;
};

// A static inside the function is built at the first call, so a page can register even during
// another file's static initialisation.
std::vector<PageHandlerEntry>& PageHandlers() {
    static std::vector<PageHandlerEntry> handlers;
    return handlers;
}

// Null when the page has no entry. The result points into the vector, so it holds only until a
// registration adds an entry and the storage may move.
const PageMouseHandler* HandlerOfPage(const wchar_t* page) {
    if (!page) return nullptr;
    for (const PageHandlerEntry& entry : PageHandlers())
        if (wcscmp(entry.page, page) == 0) return &entry.handler;
    return nullptr;
}

bool IsTextSet(const wchar_t* text) { return text && *text; }

bool PointIn(HWND window, const RECT& r, LPARAM point) {
    return IsMessagePointInRect(window, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, point) != 0;
}

// A click runs the action; otherwise the hover look is drawn once per hover.
template <class Action, class Hover>
void ClickOrHover(Action action, Hover hover) {
    // The click is cleared first because an action may change the page or run messages; a move
    // handled meanwhile would otherwise fire it a second time.
    if (gMouseClicked == 1) {
        gMouseClicked = 0;
        action();
        return;
    }
    if (gMouseHovered != 0) return;
    hover();
    gMouseHovered = 1;
}

void FillOnWindow(HWND window, int left, int top, int right, int bottom, COLORREF colour) {
    pv::WindowDc dc(window);
    if (!dc.Get()) return;
    RECT r{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc.Get(), &r, brush.Get());
}

// Init and Panel1: the navigation bar, then the selected tab unless the bar covers it.
bool DispatchInitPage(HWND window, LPARAM point, const RECT& client) {
    if (HitTestNavBar(window, point, client) == 0) return true;
    // The expanded bar covers the tab, so the tab gets no points. The bar's hit test has to come
    // first, because a click outside may just have collapsed it and changed this width.
    if (gNavBar.width == kNavBarExpandedWidth) return false;
    if (gSelectedTab < 0 || gSelectedTab >= kTabCount) return false;
    const TabMouseHandler& tab = gTabMouseHandlers[gSelectedTab];
    return tab && tab(window, point) == 0;
}

bool DispatchListPanel(HWND window, LPARAM point, const RECT& client) {
    const ListPanelDescriptor& list = gListPanel;
    // Slot 0 is not used and the first empty text ends the list, so rows after a gap cannot be
    // reached.
    for (int row = 1; row < pv::kPanelSlots && row < static_cast<int>(list.itemTexts.size()); ++row) {
        if (!IsTextSet(list.itemTexts[row])) break;
        const RECT r = pv::ListRowRect(row, client.right);
        if (r.top > 7740) break;
        if (!PointIn(window, r, point)) continue;
        ClickOrHover(
            [&] {
                // The callback table may be shorter than the texts or hold empty entries, and
                // calling an empty std::function throws. The click is spent either way.
                if (row < static_cast<int>(list.itemCallbacks.size()) && list.itemCallbacks[row])
                    list.itemCallbacks[row]();
            },
            [&] {
                pv::WindowDc dc(window);
                if (dc.Get()) AnimateUnderline(dc.Get(), r.left, r.right, r.bottom);
            });
        return true;
    }
    if (PointIn(window, pv::kListBackButton, point)) {
        ClickOrHover(GoToInitPage, [&] { DrawBackButtonHover(window); });
        return true;
    }
    return false;
}

bool DispatchViewPanel(HWND window, LPARAM point, const RECT& client) {
    const ViewPanelDescriptor& view = gViewPanel;
    for (int card = 1; card < pv::kPanelSlots && card < static_cast<int>(view.cardNames.size()); ++card) {
        if (!IsTextSet(view.cardNames[card])) break;
        const RECT r = pv::ViewCardRect(card, client.right);
        if (!PointIn(window, r, point)) continue;
        // The hover look is a bar 5 pixels high on the card's bottom edge. A COLORREF is
        // 0x00BBGGRR, so 0xC85C6C means red 0x6C, green 0x5C, blue 0xC8.
        ClickOrHover(
            [&] {
                if (card < static_cast<int>(view.cardCallbacks.size()) && view.cardCallbacks[card])
                    view.cardCallbacks[card]();
            },
            [&] { FillOnWindow(window, r.left, r.bottom - 5, r.right, r.bottom, 0xC85C6C); });
        return true;
    }
    const RECT& back = pv::kViewBackBox;
    if (PointIn(window, back, point)) {
        ClickOrHover(GoToInitPage,
                     [&] { FillOnWindow(window, back.left, back.bottom - 5, back.right, back.bottom, 0xC85C6C); });
        return true;
    }
    return false;
}

// The page's own controls; true when one of them took the cursor.
bool DispatchToPage(HWND window, LPARAM point, const RECT& client) {
    const wchar_t* page = gCurrentPage;
    if (!page) return false;
    if (pv::IsCurrentPage(pv::kPageInit) || pv::IsCurrentPage(L"Panel1")) return DispatchInitPage(window, point, client);
    if (pv::IsCurrentPageLiteral(pv::kPageListPanel)) return DispatchListPanel(window, point, client);
    if (pv::IsCurrentPageLiteral(pv::kPageViewPanel)) return DispatchViewPanel(window, point, client);
    const PageMouseHandler* handler = HandlerOfPage(page);
    return handler && *handler && (*handler)(window, point) == 0;
}

}  // namespace

// A second registration under the same text replaces the handler, so a page keeps one entry. The
// name must not be null, since wcscmp reads it.
void RegisterPageMouseHandler(const wchar_t* page, PageMouseHandler handler) {
    for (PageHandlerEntry& entry : PageHandlers()) {
        if (wcscmp(entry.page, page) == 0) {
            entry.handler = std::move(handler);
            return;
        }
    }
    PageHandlers().push_back({page, std::move(handler)});
}

int BeginCaptionDrag() {
    // The default window procedure answers this with the system's modal move loop, so the call
    // returns only when the drag is over.
    SendMessageW(gMainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return -1;
}

void DispatchMainMouseMove(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (DispatchToPage(hwnd, lParam, client)) return;
    if (HandleTitleBarButtons(hwnd, lParam, client) == 0) return;
    if (gScriptPanelMouse && gScriptPanelMouse(hwnd) == 0) return;
    // The cursor is over nothing: every hover look goes with the next paint.
    if (gMouseHovered == 1) {
        // Clearing the flag lets the next control entered draw its hover look; while it is 0,
        // moves over empty ground cost no repaint.
        gMouseHovered = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void DrawBackButtonHover(HWND window) {
    pv::WindowDc dc(window);
    if (!dc.Get()) return;
    const COLORREF text = pv::PaletteText();
    const KestrixControlStyle style(text, text, 0xD16B0F, 0, 0, 0, 0, 18, 8);
    // The button gets no text of its own because the arrow and the word have different sizes, 35
    // and 17, and are placed separately on top.
    DrawAcrylicButton(window, dc.Get(), 57, 50, 120, 50, 18, 50, 4, 1, false, L"", style);
    DrawTextAligned(dc.Get(), 61, 51, 40, 40, L"﹤", 35, 1, text);
    DrawTextAligned(dc.Get(), 80, 54, 80, 40, L"返回", 17, 1, text);
}
