/*
 * Shows the components saved in one of two files as a text list and can outline them at their
 * places on the screen. Painting reads the file of the current tab again each time, so the list
 * follows the file without a cache. The page is rendered enlarged, copied in below the title bar,
 * and the title bar is drawn over it. The mouse handler uses the same button table as the painter;
 * it switches tabs by changing gExtensionsTab and asking for a repaint.
 */
#include "shell/pages/extensions_page.h"

#include <io.h>

#include <algorithm>

#include "markup/kxs_document.h"
#include "markup/kxs_text.h"
#include "shell/mouse_dispatch.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

int gExtensionsTab = 1;
BYTE gExtensionsVisualised = 0;

namespace {

constexpr COLORREF kButtonFill = 0xC85C6C;
constexpr COLORREF kHoverBar = 0xFA8E9E;
constexpr COLORREF kVisualisedText = 0xEF892D;

struct PageButton {
    int x;  // from the left, or from the right edge when negative
    const wchar_t* text;
};
constexpr PageButton kBack{40, L"< 返回"};
constexpr PageButton kVisualise{140, L"可视化"};
constexpr PageButton kNotesTab{-400, L"便签纸"};
constexpr PageButton kClocksTab{-310, L"时钟"};

// In a client 1000 wide, -400 gives 600 and -310 gives 690, so these buttons keep their distance
// from the right edge.
int LeftOf(const PageButton& b, int width) { return b.x < 0 ? width + b.x : b.x; }

// Tab 2 selects the clocks; any other value falls back to the sticky notes.
std::string FileOfTab(int tab) {
    return std::string(gDataPaths.componentsDirA) + (tab == 2 ? "\\Pavolet_Clocks.kxs" : "\\Pavolet_StickyNotes.kxs");
}

// Rows are placed by slot number, not by count: slot 1 is at 68 and slot 31 at 758, and a disabled
// slot leaves a gap.
int RowTop(int slot) { return 45 + 23 * slot; }

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void DrawOnScreen(const std::vector<SavedComponent>& components) {
    // The desktop's DC paints over whatever is on the screen, with the saved rectangles taken as
    // screen coordinates. Nothing keeps these marks, so they last only until the windows below
    // repaint.
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    if (!dc) return;
    {
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteText()));
        for (const SavedComponent& c : components) {
            FillRect(dc, &c.rect, brush.Get());
            DrawTextAligned(dc, c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top,
                            c.text.c_str(), 18, 1, kVisualisedText);
        }
    }
    ReleaseDC(desktop, dc);
}

void DrawHoverBar(HWND window, int left, int right) {
    // The bar is drawn once per hover, directly on the window, and lasts until the next paint.
    if (gMouseHovered != 0) return;
    const int bottom = gTitleOffset + 60;
    {
        pv::WindowDc dc(window);
        if (dc.Get()) {
            RECT bar{left, bottom - 5, right, bottom};
            pv::GdiBrush brush(CreateSolidBrush(kHoverBar));
            FillRect(dc.Get(), &bar, brush.Get());
        }
    }
    gMouseHovered = 1;
}

bool Hit(HWND window, const PageButton& b, int width, LPARAM point) {
    // The painter puts the buttons at y 20 inside the page canvas; here gTitleOffset is added to
    // get window coordinates.
    return IsMessagePointInRect(window, LeftOf(b, width), gTitleOffset + 20, 80, 40, nullptr, point) != 0;
}

// Consumes the pending click, so one release triggers one action.
bool TakeClick() {
    if (gMouseClicked != 1) return false;
    gMouseClicked = 0;
    return true;
}

void ShowTab(HWND window, int tab) {
    gExtensionsTab = tab;
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

bool ReadSavedComponents(int tab, std::vector<SavedComponent>& out) {
    out.clear();
    const std::string path = FileOfTab(tab);
    // Mode 0 tests only for existence. A missing file gives false and an empty list, unlike a file
    // without enabled slots, which gives true.
    if (_access(path.c_str(), 0) != 0) return false;
    for (int slot = 1; slot <= 31; ++slot) {
        KxsFileDocument doc(path.c_str());
        doc.section = std::to_string(slot);
        // By name: section "1" would otherwise read slot 10's object when "1" is missing.
        const std::string object = "Object";
        // Starting from 0 means that a slot for which the read delivers nothing is skipped like a
        // disabled one.
        int enable = 0;
        doc.Get<int>("enable", enable, object);
        if (enable == 0) continue;
        int x = 0, y = 0, cx = 0, cy = 0;
        doc.Get<int>("x", x, object);
        doc.Get<int>("y", y, object);
        doc.Get<int>("cy", cy, object);
        SavedComponent c;
        c.slot = slot;
        if (tab == 2) {
            // A clock's width is derived from its height: cy 50 gives cx 300. Its text is a fixed
            // placeholder.
            cx = 6 * cy;
            c.text = L"NULL";
        } else {
            doc.Get<int>("cx", cx, object);
            wchar_t* text = GetKxsTextInObject(doc, "txt", object);
            c.text = text ? text : L"";
            // The returned text is a heap array owned by this caller; deleting null is harmless.
            delete[] text;
        }
        c.rect = {x, y, x + cx, y + cy};
        out.push_back(c);
    }
    return true;
}

std::wstring SavedComponentLine(const SavedComponent& c) {
    return L"x:" + std::to_wstring(c.rect.left) + L"  |  y:" + std::to_wstring(c.rect.top) + L"  |  width:" +
           std::to_wstring(c.rect.right - c.rect.left) + L"  |  height:" + std::to_wstring(c.rect.bottom - c.rect.top) +
           L"  |  text:" + c.text + L"\t";
}

int LoadSavedComponentList(HDC dc, int k, int visualise) {
    std::vector<SavedComponent> components;
    if (!ReadSavedComponents(gExtensionsTab, components)) return -1;
    // This branch uses neither dc nor k, which is why the mouse handler may pass null and 0.
    if (visualise == 1) {
        DrawOnScreen(components);
        return 0;
    }
    for (const SavedComponent& c : components)
        DrawTextAligned(dc, 140 * k, RowTop(c.slot) * k, 800 * k, 23 * k, SavedComponentLine(c).c_str(), 18 * k, 0,
                        pv::PaletteText());
    return 0;
}

void PaintExtensionsPage(HWND hwnd, HDC dc, int k) {
    const SIZE size = ClientSize(hwnd);
    {
        RECT all{0, 0, k * size.cx, k * size.cy};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteColor()));
        FillRect(dc, &all, brush.Get());
    }
    for (const PageButton& b : {kBack, kVisualise, kNotesTab, kClocksTab})
        DrawFilledRoundRect(dc, LeftOf(b, size.cx) * k, 20 * k, 80 * k, 40 * k, 10 * k, b.text, 18 * k, kButtonFill,
                            pv::PaletteText());
    LoadSavedComponentList(dc, k, 0);
}

void PaintExtensionsPageCallback(HWND hwnd, HDC hdc) {
    const SIZE size = ClientSize(hwnd);
    // With a client of 1000 x 700 the size arguments are 1005 and 665, and 1000 x 660 of the
    // result is copied to y 40. The title bar is painted afterwards.
    RenderSupersampled(hwnd, PaintExtensionsPage, std::max(size.cx + 5, size.cy - 35), size.cy - 35);
    if (gSupersampleCanvas.dc) BitBlt(hdc, 0, 40, size.cx, size.cy - 40, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    PaintMainTitleBar(hwnd, hdc);
}

int HandleExtensionsMouse(HWND hwnd, LPARAM point) {
    const int w = ClientSize(hwnd).cx;
    if (Hit(hwnd, kVisualise, w, point)) {
        if (TakeClick()) {
            gExtensionsVisualised = 1;
            LoadSavedComponentList(nullptr, 0, 1);
        }
        DrawHoverBar(hwnd, 139, 219);
        return 0;
    }
    if (Hit(hwnd, kNotesTab, w, point)) {
        if (TakeClick()) ShowTab(hwnd, 1);
        DrawHoverBar(hwnd, w - 401, w - 321);
        return 0;
    }
    if (Hit(hwnd, kClocksTab, w, point)) {
        if (TakeClick()) ShowTab(hwnd, 2);
        DrawHoverBar(hwnd, w - 311, w - 231);
        return 0;
    }
    // Reached only when the cursor is off the visualise button and both tabs, so the outlines stay
    // while it rests on one of those three.
    if (gExtensionsVisualised == 1) {
        // Every window repaints over the drawn rectangles.
        InvalidateRect(nullptr, nullptr, TRUE);
        gExtensionsVisualised = 0;
    }
    // -1 tells the caller that no button of this page is under the cursor.
    if (!Hit(hwnd, kBack, w, point)) return -1;
    if (TakeClick()) {
        pv::SwitchPage(pv::kPageInit);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    DrawHoverBar(hwnd, 39, 119);
    return 0;
}

// Painter and mouse handler are registered under the same page id, so the two must be kept in
// step.
void RegisterExtensionsPage() {
    RegisterPage({pv::kPageExtensions, PaintExtensionsPageCallback, 0, 0, false});
    RegisterPageMouseHandler(pv::kPageExtensions, HandleExtensionsMouse);
}
