#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "shell/nav_bar.h"
#include "shell/pages/init_page.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/palette.h"

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance = 3) { return pvtest::ColourNear(a, b, tolerance); }

// One plain window for every test here: destroying windows is slow under Wine.
HWND PageWindow() {
    static HWND window = uitest::MakeTestWindow(1150, 660, WS_POPUP);  // hidden: it must not cover the real program
    return window;
}

// The page painted into a DIB the size of a plain window's client area.
class InitPagePaint : public testing::Test {
protected:
    void SetUp() override {
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        window = PageWindow();
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 0, 0, 1150, 660, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        gNavBar = NavBarState{};
        gNavBarCacheValid = 0;
        gSelectedTab = 1;
    }
    void TearDown() override {
        for (int tab = 1; tab < kTabCount; ++tab) RegisterTab(tab, nullptr);
        gNavBar = NavBarState{};
        gNavBarCacheValid = 0;
        gSelectedTab = 1;
    }
    void Paint(uitest::Canvas& canvas) { PaintInitPage(window, canvas.dc); }

    HWND window = nullptr;
};

TEST_F(InitPagePaint, TheSelectedTabsPainterFillsTheTabAreaAndUnregisteredTabsShowNothing) {
    RegisterTab(4, [](HWND, HDC dc) {
        RECT r{300, 300, 400, 400};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
    });
    uitest::Canvas canvas(1150, 660);
    gSelectedTab = 4;
    Paint(canvas);
    EXPECT_EQ(canvas.At(350, 350), RGB(255, 0, 0));
    gSelectedTab = 5;
    Paint(canvas);
    EXPECT_EQ(canvas.At(350, 350), pv::PaletteColor());
    // Tab 0, drawn while a switch runs, is the empty tab with no selection frame.
    gSelectedTab = 0;
    Paint(canvas);
    EXPECT_EQ(canvas.At(350, 350), pv::PaletteColor());
    EXPECT_TRUE(Near(canvas.At(12, 95), pv::PaletteTone10()));
}

TEST_F(InitPagePaint, CollapsedBarIsCopiedFromItsCacheUntilItMustBeRenderedAgain) {
    uitest::Canvas canvas(1150, 660);
    Paint(canvas);
    ASSERT_EQ(gNavBarCacheValid, 1);
    ASSERT_NE(gNavBarCacheDc, nullptr);
    EXPECT_TRUE(Near(canvas.At(5, 400), pv::PaletteTone10()));
    EXPECT_TRUE(Near(canvas.At(12, 95), pv::PaletteTone30()));  // tab 1's selection frame

    // A mark in the cached image shows that the next paint copies the cache.
    SetPixel(gNavBarCacheDc, 5, 400, RGB(0, 255, 0));
    Paint(canvas);
    EXPECT_EQ(canvas.At(5, 400), RGB(0, 255, 0));

    gNavBarCacheValid = 0;
    Paint(canvas);
    EXPECT_TRUE(Near(canvas.At(5, 400), pv::PaletteTone10()));

    // A window of another height makes the cached bar too short.
    SetPixel(gNavBarCacheDc, 5, 400, RGB(0, 255, 0));
    SetWindowPos(window, nullptr, 0, 0, 1150, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    uitest::Canvas taller(1150, 700);
    Paint(taller);
    EXPECT_TRUE(Near(taller.At(5, 400), pv::PaletteTone10()));
    EXPECT_TRUE(Near(taller.At(5, 690), pv::PaletteTone10()));
}

TEST_F(InitPagePaint, ExpandedBarCoversThePageWithItsTintAndCastsAShadow) {
    gNavBar.width = kNavBarExpandedWidth;
    gNavBar.expanded = 1;
    uitest::Canvas canvas(1150, 660);
    Paint(canvas);
    const COLORREF page = pv::PaletteColor();
    EXPECT_EQ(canvas.At(300, 400), page);
    // The blurred page under the bar is the plain background, tinted with tone10 at 190.
    const COLORREF tinted = canvas.At(100, 400);
    EXPECT_FALSE(Near(tinted, page, 2));
    EXPECT_TRUE(Near(tinted, pv::PaletteTone10(), 4));
    // The shadow darkens the columns right of the bar, fading out.
    EXPECT_LT(GetBValue(canvas.At(140, 400)), GetBValue(page));
    EXPECT_LT(GetBValue(canvas.At(140, 400)), GetBValue(canvas.At(146, 400)));
    EXPECT_EQ(canvas.At(151, 400), page);
    // The selection frame reaches across the wide bar.
    EXPECT_TRUE(Near(canvas.At(120, 95), pv::PaletteTone30()));
}

}  // namespace
