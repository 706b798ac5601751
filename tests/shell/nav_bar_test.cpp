/*
 * Checks the navigation bar of the started program by clicking and moving over it and sampling
 * pixels of its main window. Each test starts the program, then waits for a known pixel before
 * reading others at once, because painting lags behind the start. Selection is read at x 12 and y
 * 95 + 50 * (n - 1), so item 3 is sampled at 195: tone 30 when selected, tone 10 when not.
 */
#include <gtest/gtest.h>

#include "support/program_fixture.h"

using namespace pvtest;

namespace {

// COLORREF holds blue in the high byte: red 0x89, green 0x8E, blue 0x97.
constexpr COLORREF kItemColour = 0x978E89;

using NavigationBar = ProgramTest;

TEST_F(NavigationBar, CollapsedBarShowsItsItemsAndTabOnesSelection) {
    Start(pvtest::SettingsText(1017));
    EXPECT_TRUE(WaitPixel(5, 400, pv::PaletteTone10(), 0));
    EXPECT_TRUE(ColourNear(Pixel(19, 95), kItemColour));            // the home icon's left wall
    EXPECT_TRUE(ColourNear(Pixel(12, 95), pv::PaletteTone30()));   // tab 1's frame
    EXPECT_TRUE(ColourNear(Pixel(12, 145), pv::PaletteTone10()));  // tab 2, not selected
    EXPECT_EQ(Pixel(300, 400), pv::PaletteColor());          // the empty tab
}

TEST_F(NavigationBar, ClickingAnItemMovesTheSelection) {
    Start(pvtest::SettingsText(1017));
    ASSERT_TRUE(WaitPixel(12, 95, pv::PaletteTone30()));
    pvtest::ClickClient(main, 35, 185);  // item 3
    EXPECT_TRUE(WaitPixel(12, 195, pv::PaletteTone30()));
    EXPECT_TRUE(WaitPixel(12, 95, pv::PaletteTone10()));
    // A later repaint from the cache keeps the new tab.
    RestCursor();
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(Flush(main));
    EXPECT_TRUE(ColourNear(Pixel(12, 195), pv::PaletteTone30()));
    EXPECT_TRUE(ColourNear(Pixel(12, 95), pv::PaletteTone10()));
}

TEST_F(NavigationBar, ItemHoverFollowsTheRealCursorNotTheMessagePoint) {
    Start(pvtest::SettingsText(1017));
    const COLORREF face = RGB(48 + 15, 51 + 15, 64 + 15);  // tone10 lightened by 15
    RestCursor();
    ASSERT_TRUE(WaitPixel(9, 140, pv::PaletteTone10()));
    // The message names item 2 while the cursor rests elsewhere; waiting for it to be handled
    // makes the unchanged pixel below meaningful.
    ASSERT_TRUE(SendAndWait(main, WM_MOUSEMOVE, 0, MAKELPARAM(35, 145)));
    EXPECT_TRUE(ColourNear(Pixel(9, 140), pv::PaletteTone10()));
    EXPECT_TRUE(HoverUntilShown(
        [&] {
            pvtest::MoveCursorToClient(main, 35, 145);
            PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
        },
        9, 140, face));
    EXPECT_TRUE(RestUntilShown(9, 140, pv::PaletteTone10()));
}

TEST_F(NavigationBar, MenuIconExpandsTheBarAndAClickOutsideCollapsesIt) {
    Start(pvtest::SettingsText(1017));
    const COLORREF page = pv::PaletteColor();
    ASSERT_TRUE(WaitPixel(100, 400, page, 0));
    // The first round collapses the bar with the menu icon itself, the second with a click on the
    // page.
    for (POINT collapseAt : {POINT{30, 20}, POINT{600, 400}}) {
        pvtest::ClickClient(main, 30, 20);
        // The tinted, blurred page under the bar and the shadow to its right.
        EXPECT_TRUE(WaitPixel(120, 95, pv::PaletteTone30()));  // the frame reaches across
        EXPECT_TRUE(pvtest::WaitFor([&] { return GetBValue(Pixel(140, 400)) < GetBValue(page); }));
        EXPECT_TRUE(ColourNear(Pixel(100, 400), pv::PaletteTone10(), 4));
        // Tone 10 matched with a tolerance could also fit a similar page colour, so the bare page
        // is ruled out separately.
        EXPECT_FALSE(ColourNear(Pixel(100, 400), page, 2));
        pvtest::ClickClient(main, collapseAt.x, collapseAt.y);
        EXPECT_TRUE(WaitPixel(100, 400, page, 0));
        // The shadow must be gone too before the next round expands the bar again.
        EXPECT_TRUE(WaitPixel(140, 400, page, 0));
    }
}

}  // namespace
