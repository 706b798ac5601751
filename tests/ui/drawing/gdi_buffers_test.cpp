/*
 * Checks that painting goes through an off-screen DC and reaches the target only inside the
 * requested rectangle. Painters fill known colours, and the tests then probe pixels on both sides
 * of the edges. The region variant copies from a cached DC when given one and otherwise runs the
 * painter, and both functions throw std::bad_function_call for an empty painter they have to run.
 */
#include "ui/drawing/gdi_buffers.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/gdi_shapes.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::TestWindow;

TEST(PaintBuffered, PainterDrawsTheWholeClientAreaThroughAMemoryDc) {
    TestWindow window(60, 40);
    DibCanvas canvas(100, 100);
    HDC seen = nullptr;
    PaintBuffered(window.Get(), canvas.Dc(), [&](HWND hwnd, HDC dc) {
        EXPECT_EQ(hwnd, window.Get());
        seen = dc;
        FillClientRect(hwnd, dc, RGB(0, 90, 0));
    });
    EXPECT_NE(seen, canvas.Dc());
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 90, 0));
    EXPECT_EQ(canvas.At(59, 39), RGB(0, 90, 0));
    EXPECT_EQ(canvas.At(60, 39), kWhite);
    EXPECT_EQ(canvas.At(59, 40), kWhite);
}

TEST(PaintBuffered, EmptyPainterThrowsBadFunctionCall) {
    TestWindow window(60, 40);
    DibCanvas canvas(100, 100);
    EXPECT_THROW(PaintBuffered(window.Get(), canvas.Dc(), GdiPainter{}), std::bad_function_call);
    EXPECT_EQ(canvas.CountDifferent(kWhite), 0);
}

TEST(PaintRegionBuffered, CopiesFromTheCachedDcAtTheSourceRow) {
    DibCanvas cache(50, 50, RGB(0, 0, 0));
    FillRectAlpha(cache.Dc(), 0, 20, 50, 10, 255, RGB(255, 0, 0));
    DibCanvas canvas(100, 100);
    bool painted = false;
    // The region is 20 by 15 and starts at source row 20, so target row y shows cache row y - 20:
    // row 49 shows row 29, the last of the red band.
    PaintRegionBuffered(nullptr, canvas.Dc(), [&](HWND, HDC) { painted = true; }, 30, 40, 20, 15, 20, cache.Dc());
    EXPECT_FALSE(painted);
    EXPECT_EQ(canvas.At(30, 40), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(49, 49), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(30, 50), RGB(0, 0, 0));  // source row 30 is past the red band
    EXPECT_EQ(canvas.At(50, 40), kWhite);
    EXPECT_EQ(canvas.At(30, 55), kWhite);
}

TEST(PaintRegionBuffered, WithoutACacheThePainterDrawsTheRegion) {
    DibCanvas canvas(100, 100);
    // The blue rows lie above source row 5 and must not reach the canvas. Target row 19 maps to
    // source row 14, the last green one.
    PaintRegionBuffered(nullptr, canvas.Dc(), [](HWND, HDC dc) {
        FillRectAlpha(dc, 0, 0, 20, 5, 255, RGB(0, 0, 255));
        FillRectAlpha(dc, 0, 5, 20, 10, 255, RGB(0, 255, 0));
    }, 10, 10, 20, 15, 5, nullptr);
    EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 0));  // painted from source row 5
    EXPECT_EQ(canvas.At(29, 19), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(30, 10), kWhite);
    EXPECT_THROW(PaintRegionBuffered(nullptr, canvas.Dc(), GdiPainter{}, 0, 0, 5, 5, 0, nullptr),
                 std::bad_function_call);
}
