#pragma once

// A gallery tab for the tests, made as the gallery's tab painters make theirs: the tab's
// container laid out in fixed 240 x 240 cells from (110, title + 50), one card of a plain
// red preview, the sponsor card when gRandomSlot is 3, and the category page over it all
// while one is open. Shown as tab 2 of the program's own "Init" page in this process.

#include <windows.h>

#include "shell/pages/category_page.h"
#include "shell/pages/cube_grid.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/init_page.h"
#include "shell/pages/sponsor_card.h"
#include "shell/nav_bar.h"
#include "shell/settings.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"

namespace gallerytest {

constexpr COLORREF kPreviewRed = RGB(200, 40, 40);
inline constexpr int kCardX = 110, kCardY = 90, kCardSide = 240;  // the first cell
inline constexpr int kSponsorX = 390;                               // the second

inline KestrixControlContainer gTabControls;
inline CubeGrid* gCard = nullptr;
inline int gRowClicks[3] = {};

inline void PaintRedPreview(HWND, HDC dc) {
    HBRUSH brush = CreateSolidBrush(kPreviewRed);
    RECT all{0, 0, 240, 240};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

inline ListPanelDescriptor TestItems() {
    ListPanelDescriptor items;
    items.itemTexts[1] = L"新建测试组件";
    items.itemCallbacks[1] = [] { return ++gRowClicks[1]; };
    items.itemTexts[2] = L"更多选项";
    items.itemCallbacks[2] = [] { return ++gRowClicks[2]; };
    return items;
}

inline void PaintTestTab(HWND window, HDC dc) {
    gTabControls.ResetWithLayout(window, dc, 1, kCardX, gTitleOffset + 50, kCardSide, kCardSide, 40);
    if (!gCard) gCard = new CubeGrid(PaintRedPreview, L"测试组件", L"只为测试\n而存在.", TestItems());
    gTabControls.PlaceInGrid(gCard);
    gCard->AttachAndDraw(gTabControls.window, gTabControls.dc, nullptr);
    gTabControls.controlRefs.push_back(gCard);
    if (gRandomSlot == 3) AddSponsorCard(window, gTabControls);
    if (gCategoryOpen) PaintCategoryPage(window, dc);
}

// The main window on "Init" with the test tab selected and no category open.
inline HWND ShowGalleryTab() {
    RegisterInitPage();
    RegisterTab(2, PaintTestTab, [](HWND, LPARAM) { return DispatchGalleryTabMouse(gTabControls); });
    gSelectedTab = 2;
    gCategoryOpen = 0;
    gMouseHovered = 0;
    gMouseClicked = 0;
    gStopAnimations = 0;
    gRowClicks[1] = gRowClicks[2] = 0;
    HWND main = pagetest::ShowMainWindowOn(pv::kPageInit);
    pagetest::PumpUntil([] { return gCard != nullptr; }, 2000);
    return main;
}

// A click with the real cursor on (x, y), as the cards and the rows read the cursor.
inline void Click(HWND main, int x, int y) {
    pvtest::MoveCursorToClient(main, x, y);
    SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    pvtest::MoveCursorToClient(main, x, y);
    SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pagetest::Settle(main);
}

// Clicks until `done` holds: the display, and its cursor, are shared with other runs.
inline bool ClickUntil(HWND main, int x, int y, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        Click(main, x, y);
        if (pagetest::PumpUntil(done, 500)) return true;
    }
    return false;
}

}  // namespace gallerytest
