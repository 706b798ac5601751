/*
 * Checks the GDI shape helpers by drawing into a DibCanvas and reading single pixels back, mostly
 * in pairs on either side of an expected edge. The canvas starts white unless a colour is passed,
 * so an untouched pixel is recognised by its starting colour. Exact comparisons are used for
 * opaque fills, and Near with a tolerance where blending rounds. Each test builds its own canvas,
 * so no drawing carries over; only the toggle tests also depend on the shared theme palette.
 */
#include "ui/drawing/gdi_shapes.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/palette.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;
using drawing_test::TestWindow;

// With x = 100 and width -20 the fill covers columns 80 to 99, so x itself stays outside. The
// pixel count catches stray drawing that the four samples would miss.
TEST(FillRectAlpha, NegativeWidthExtendsToTheLeftOfX) {
    DibCanvas canvas(140, 20);
    FillRectAlpha(canvas.Dc(), 100, 5, -20, 10, 255, RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(79, 8), kWhite);
    EXPECT_EQ(canvas.At(80, 8), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(99, 8), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(100, 8), kWhite);
    EXPECT_EQ(canvas.CountDifferent(kWhite), 20 * 10);
}

// Rows 20 to 29 are filled, and row 30 stays black. Over black, alpha 128 gives 200 * 128 / 255,
// about 100, and the tolerance of 2 absorbs rounding.
TEST(FillRectAlpha, NegativeHeightExtendsAboveYAndAlphaBlends) {
    DibCanvas canvas(40, 40, RGB(0, 0, 0));
    FillRectAlpha(canvas.Dc(), 10, 30, 10, -10, 128, RGB(200, 100, 0));
    EXPECT_EQ(canvas.At(15, 19), RGB(0, 0, 0));
    EXPECT_TRUE(Near(canvas.At(15, 20), RGB(100, 50, 0), 2));
    EXPECT_TRUE(Near(canvas.At(15, 29), RGB(100, 50, 0), 2));
    EXPECT_EQ(canvas.At(15, 30), RGB(0, 0, 0));
}

TEST(FillRectAlpha, ZeroSizeDrawsNothing) {
    DibCanvas canvas(20, 20);
    FillRectAlpha(canvas.Dc(), 5, 5, 0, 10, 255, RGB(1, 2, 3));
    FillRectAlpha(canvas.Dc(), 5, 5, 10, 0, 255, RGB(1, 2, 3));
    EXPECT_EQ(canvas.CountDifferent(kWhite), 0);
}

// Only the source's top-left 10 x 10 is red. Reading the source at the destination offset (20, 20)
// would give blue instead, so red proves that sampling starts at (0, 0).
TEST(BlendDcAlpha, BlendsTheSourcesTopLeftArea) {
    DibCanvas source(30, 30, RGB(0, 0, 255));
    FillRectAlpha(source.Dc(), 0, 0, 10, 10, 255, RGB(255, 0, 0));
    DibCanvas canvas(40, 40, RGB(0, 0, 0));
    BlendDcAlpha(canvas.Dc(), 20, 20, 10, 10, 255, source.Dc());
    EXPECT_EQ(canvas.At(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(29, 29), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 30), RGB(0, 0, 0));
    // The target is still black here, so alpha 64 leaves a red of 255 * 64 / 255 = 64.
    BlendDcAlpha(canvas.Dc(), 0, 0, 10, 10, 64, source.Dc());
    EXPECT_TRUE(Near(canvas.At(5, 5), RGB(64, 0, 0), 2));
}

TEST(DrawToggleSwitch, KnobSitsLeftWhenOffAndRightWhenOn) {
    UpdateThemePalette();
    const COLORREF track = pv::PaletteTone30();
    // A COLORREF keeps red in its low byte, so this is red 0x1A, green 0xBC, blue 0x9C.
    const COLORREF knob = 0x9CBC1A;
    struct Case {
        int state;
        double unit;
        COLORREF left, right;
    };
    for (const Case& c : {Case{0, 1.0, knob, track}, Case{1, 1.0, track, knob}, Case{1, 2.0, track, knob}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " unit " << c.unit);
        DibCanvas canvas(400, 200);
        DrawToggleSwitch(canvas.Dc(), 3, c.state, c.unit);
        // Sample points are given for unit 1.0 and scaled: at unit 2.0, (130, 13) reads pixel
        // (260, 26).
        auto at = [&](double ux, double uy) {
            return canvas.At(static_cast<int>(ux * c.unit), static_cast<int>(uy * c.unit));
        };
        EXPECT_EQ(at(130, 13), c.left);   // the left half of the track
        EXPECT_EQ(at(160, 13), c.right);  // the right half
        // The middle shows the track in both states, so the knob must not reach it from either
        // side.
        EXPECT_EQ(at(145, 13), track);
        EXPECT_EQ(at(145, 1), kWhite);    // above the row
        EXPECT_EQ(at(110, 13), kWhite);
        EXPECT_EQ(at(175, 13), kWhite);
    }
}

TEST(DrawToggleSwitch, OtherStatesDrawNothing) {
    DibCanvas canvas(200, 60);
    DrawToggleSwitch(canvas.Dc(), 1, 2, 1.0);
    DrawToggleSwitch(canvas.Dc(), 1, -1, 1.0);
    EXPECT_EQ(canvas.CountDifferent(kWhite), 0);
}

TEST(GdiShapes, OutlinesAreHollowAndFilledShapesAreSolid) {
    DibCanvas canvas(200, 100);
    DrawRectOutline(canvas.Dc(), 10, 10, 40, 30, 2, RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 25), kWhite);

    DrawRoundRectOutline(canvas.Dc(), 60, 10, 40, 30, 10, 1);
    EXPECT_EQ(canvas.At(80, 10), RGB(0x89, 0x8E, 0x97));
    EXPECT_EQ(canvas.At(80, 25), kWhite);
    EXPECT_EQ(canvas.At(60, 10), kWhite);  // the rounded corner

    DrawFilledRoundRect(canvas.Dc(), 110, 10, 40, 30, 20, nullptr, 18, RGB(0, 0, 200), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(130, 25), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(110, 10), kWhite);

    const POINT triangle[] = {{10, 60}, {60, 60}, {10, 95}};
    DrawFilledPolygon(canvas.Dc(), triangle, 3, RGB(0, 150, 0));
    // At y = 70 the slanted side is near x = 45, so 20 is inside. At y = 90 it is near x = 17, so
    // (55, 90) is outside although the bounding box contains it.
    EXPECT_EQ(canvas.At(20, 70), RGB(0, 150, 0));
    EXPECT_EQ(canvas.At(55, 90), kWhite);
}

TEST(DrawCrossMark, DrawsBothDiagonalsInsideTheInset) {
    DibCanvas canvas(30, 30);
    // An inset of 5 leaves the square from 5 to 25. The points (6, 24) and (23, 7) lie on the
    // rising diagonal, where x + y = 30, and (15, 5) lies in the gap between the upper arms.
    DrawCrossMark(canvas.Dc(), 0, 0, 30, 30, 5, RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(6, 24), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(23, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    EXPECT_EQ(canvas.At(15, 5), kWhite);
}

TEST(FillClientRect, FillsExactlyTheClientArea) {
    TestWindow window(50, 40);
    DibCanvas canvas(80, 80);
    FillClientRect(window.Get(), canvas.Dc(), RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(49, 39), RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(50, 10), kWhite);
    EXPECT_EQ(canvas.At(10, 40), kWhite);
}
