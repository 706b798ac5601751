/*
 * Checks the gallery's arithmetic with plain numbers and no window: caption heights, the average
 * colour of a picture row, the measures of the category page and of the tab cards, the texts and
 * icons of entries, and the tab on which the sponsor card appears. The cases sit on both sides of
 * each threshold, so a shifted limit shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/pages/gallery_layout.h"

namespace {

// From a card height of 220 the caption is 80. Below that it is about a third of the card, 72 for
// 219 and 59 for 180, and it never falls under 40, even for height 0.
TEST(GalleryLayout, CaptionHeightFollowsShortCards) {
    const struct {
        int cardHeight;
        int caption;
    } cases[] = {{240, 80}, {220, 80}, {219, 72}, {180, 59}, {121, 40}, {100, 40}, {0, 40}};
    for (const auto& c : cases) EXPECT_EQ(pv::CubeGridCaptionHeight(c.cardHeight), c.caption) << c.cardHeight;
}

TEST(GalleryLayout, AverageSamplesEveryFourthColumnUpTo256) {
    // Column i holds red i, green 2i (as a byte), blue 7.
    std::vector<std::uint32_t> row(300);
    for (int i = 0; i < 300; ++i) row[i] = (static_cast<std::uint32_t>(i & 0xFF) << 16) | ((2 * i & 0xFF) << 8) | 7;

    const pv::RowAverage narrow = pv::AverageOfFirstRow(row.data(), 10);
    EXPECT_EQ(narrow.samples, 3);  // columns 0, 4, 8
    EXPECT_EQ(narrow.red, 4);
    EXPECT_EQ(narrow.green, 8);
    EXPECT_EQ(narrow.blue, 7);

    const pv::RowAverage wide = pv::AverageOfFirstRow(row.data(), 300);
    EXPECT_EQ(wide.samples, 65);  // 0 to 256; column 256 is the last
    // Column 256 is red 0 as a byte: (0 + 4 + ... + 252 + 0) / 65.
    EXPECT_EQ(wide.red, (63 * 64 * 4 / 2) / 65);

    // No columns or no row gives zero samples instead of a division by zero or a read through
    // null.
    EXPECT_EQ(pv::AverageOfFirstRow(row.data(), 0).samples, 0);
    EXPECT_EQ(pv::AverageOfFirstRow(nullptr, 10).samples, 0);
}

// The card side is a fifth of the width, at most 240. The row width is what two indents leave,
// less 200 and at least 280: 640 - 156 - 200 = 284.
TEST(GalleryLayout, CategoryPageMeasures) {
    const pv::CategoryLayout wide = pv::CategoryLayoutFor(1150, 660, 40);
    EXPECT_EQ(wide.cardSide, 230);
    EXPECT_EQ(wide.rowIndent, 230);
    EXPECT_EQ(wide.rowWidth, 490);
    EXPECT_EQ(wide.cardInset, 190);
    EXPECT_EQ(wide.area, 510);
    EXPECT_EQ(wide.cardTop, 220);  // max(220, 40 + 255 - 230 + 150 = 215)

    const pv::CategoryLayout narrow = pv::CategoryLayoutFor(640, 900, 40);
    EXPECT_EQ(narrow.cardSide, 128);
    EXPECT_EQ(narrow.rowIndent, 78);
    EXPECT_EQ(narrow.rowWidth, 284);   // 640 - 156 = 484 is at least 481
    EXPECT_EQ(narrow.cardTop, 437);    // 40 + 375 - 128 + 150

    EXPECT_EQ(pv::CategoryLayoutFor(2000, 800, 40).cardSide, 240);
    EXPECT_EQ(pv::CategoryLayoutFor(600, 800, 40).rowWidth, 280);  // 600 - 140 = 460 is too narrow
}

TEST(GalleryLayout, HeaderTextAndRowIcons) {
    EXPECT_STREQ(pv::CategoryHeaderText(L"支持创作"), L"选项");
    EXPECT_STREQ(pv::CategoryHeaderText(L"日历本"), L"添加新组件");
    EXPECT_STREQ(pv::CategoryRowIcon(L"更多选项"), L"...");
    EXPECT_STREQ(pv::CategoryRowIcon(L"箱子(更多)"), L"...");
    EXPECT_STREQ(pv::CategoryRowIcon(L"新建便签纸"), L"+");
}

}  // namespace

namespace {

// A client wider than 900 gives the full 240; otherwise the width is 22 hundredths of it, at least
// 140, so 800 gives 176. The height is 240 above 650, else it equals the width.
TEST(GalleryLayout, TabCardsFollowTheClientSize) {
    const struct {
        int w, h, cardWidth, cardHeight;
    } cases[] = {{1150, 660, 240, 240}, {800, 600, 176, 176}, {600, 900, 140, 240},
                 {901, 651, 240, 240}, {900, 650, 198, 198}, {500, 400, 140, 140}, {1300, 600, 240, 240}};
    for (const auto& c : cases) {
        const pv::GalleryCardSize size = pv::GalleryCardSizeFor(c.w, c.h);
        EXPECT_EQ(size.width, c.cardWidth) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.cardHeight) << c.w << "x" << c.h;
    }
}

// Slots outside the two lists, such as 0, 4 or 10, put the card on neither tab.
TEST(GalleryLayout, SponsorCardJoinsTheTabOfItsSlot) {
    for (int slot = 0; slot <= 10; ++slot) {
        EXPECT_EQ(pv::SponsorCardOnTab(2, slot), slot == 3 || slot == 7) << slot;
        EXPECT_EQ(pv::SponsorCardOnTab(3, slot), slot == 1 || slot == 2 || slot == 9) << slot;
        EXPECT_FALSE(pv::SponsorCardOnTab(1, slot));
    }
}

}  // namespace
