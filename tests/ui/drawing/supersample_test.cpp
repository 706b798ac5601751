/*
 * Runs painters through RenderSupersampled, which hands them a bitmap four times the requested
 * size and averages it down into the global gSupersampleCanvas. The tests read that canvas after
 * the call, so each read sees the latest render only.
 */
#include "ui/drawing/supersample.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/gdi_shapes.h"

using drawing_test::DibCanvas;

namespace {

// Outside the bitmap GetPixel returns CLR_INVALID, which the mask turns into white, so an expected
// 0 also shows that the pixel exists.
COLORREF CanvasAt(int x, int y) { return GetPixel(gSupersampleCanvas.dc, x, y) & 0xFFFFFF; }

void FillWhite(HWND, HDC dc, int factor) {
    RECT all{0, 0, 40 * factor, 20 * factor};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

TEST(RenderSupersampled, LeavesTheLastColumnAndTwoRowsBlack) {
    RenderSupersampled(nullptr, FillWhite, 40, 20);
    ASSERT_NE(gSupersampleCanvas.dc, nullptr);
    EXPECT_EQ(CanvasAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(CanvasAt(38, 17), RGB(255, 255, 255));
    // Column 39 would need source columns 159 to 162, but the 160-wide source ends at 159.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(CanvasAt(39, y), 0u) << y;
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(CanvasAt(x, 18), 0u) << x;
        EXPECT_EQ(CanvasAt(x, 19), 0u) << x;
    }
}

TEST(RenderSupersampled, PainterDrawsAtFourTimesTheSize) {
    int seenFactor = 0;
    SIZE seenSize{};
    RenderSupersampled(nullptr, [&](HWND, HDC dc, int factor) {
        seenFactor = factor;
        BITMAP bm{};
        // The bitmap selected into the DC shows the real size: 30 x 20 becomes 120 x 80.
        GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm);
        seenSize = {bm.bmWidth, bm.bmHeight};
        // A black 4x image with a white square at 4x (40..80, 20..60).
        FillRectAlpha(dc, 40, 20, 40, 40, 255, RGB(255, 255, 255));
    }, 30, 20);
    EXPECT_EQ(seenFactor, 4);
    EXPECT_EQ(seenSize.cx, 120);
    EXPECT_EQ(seenSize.cy, 80);
    // Canvas pixel j reads source columns 4j + 3 .. 4j + 6: pixel 9 (39..42) is three quarters white.
    EXPECT_EQ(CanvasAt(12, 8), RGB(255, 255, 255));
    // Three white columns of four give 255 * 3 / 4, cut to 191. Row 4 below does the same with
    // source rows 19 to 22.
    EXPECT_EQ(CanvasAt(9, 8), RGB(191, 191, 191));
    EXPECT_EQ(CanvasAt(8, 8), 0u);
    EXPECT_EQ(CanvasAt(12, 4), RGB(191, 191, 191));
}

TEST(RenderSupersampled, ReplacesTheCanvasEveryCall) {
    RenderSupersampled(nullptr, FillWhite, 40, 20);
    // This painter draws nothing, so black at (0, 0) shows that the white of the first render is
    // gone.
    RenderSupersampled(nullptr, [](HWND, HDC, int) {}, 10, 10);
    EXPECT_EQ(gSupersampleCanvas.width, 10);
    EXPECT_EQ(CanvasAt(0, 0), 0u);
}

TEST(RenderSupersampled, EmptySizesAndPaintersAreHarmless) {
    RenderSupersampled(nullptr, FillWhite, 0, 20);
    RenderSupersampled(nullptr, FillWhite, 40, -1);
    RenderSupersampled(nullptr, SupersamplePainter{}, 40, 20);
    EXPECT_EQ(CanvasAt(0, 0), 0u);
    RenderSupersampled(nullptr, FillWhite, 1, 1);  // nothing to average
    EXPECT_EQ(CanvasAt(0, 0), 0u);
}
