#include <gtest/gtest.h>

#include <windows.h>

#include "support/harness/harness.h"
#include "shell/pages/gallery_layout.h"
#include "shell/pages/gallery_test_tab.h"
#include "ui/drawing/palette.h"

using namespace gallerytest;
using pagetest::Blend;
using pagetest::Near;

namespace {

class CubeGridTest : public testing::Test {
protected:
    void SetUp() override {
        gRandomSlot = 0;
        main = ShowGalleryTab();
        ASSERT_NE(gCard, nullptr);
    }
    void TearDown() override {
        gCategoryOpen = 0;
        gMouseClicked = 0;
        pvtest::SetCursorAndSettle(2, 2);
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(900, 600));
        PumpMessagesFor(100);  // teardown: the hover ends and its repaint goes before the next test
        pagetest::HideMainWindow();
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    // The caption colour of the default palette: tone30, too dark to be lifted.
    static COLORREF Caption() { return pv::PaletteTone30(); }

    HWND main = nullptr;
};

TEST_F(CubeGridTest, CardShowsItsPreviewUnderAStripOfItsAverageColour) {
    EXPECT_EQ(gCard->x, kCardX);
    EXPECT_EQ(gCard->y, kCardY);
    EXPECT_EQ(gCard->cx, kCardSide);
    EXPECT_EQ(gCard->averageColour, kPreviewRed);
    EXPECT_EQ(gCard->captionHeight, 80);
    EXPECT_EQ(gCard->window, main);
    const int cx = kCardX + kCardSide / 2;
    EXPECT_TRUE(Near(Pixel(cx, kCardY + 120), kPreviewRed));
    EXPECT_TRUE(Near(Pixel(cx, kCardY + 4), kPreviewRed));  // the top strip
    // The caption, 80 high, ends 20 above the card's bottom in the caption colour.
    EXPECT_TRUE(Near(Pixel(kCardX + kCardSide - 10, kCardY + kCardSide - 70), Caption()));
    EXPECT_TRUE(Near(Pixel(kCardX + kCardSide - 10, kCardY + kCardSide - 90), kPreviewRed));
}

TEST_F(CubeGridTest, HoverRaisesATitlePanelUntilTheCursorLeaves) {
    const int px = kCardX + kCardSide - 30, py = kCardY + 145;  // under the risen panel, above the caption
    ASSERT_TRUE(Near(Pixel(px, py), kPreviewRed));
    const COLORREF panel = Blend(kPreviewRed, ShiftBySum(Caption(), 30), 200);
    bool raised = false;
    for (int attempt = 0; attempt < 5 && !raised; ++attempt) {
        gMouseHovered = 0;
        pvtest::MoveCursorToClient(main, kCardX + 120, kCardY + 100);
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(kCardX + 120, kCardY + 100));
        raised = pagetest::PumpUntil([&] { return Near(Pixel(px, py), panel, 12); }, 1000);
    }
    EXPECT_TRUE(raised) << std::hex << Pixel(px, py);
    EXPECT_EQ(gMouseHovered, 1);
    pvtest::SetCursorAndSettle(2, 2);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(900, 600));
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(px, py), kPreviewRed); }, 2000));
}

TEST_F(CubeGridTest, ClickOpensTheCategoryWithTheCardsColourAndEntries) {
    ASSERT_TRUE(ClickUntil(main, kCardX + 120, kCardY + 100, [] { return gCategoryOpen == 1; }));
    EXPECT_EQ(gCategoryTitle, L"测试组件");
    EXPECT_EQ(gCategoryDescription, L"只为测试\n而存在.");
    EXPECT_EQ(gCategoryColour, kPreviewRed);
    EXPECT_STREQ(gCategoryItems.itemTexts[2], L"更多选项");
    ASSERT_TRUE(pagetest::WaitForCategoryRows(main));

    const SIZE size = pagetest::ClientSizeOf(main);
    const pv::CategoryLayout layout = pv::CategoryLayoutFor(size.cx, size.cy, gTitleOffset);
    // The category's card in the card's colour, and two rows.
    EXPECT_TRUE(Near(Pixel(100 + layout.cardInset / 2, layout.cardTop + 12), kPreviewRed));
    const COLORREF rowBody = ShiftBySum(pv::PaletteTone10(), 20);
    const int rowX = layout.rowIndent + 262;
    EXPECT_TRUE(Near(Pixel(rowX, layout.cardTop + 4), rowBody));
    EXPECT_TRUE(Near(Pixel(rowX, layout.cardTop + 84), rowBody));
    EXPECT_FALSE(Near(Pixel(rowX, layout.cardTop + 164), rowBody));  // no third entry
    // The rows and the close box are the page's controls.
    EXPECT_EQ(gCategoryControls.controls.size(), 5u);
}

TEST_F(CubeGridTest, RowsRunTheirEntriesAndTheCloseBoxGoesBackToTheCards) {
    ASSERT_TRUE(ClickUntil(main, kCardX + 120, kCardY + 100, [] { return gCategoryOpen == 1; }));
    ASSERT_TRUE(pagetest::WaitForCategoryRows(main));
    const SIZE size = pagetest::ClientSizeOf(main);
    const pv::CategoryLayout layout = pv::CategoryLayoutFor(size.cx, size.cy, gTitleOffset);
    const int labelX = layout.rowIndent + 330;
    // While the page is open the card under it takes no clicks; the second row's label does.
    ASSERT_TRUE(ClickUntil(main, labelX, layout.cardTop + 80 + 30, [] { return gRowClicks[2] == 1; }));
    EXPECT_EQ(gRowClicks[1], 0);
    EXPECT_EQ(gCategoryOpen, 1);
    // The arrow beside the first row runs the same entry.
    ASSERT_TRUE(ClickUntil(main, layout.rowIndent + layout.rowWidth + 170, layout.cardTop + 30,
                           [] { return gRowClicks[1] == 1; }));
    // "×"
    ASSERT_TRUE(ClickUntil(main, size.cx - 20, gTitleOffset + 128, [] { return gCategoryOpen == 0; }));
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(kCardX + 120, kCardY + 120), kPreviewRed); }, 2000));
}

}  // namespace
