/*
 * Paints the main window's home in layers: background, selected tab, navigation bar and last the
 * title strip. Tabs register a painter and a mouse handler, stored by tab number, and painting
 * picks the entry for gSelectedTab. The supersampled image of the bar is kept in a memory DC and
 * simply copied while the bar is collapsed, the cache is marked valid and the height is unchanged;
 * otherwise the bar is rendered again.
 */
#include "shell/pages/init_page.h"

#include "shell/main_window.h"
#include "shell/nav_bar.h"
#include "shell/title_bar.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

std::array<TabPainter, kTabCount> gTabPainters = {PaintEmptyTab, PaintEmptyTab, PaintEmptyTab,
                                                  PaintEmptyTab, PaintEmptyTab, PaintEmptyTab};
std::array<TabMouseHandler, kTabCount> gTabMouseHandlers;
HDC gNavBarCacheDc = nullptr;
int gNavBarCacheWidth = 0;

namespace {

HBITMAP gNavBarCacheBitmap = nullptr;
HGDIOBJ gNavBarCacheDisplaced = nullptr;
int gNavBarCacheHeight = 0;  // a cached bar of another height (the window was resized) is stale

void FreeNavBarCache() {
    if (!gNavBarCacheDc) return;
    // GDI does not delete a bitmap that is still selected into a DC, so the displaced one goes
    // back first.
    SelectObject(gNavBarCacheDc, gNavBarCacheDisplaced);
    DeleteObject(gNavBarCacheBitmap);
    DeleteDC(gNavBarCacheDc);
    gNavBarCacheDc = nullptr;
    gNavBarCacheBitmap = nullptr;
    gNavBarCacheDisplaced = nullptr;
}

bool NavBarCacheUsable(int height) {
    return gNavBar.width == kNavBarCollapsedWidth && gNavBarCacheValid && gNavBarCacheWidth == kNavBarCollapsedWidth &&
           gNavBarCacheDc && gNavBarCacheHeight == height;
}

void RenderNavBar(HWND window, HDC dc, int clientWidth, int clientHeight) {
    const int width = gNavBar.width;
    FreeNavBarCache();
    gNavBarCacheWidth = width;
    gNavBarCacheHeight = clientHeight;
    gNavBarCacheDc = CreateCompatibleDC(dc);
    gNavBarCacheBitmap = CreateCompatibleBitmap(dc, clientWidth > 0 ? clientWidth : 1, clientHeight > 0 ? clientHeight : 1);
    // Without a DC or bitmap the bar is left out of this paint and the cache is marked invalid, so
    // the next paint tries again.
    if (!gNavBarCacheDc || !gNavBarCacheBitmap) {
        FreeNavBarCache();
        gNavBarCacheValid = 0;
        return;
    }
    gNavBarCacheDisplaced = SelectObject(gNavBarCacheDc, gNavBarCacheBitmap);
    // The canvas leaves its last column black, so it is one pixel wider than the bar.
    gNavBarUnderlayDc = dc;
    RenderSupersampled(window, PaintNavBar, width + 1, clientHeight);
    // Cleared at once, as dc belongs to the current paint only.
    gNavBarUnderlayDc = nullptr;
    if (gSupersampleCanvas.dc)
        BitBlt(gNavBarCacheDc, 0, gTitleOffset, width, clientHeight, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    BitBlt(dc, 0, 0, width, clientHeight, gNavBarCacheDc, 0, 0, SRCCOPY);
    gNavBarCacheValid = 1;
}

}  // namespace

void RegisterTab(int tab, TabPainter painter, TabMouseHandler mouse) {
    // Numbers out of range are ignored, and 0 is refused because it stays the empty tab shown
    // during a switch.
    if (tab < 1 || tab >= kTabCount) return;
    gTabPainters[tab] = painter ? std::move(painter) : TabPainter(PaintEmptyTab);
    gTabMouseHandlers[tab] = std::move(mouse);
}

void PaintInitPage(HWND window, HDC dc) {
    FillClientRect(window, dc, pv::PaletteColor());
    if (gSelectedTab >= 0 && gSelectedTab < kTabCount && gTabPainters[gSelectedTab])
        gTabPainters[gSelectedTab](window, dc);

    RECT client{};
    GetClientRect(window, &client);
    const int height = client.bottom - client.top;
    if (NavBarCacheUsable(height)) {
        BitBlt(dc, 0, 0, kNavBarCollapsedWidth, height, gNavBarCacheDc, 0, 0, SRCCOPY);
        PaintMainTitleBar(window, dc);
        return;
    }
    RenderNavBar(window, dc, client.right - client.left, height);
    // A bar wider than 134 casts a shadow to its right: eleven one-pixel columns whose alpha falls
    // from 60 at r = 0 through 30 at r = 5 to 0 at r = 10.
    if (gNavBar.width > 134)
        for (int r = 0; r <= 10; ++r)
            FillRectAlpha(dc, gNavBar.width + r, gTitleOffset, 1, height - gTitleOffset, 60 - 6 * r, 0x141414);
    PaintMainTitleBar(window, dc);
}

void GoToInitPage() {
    pv::SwitchPage(pv::kPageInit);
    InvalidateRect(gMainWindow, nullptr, TRUE);
}

void RegisterInitPage() { RegisterPage({pv::kPageInit, PaintInitPage, 3, 0, false}); }
