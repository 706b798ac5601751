/*
 * Tests the arithmetic of the home page without a window: banner and card sizes, tone shifts, the
 * block row with its paging, the page buttons, and the colours and text sizes of a block. Inputs
 * sit on both sides of a threshold where a rule changes, and expected values are written out so
 * that a changed constant shows up here.
 */
#include <gtest/gtest.h>

#include "shell/pages/home_layout.h"
#include "ui/drawing/palette.h"

namespace {

TEST(HomeLayout, DashboardMeasures) {
    EXPECT_EQ(pv::HomeBannerHeight(660), 275);
    EXPECT_EQ(pv::HomeBannerHeight(400), 180);
    // 1089 / 3 is 363, and 1089 / 4 is cut down to 272.
    const pv::DashboardMeasures wide = pv::DashboardMeasuresFor(1089, 1.0);
    EXPECT_EQ(wide.a, 363);
    EXPECT_EQ(wide.b, 272);
    EXPECT_EQ(wide.thanksTextSize, 15);  // 260 is not above 363
    EXPECT_EQ(pv::DashboardMeasuresFor(600, 1.5).thanksTextSize, 12);  // 390 > 200
}

TEST(HomeLayout, ShiftedToneGoesAwayFromItsBrightnessAndIsHeld) {
    // The channel sum picks the direction: 10 and 386 are lightened, 550 is darkened. Each channel
    // is then held on its own, so 245 + 20 stops at 255 and 5 - 20 at 0.
    EXPECT_EQ(pv::ShiftedTone(pv::Rgb(0, 0, 10), 15), pv::Rgb(15, 15, 25));
    EXPECT_EQ(pv::ShiftedTone(pv::Rgb(250, 200, 100), 15), pv::Rgb(235, 185, 85));  // sum 550
    EXPECT_EQ(pv::ShiftedTone(pv::Rgb(129, 129, 128), 20), pv::Rgb(149, 149, 148));  // sum 386
    EXPECT_EQ(pv::ShiftedTone(pv::Rgb(245, 0, 0), 20), pv::Rgb(255, 20, 20));
    EXPECT_EQ(pv::ShiftedTone(pv::Rgb(255, 255, 5), 20), pv::Rgb(235, 235, 0));
}

TEST(HomeLayout, RowColumnsAndPagesByWidth) {
    // A row of n blocks is 170 * n - 30 wide, hence 140, 310, 480, 650 and 820 in the expected
    // starts. With 12 entries in 5 columns, page 3 begins at entry 10 and holds 2. An empty row
    // counts as width 0, not -30.
    const struct {
        int width, entries, page;
        int columns, first, count, startX, pages;
    } cases[] = {
        {729, 1, 1, 2, 0, 1, (729 - 140) / 2 + 30, 1},
        {730, 3, 1, 3, 0, 3, (730 - 480) / 2 + 30, 1},
        {900, 4, 1, 4, 0, 4, (900 - 650) / 2 + 30, 1},
        {730, 6, 2, 3, 3, 3, (730 - 480) / 2 + 30, 2},  // 5 blocks and "新建"
        {1150, 12, 2, 5, 5, 5, (1150 - 820) / 2 + 30, 3},
        {1150, 12, 3, 5, 10, 2, (1150 - 310) / 2 + 30, 3},
        {1150, 12, 4, 5, 15, 0, 1150 / 2 + 30, 3},       // past the last page: nothing
        {400, 3, 2, 2, 2, 1, (400 - 140) / 2 + 30, 2},
    };
    for (const auto& c : cases) {
        const pv::HomeRowLayout row = pv::HomeRowLayoutFor(c.width, c.entries, c.page);
        SCOPED_TRACE(testing::Message() << c.width << " " << c.entries << " " << c.page);
        EXPECT_EQ(row.columns, c.columns);
        EXPECT_EQ(row.first, c.first);
        EXPECT_EQ(row.count, c.count);
        EXPECT_EQ(row.startX, c.startX);
        EXPECT_EQ(row.pageCount, c.pages);
    }
    EXPECT_EQ(pv::ClampHomePage(4, 3), 3);
    EXPECT_EQ(pv::ClampHomePage(0, 3), 1);
    // Even with no pages at all the result is page 1.
    EXPECT_EQ(pv::ClampHomePage(2, 0), 1);
    EXPECT_EQ(pv::ClampHomePage(2, 3), 2);
}

TEST(HomeLayout, PageButtonsCentredOnTheirPitchDrawnOnFifty) {
    EXPECT_EQ(pv::HomePageButtonX(575, 45, 1, 1), 585);
    EXPECT_EQ(pv::HomePageButtonX(500, 45, 3, 1), 455);
    EXPECT_EQ(pv::HomePageButtonX(500, 45, 3, 2), 505);
    EXPECT_EQ(pv::HomePageButtonX(500, 45, 3, 3), 555);
}

TEST(HomeLayout, BlockColoursAndCoverSizes) {
    // Lightening adds 40, 40 and 42. The sum of the lightened colour decides: 722 makes it the
    // body and the own colour the strip, while 272 swaps the two.
    const pv::HomeBlockColours light = pv::HomeBlockColoursFor(pv::Rgb(200, 200, 200));
    EXPECT_EQ(light.body, pv::Rgb(240, 240, 242));
    EXPECT_EQ(light.strip, pv::Rgb(200, 200, 200));
    EXPECT_TRUE(light.darkCoverText);
    const pv::HomeBlockColours dark = pv::HomeBlockColoursFor(pv::Rgb(50, 50, 50));
    EXPECT_EQ(dark.body, pv::Rgb(50, 50, 50));
    EXPECT_EQ(dark.strip, pv::Rgb(90, 90, 92));
    EXPECT_FALSE(dark.darkCoverText);
    // Sum 468 of the lightened colour is already the light case, with a light cover text.
    const pv::HomeBlockColours middle = pv::HomeBlockColoursFor(pv::Rgb(116, 116, 114));
    EXPECT_EQ(middle.body, pv::Rgb(156, 156, 156));
    EXPECT_FALSE(middle.darkCoverText);
    // Indexed by text length from 0 to 8; the sizes do not fall steadily, as length 4 is back at
    // 60.
    const int sizes[] = {60, 60, 50, 30, 60, 20, 20, 20, 20};
    for (int length = 0; length <= 8; ++length) EXPECT_EQ(pv::HomeCoverFontSize(length), sizes[length]) << length;
}

}  // namespace
