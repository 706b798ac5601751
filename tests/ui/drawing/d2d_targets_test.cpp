/*
 * Checks what DrawWithDcTarget sets up around a painter: the shared target, bound to the given DC
 * over the window's client rectangle, with an identity transform. Bitmaps larger than the window
 * show the clipping, and a second paint shows that no state leaks from the first. The last test
 * swaps the global target for null and puts it back, since other tests share it.
 */
#include "ui/drawing/d2d_targets.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::TestWindow;

TEST(DrawWithDcTarget, PaintsOnTheDcOverTheClientRectangleWithIdentityTransform) {
    ASSERT_TRUE(CreateDrawingFactories());
    TestWindow window(80, 60);
    DibCanvas canvas(120, 100);
    int calls = 0;
    DrawWithDcTarget(window.Get(), canvas.Dc(), [&](HWND hwnd, ID2D1RenderTarget* target) {
        ++calls;
        EXPECT_EQ(hwnd, window.Get());
        EXPECT_EQ(target, static_cast<ID2D1RenderTarget*>(gDcRenderTarget));
        D2D1_MATRIX_3X2_F m{};
        target->GetTransform(&m);
        EXPECT_EQ(m._11, 1.0f);
        EXPECT_EQ(m._31, 0.0f);
        // A painter leaving a transform behind must not shift the next paint.
        target->Clear(D2D1::ColorF(1.0f, 1.0f, 1.0f));
        target->SetTransform(D2D1::Matrix3x2F::Translation(30, 30));
        // Moved by (30, 30), the square starts at (30, 30) and would reach 230, so the 80 x 60
        // client rectangle is what ends it.
        FillRectD2D(target, RGB(0, 0, 200), 0, 0, 200, 200, 1.0f);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(canvas.At(79, 59), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(20, 20), kWhite);  // the painter's translation applied
    EXPECT_EQ(canvas.At(80, 40), kWhite);  // clipped to the client rectangle
    EXPECT_EQ(canvas.At(40, 60), kWhite);

    // With the old translation still in force this square would start at (30, 30) and (0, 0) would
    // not be red.
    DrawWithDcTarget(window.Get(), canvas.Dc(), [](HWND, ID2D1RenderTarget* target) {
        FillRectD2D(target, RGB(200, 0, 0), 0, 0, 10, 10, 1.0f);
    });
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));
}

TEST(DrawRoundRectWithDcTarget, DrawsOneRoundedRectangle) {
    ASSERT_TRUE(CreateDrawingFactories());
    TestWindow window(100, 100);
    DibCanvas canvas(100, 100);
    DrawRoundRectWithDcTarget(window.Get(), canvas.Dc(), RGB(0, 120, 0), 10, 10, 60, 40, 12, 1.0f, 1.0f, RGB(0, 0, 0),
                              1.0f, false);
    EXPECT_EQ(canvas.At(40, 30), RGB(0, 120, 0));
    EXPECT_EQ(canvas.At(60, 45), RGB(0, 120, 0));
    EXPECT_NE(canvas.At(11, 11), RGB(0, 120, 0));  // the rounded corner
    EXPECT_NE(canvas.At(75, 30), RGB(0, 120, 0));
}

TEST(DrawWithDcTarget, MakesTheSharedTargetAtItsFirstUseWhenTheFactoriesCameAlone) {
    ASSERT_TRUE(CreateFactories());
    // Start-up makes the factories alone; an earlier test may have made the target already.
    ID2D1DCRenderTarget* kept = gDcRenderTarget;
    gDcRenderTarget = nullptr;
    // The factories exist by now, and a repeated call must not make the target as a side effect.
    ASSERT_TRUE(CreateFactories());
    EXPECT_EQ(gDcRenderTarget, nullptr);
    TestWindow window(40, 40);
    DibCanvas canvas(40, 40);
    ID2D1RenderTarget* used = nullptr;
    DrawWithDcTarget(window.Get(), canvas.Dc(), [&](HWND, ID2D1RenderTarget* target) {
        used = target;
        FillRectD2D(target, RGB(0, 0, 200), 0, 0, 40, 40, 1.0f);
    });
    ASSERT_NE(gDcRenderTarget, nullptr);
    EXPECT_EQ(used, static_cast<ID2D1RenderTarget*>(gDcRenderTarget));
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 0, 200));
    EXPECT_EQ(SharedDcRenderTarget(), gDcRenderTarget);  // made once
    // The target made here is released before the kept one returns, or its reference would be
    // lost. With nothing kept, the new target stays as the shared one.
    if (kept) {
        gDcRenderTarget->Release();
        gDcRenderTarget = kept;
    }
}
