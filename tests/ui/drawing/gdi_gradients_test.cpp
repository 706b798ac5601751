/*
 * Checks the three gradient routines by probing colours at known positions and white pixels just
 * outside the painted area. The horizontal and vertical ones step in whole columns or rows and are
 * compared exactly. The angled one is mostly compared with a tolerance, or by which of two points
 * is brighter. Empty sizes must leave the canvas untouched.
 */
#include "ui/drawing/gdi_gradients.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;

TEST(DrawHorizontalGradient, PaintsWidthPlusOneColumnsEndingOnTo) {
    DibCanvas canvas(40, 20);
    // The arguments are x 5, width 10 and height 12; there is no y, so painting starts at row 0.
    // Blue shows the truncation: its step is 5 * 256 / 10 = 128, so column 3 holds 384 / 256 = 1.
    DrawHorizontalGradient(canvas.Dc(), 5, 10, 12, RGB(0, 0, 0), RGB(255, 0, 5));
    EXPECT_EQ(canvas.At(4, 5), kWhite);
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(15, 5), RGB(255, 0, 5));  // column 10 of 0..10
    EXPECT_EQ(canvas.At(16, 5), kWhite);
    EXPECT_EQ(canvas.At(10, 11), canvas.At(10, 0));  // from y 0 to the height
    EXPECT_EQ(canvas.At(10, 12), kWhite);
    // 8.8 fixed point: red step (255 x 256) / 10 = 6528, so column 3 is 19584 / 256 = 76.
    EXPECT_EQ(canvas.At(8, 5), RGB(76, 0, 1));
}

TEST(DrawHorizontalGradient, DescendsAndIgnoresAWidthOfZero) {
    DibCanvas canvas(40, 20);
    DrawHorizontalGradient(canvas.Dc(), 0, 4, 10, RGB(200, 100, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(0, 1), RGB(200, 100, 0));
    // Halfway through a width of 4, red has lost two steps of 200 * 256 / 4 = 12800, which is 100
    // in whole units.
    EXPECT_EQ(canvas.At(2, 1), RGB(100, 50, 0));
    EXPECT_EQ(canvas.At(4, 1), RGB(0, 0, 0));
    DibCanvas untouched(40, 20);
    DrawHorizontalGradient(untouched.Dc(), 0, 0, 10, RGB(200, 100, 0), RGB(0, 0, 0));
    DrawHorizontalGradient(untouched.Dc(), 0, -3, 10, RGB(200, 100, 0), RGB(0, 0, 0));
    EXPECT_EQ(untouched.CountDifferent(kWhite), 0);
}

TEST(DrawVerticalGradient, RunsFromGreyToToInHeightPlusOneRows) {
    DibCanvas canvas(30, 30);
    DrawVerticalGradient(canvas.Dc(), 2, 3, 20, 20, RGB(20, 20, 20));
    EXPECT_EQ(canvas.At(10, 2), kWhite);
    // The start grey of 180 is fixed by the routine; only the end colour is passed in. Row 10 of
    // 20 gives 180 - 160 * 10 / 20 = 100, and the last row, 3 + 20 = 23, reaches the end colour.
    EXPECT_EQ(canvas.At(10, 3), RGB(180, 180, 180));
    EXPECT_EQ(canvas.At(10, 13), RGB(100, 100, 100));
    EXPECT_EQ(canvas.At(10, 23), RGB(20, 20, 20));
    EXPECT_EQ(canvas.At(10, 24), kWhite);
    EXPECT_EQ(canvas.At(1, 10), kWhite);
    // Unlike the rows, the columns get no extra one: x 2 with width 20 ends at column 21.
    EXPECT_EQ(canvas.At(21, 10), canvas.At(2, 10));
    EXPECT_EQ(canvas.At(22, 10), kWhite);
    DibCanvas untouched(30, 30);
    DrawVerticalGradient(untouched.Dc(), 0, 0, 20, 0, RGB(0, 0, 0));
    EXPECT_EQ(untouched.CountDifferent(kWhite), 0);
}

TEST(DrawLinearGradient, AngleZeroRunsTopToBottom) {
    DibCanvas canvas(60, 60);
    DrawLinearGradient(canvas.Dc(), 5, 5, 40, 50, RGB(0, 0, 0), RGB(0, 250, 0), 0);
    EXPECT_TRUE(Near(canvas.At(20, 5), RGB(0, 0, 0), 6));
    EXPECT_EQ(canvas.At(40, 5), canvas.At(20, 5));  // rows are level
    // Row 30 is 25 rows into a height of 50, so half of 250 is expected.
    EXPECT_TRUE(Near(canvas.At(20, 30), RGB(0, 125, 0), 6));
    EXPECT_GT(GetGValue(canvas.At(20, 53)), 230);
    EXPECT_EQ(canvas.At(4, 20), kWhite);   // copied to (x, y) only
    EXPECT_EQ(canvas.At(45, 20), kWhite);
    EXPECT_EQ(canvas.At(20, 55), kWhite);
}

TEST(DrawLinearGradient, AngleNinetyRunsLeftToRight) {
    DibCanvas canvas(60, 60);
    DrawLinearGradient(canvas.Dc(), 0, 0, 50, 40, RGB(250, 0, 0), RGB(0, 0, 0), 90);
    EXPECT_GT(GetRValue(canvas.At(1, 10)), 235);
    EXPECT_EQ(canvas.At(25, 5), canvas.At(25, 35));  // columns are level
    // Column 25 is the middle of the 50 columns, where red has fallen from 250 to about 125.
    EXPECT_TRUE(Near(canvas.At(25, 20), RGB(125, 0, 0), 8));
    EXPECT_LT(GetRValue(canvas.At(48, 20)), 15);
}

TEST(DrawLinearGradient, DiagonalAnglesChangeAlongBothAxes) {
    DibCanvas canvas(60, 60);
    DrawLinearGradient(canvas.Dc(), 0, 0, 60, 60, RGB(0, 0, 0), RGB(0, 0, 240), 45);
    const int corner = GetBValue(canvas.At(2, 2));
    EXPECT_LT(corner, GetBValue(canvas.At(30, 30)));
    EXPECT_LT(GetBValue(canvas.At(30, 30)), GetBValue(canvas.At(57, 57)));
    // Both points have x + y = 50, so at 45 degrees they lie equally far along the gradient.
    EXPECT_TRUE(Near(canvas.At(40, 10), canvas.At(10, 40), 12));  // lines run across the diagonal
}

TEST(DrawLinearGradient, NoLinesStillCopiesTheBitmapAndEmptySizesDrawNothing) {
    DibCanvas canvas(60, 60);
    // 135 degrees: cy / tan + cx is below zero, so the blank bitmap is copied.
    DrawLinearGradient(canvas.Dc(), 10, 10, 20, 40, RGB(255, 0, 0), RGB(0, 255, 0), 135);
    // With width 20 and height 40 the line count is 40 / tan(135) + 20 = -20, so no line is drawn
    // and the copied bitmap stays black.
    EXPECT_EQ(canvas.At(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(35, 15), kWhite);
    DibCanvas untouched(20, 20);
    DrawLinearGradient(untouched.Dc(), 0, 0, 0, 10, RGB(255, 0, 0), RGB(0, 255, 0), 0);
    DrawLinearGradient(untouched.Dc(), 0, 0, 10, 0, RGB(255, 0, 0), RGB(0, 255, 0), 90);
    EXPECT_EQ(untouched.CountDifferent(kWhite), 0);
}
