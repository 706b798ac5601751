/*
 * Rebuilds the home dashboard's short-lived controls at each paint and passes mouse events to
 * them. A paint resets both control containers, retires the previous paint's objects, then draws
 * the banner, the row of blocks and the page buttons in that order, leaving the container filled
 * for the mouse dispatch that follows. The blocks in gHomeBlocks are kept from paint to paint,
 * while the banner, the first tile and the pager are new each time.
 */
#include "shell/pages/home_tab.h"

#include <memory>
#include <vector>

#include "shell/pages/home_banner.h"
#include "shell/pages/home_blocks.h"
#include "shell/pages/home_layout.h"
#include "shell/pages/home_page_control.h"
#include "shell/pages/init_page.h"
#include "shell/title_bar.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/palette.h"

namespace {

// The objects the last paint made: the banner, the "新建" tile and the page buttons.
std::vector<Kestrix::KestrixControl*> gPaintObjects;

void RetirePaintObjects() {
    for (Kestrix::KestrixControl* object : gPaintObjects) RetireHomeObject(object);
    gPaintObjects.clear();
}

template <class T>
T* Keep(T* object) {
    gPaintObjects.push_back(object);
    return object;
}

}  // namespace

void PaintHomeTab(HWND w, HDC dc) {
    RECT client{};
    GetClientRect(w, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int bannerHeight = pv::HomeBannerHeight(height);
    gHomeTabControls.Reset(w, dc);
    gBlockEditorControls.Reset(w, dc);
    // Nothing refers to the last paint's objects any more, unless a handler is running.
    RetirePaintObjects();
    FreeRetiredHomeObjects();

    pv::HomeBanner* banner = Keep(new pv::HomeBanner);
    banner->x = 60;
    banner->y = static_cast<int>(gTitleOffset + 50 * gDpiScale);
    // The banner starts at the right edge of the 60-pixel collapsed bar and ends one pixel short
    // of the client's right edge: 60 + (width - 61) = width - 1.
    banner->cx = width - 61;
    banner->cy = bannerHeight;
    gHomeTabControls.PlaceInGrid(banner);
    banner->AttachAndDraw(gHomeTabControls.window, gHomeTabControls.dc, nullptr);
    gHomeTabControls.controlRefs.push_back(banner);

    HomeBlockLayout layout;
    layout.top = bannerHeight;
    layout.width = width;
    layout.height = 100;
    layout.container = &gHomeTabControls;
    pv::HomeBlock* newTile =
        Keep(new pv::HomeBlock(pv::PaletteTone30(), L"新建", L"+", [w] { OpenBlockEditor(w); }, L"NULL"));
    layout.blocks.push_back(newTile);
    for (std::size_t i = 0; i < gHomeBlocks.size(); ++i) {
        // Renumbered at every paint, so an index still matches its place after a block is deleted.
        // In the row each block sits one place later, behind the tile.
        gHomeBlocks[i]->index = static_cast<int>(i);
        layout.blocks.push_back(gHomeBlocks[i]);
    }
    // Deletions never leave the row on a page past the last.
    gHomeBlockPage =
        pv::ClampHomePage(gHomeBlockPage, pv::HomeRowLayoutFor(width, static_cast<int>(layout.blocks.size()), 1).pageCount);
    LayoutHomeBlocks(layout);

    pv::HomePageControl* pager = Keep(new pv::HomePageControl(layout.pageCount));
    pager->SetPagerRect(width / 2, height - 60, 45, 45);
    gHomeTabControls.PlaceInGrid(pager);
    pager->AttachAndDraw(w, dc, nullptr);
    gHomeTabControls.controlRefs.push_back(pager);

    // Painted last so that the editor lies over the rest of the tab.
    if (gBlockEditorOpen == 1) PaintBlockEditor(w, dc);
}

int HandleHomeTabMouse() {
    // Above 0 for as long as a handler runs, nested calls included.
    ++gHomeMouseDepth;
    const int result = gBlockEditorOpen ? gBlockEditorControls.Dispatch() : gHomeTabControls.Dispatch();
    --gHomeMouseDepth;
    return result;
}

void RegisterHomeTab() {
    RegisterTab(1, PaintHomeTab, [](HWND, LPARAM) { return HandleHomeTabMouse(); });
}
