/*
 * Turns a mouse message over the title strip into a hover look or a button's action.
 * HandleTitleBarButtons tests the rectangles one by one and stops at the first hit. The shared
 * flags gMouseClicked and gMouseHovered decide between acting and drawing, so a button acts once
 * per click and is highlighted once per hover. Panels owned by other parts of the program are
 * opened through gTitleBarHooks.
 */
#include "shell/title_bar_buttons.h"

#include "shell/main_window.h"
#include "shell/nav_bar.h"
#include "shell/pages/init_page.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/util/hooks.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/window_animations.h"

int gDropDownMenuOpen = 0;
TitleBarHooks gTitleBarHooks;

namespace {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

// A click consumes the flag; otherwise the hover look is drawn once per hover.
template <class Click, class Hover>
void ClickOrHover(HWND window, Click click, Hover hover) {
    if (gMouseClicked == 1) {
        // Cleared before the action runs, so nothing the action calls sees the same click as still
        // pending.
        gMouseClicked = 0;
        click();
        return;
    }
    // Hover drawing goes directly to the window, so repeating it on each mouse move would only
    // redraw the same pixels. This function sets the flag but never resets it.
    if (gMouseHovered != 0) return;
    pv::WindowDc dc(window);
    if (dc.Get()) hover(dc.Get());
    gMouseHovered = 1;
}

void HideToTray(HWND window) {
    RollUpMainWindow();
    ShowWindow(window, SW_HIDE);
    // ShowMainWindowFromTray does nothing while this is 1, so it must be cleared for the window to
    // come back.
    gMainShown = 0;
}

void ToggleDropDownMenu(HWND window) {
    // Clicks alternate: the first opens the menu and sets 1, the second just clears it, the third
    // opens again.
    if (gDropDownMenuOpen == 1) {
        gDropDownMenuOpen = 0;
        return;
    }
    pv::CallHook("openDropDownMenu", gTitleBarHooks.openDropDownMenu, window);
    gDropDownMenuOpen = 1;
}

void OpenHomeMenu(HWND window) {
    PopupMenuDescriptor menu;
    menu.height = 132;
    menu.closeMode = kMenuShadowed;
    menu.itemTexts[1] = L"主页";
    menu.itemCallbacks[1] = [] {
        GoToInitPage();
        return 0;
    };
    ShowPopupMenu(window, menu);
}

void ClickMenuIcon(HWND window) {
    // The navigation bar is toggled on the init page alone; on other pages the icon offers a menu
    // that leads back there.
    if (!pv::IsCurrentPage(pv::kPageInit)) {
        OpenHomeMenu(window);
        return;
    }
    // Cleared before either animation, as expanding and collapsing both change what the bar shows.
    gNavBarCacheValid = 0;
    if (gNavBar.expanded)
        CollapseNavBar(window);
    else
        ExpandNavBar(window);
}

}  // namespace

int HandleTitleBarButtons(HWND window, LPARAM point, const RECT& client) {
    const int r = client.right;
    const COLORREF text = pv::PaletteText();
    // Buttons at the right are placed from the client's right edge: at a width of 1000, close
    // covers x 960 to 1000, minimise 920 to 950 and drop-down 880 to 910. The badge and menu icon
    // have fixed positions.
    auto on = [&](int x, int y, int cx, int cy) { return IsMessagePointInRect(window, x, y, cx, cy, nullptr, point) != 0; };

    if (on(r - 40, 0, 40, 40)) {
        ClickOrHover(window, [&] { HideToTray(window); }, [&](HDC dc) {
            FillSolid(dc, r - 40, 0, r, 40, 0x3D4DE8);
            // The fill has covered the mark, so it is drawn again on top.
            DrawCrossMark(dc, r - 40, 0, 40, 40, 14, text);
        });
        return 0;
    }
    if (on(r - 120, 0, 30, 40)) {
        // This button has no hover look, so it handles the click flag itself instead of using
        // ClickOrHover.
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            ToggleDropDownMenu(window);
        }
        return 0;
    }
    if (on(r - 80, 0, 30, 40)) {
        ClickOrHover(window, [&] { ShowWindow(window, SW_MINIMIZE); }, [&](HDC dc) {
            FillSolid(dc, r - 84, 0, r - 44, 40, pv::PaletteTone30());
            FillSolid(dc, r - 69, 20, r - 57, 21, text);
        });
        return 0;
    }
    if (on(184, 12, 35, 20)) {
        ClickOrHover(
            window,
            [&] {
                pv::CallHook("openCreatorsPanel", gTitleBarHooks.openCreatorsPanel, window);
            },
            [](HDC dc) { FillSolid(dc, 184, 30, 219, 32, 0x9CBC1A); });
        // Underlines the badge along its bottom two pixel rows, leaving the text above untouched.
        return 0;
    }
    if (on(18, 8, 24, 24)) {
        ClickOrHover(window, [&] { ClickMenuIcon(window); }, [&](HDC dc) {
            RenderSupersampled(window, DrawMenuIconHoverCallback, 24, 24);
            if (gSupersampleCanvas.dc) BitBlt(dc, 19, 11, 22, 22, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
        });
        return 0;
    }
    // Tells the caller that the point is still free for other handlers.
    return -1;
}
