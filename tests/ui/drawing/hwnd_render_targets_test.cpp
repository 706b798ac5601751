/*
 * Follows the Direct2D target that DrawWithHwndTarget keeps for a window in gHwndRenderTargets:
 * made at the first paint, reused by later ones, set to null when EndDraw fails, and erased when
 * the window is destroyed. PaintOnce drives most of these steps and reports which target the
 * painter received. The map is global, so the tests look only at the entry of their own window.
 */
#include "ui/drawing/hwnd_render_targets.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"

using drawing_test::TestWindow;

namespace {

// The targets need the Direct2D factory, and a failed ASSERT in SetUp keeps the test body from
// running.
class HwndTargets : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateDrawingFactories()); }
};

// Returns null when the painter was not called. The pointer is borrowed and only good for
// comparison, since the target may be gone once the call returns.
ID2D1RenderTarget* PaintOnce(HWND hwnd, const D2DPainter& extra = {}) {
    ID2D1RenderTarget* seen = nullptr;
    DrawWithHwndTarget(hwnd, [&](HWND, ID2D1RenderTarget* target) {
        seen = target;
        FillRectD2D(target, RGB(0, 128, 0), 0, 0, 50, 50, 1.0f);
        if (extra) extra(hwnd, target);
    });
    return seen;
}

}  // namespace

TEST_F(HwndTargets, TargetIsMadeAtTheFirstPaintAndKept) {
    TestWindow window(120, 90, true);
    ID2D1RenderTarget* first = PaintOnce(window.Get());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(gHwndRenderTargets.count(window.Get()), 1u);
    // operator[] inserts a null entry for an unknown window, so count is checked before it.
    ID2D1HwndRenderTarget* kept = gHwndRenderTargets[window.Get()];
    EXPECT_EQ(static_cast<ID2D1RenderTarget*>(kept), first);
    const D2D1_SIZE_U size = kept->GetPixelSize();
    EXPECT_EQ(size.width, 120u);
    EXPECT_EQ(size.height, 90u);
    float dpiX = 0, dpiY = 0;
    kept->GetDpi(&dpiX, &dpiY);
    EXPECT_EQ(dpiX, 96.0f);
    EXPECT_EQ(PaintOnce(window.Get()), first);
    // Resizing the window does not resize its target; the host does that.
    SetWindowPos(window.Get(), nullptr, 0, 0, 200, 150, SWP_NOZORDER | SWP_NOMOVE);
    PaintOnce(window.Get());
    EXPECT_EQ(gHwndRenderTargets[window.Get()]->GetPixelSize().width, 120u);
}

TEST_F(HwndTargets, TargetsAreGdiCompatible) {
    TestWindow window(60, 60, true);
    bool gotDc = false;
    PaintOnce(window.Get(), [&](HWND hwnd, ID2D1RenderTarget* target) {
        // The callback can only receive a DC if the target was created with GDI-compatible usage.
        DrawGdiOnD2D(hwnd, target, [&](HWND, HDC dc) { gotDc = dc != nullptr; });
    });
    EXPECT_TRUE(gotDc);
}

TEST_F(HwndTargets, AFailedEndDrawDropsTheTargetAndTheNextPaintMakesANewOne) {
    TestWindow window(80, 60, true);
    ASSERT_NE(PaintOnce(window.Get()), nullptr);
    // A solid opacity brush is an error that EndDraw reports, as it reports a lost device.
    PaintOnce(window.Get(), [](HWND, ID2D1RenderTarget* target) {
        ID2D1RectangleGeometry* geometry = nullptr;
        ID2D1SolidColorBrush* brush = nullptr;
        gD2DFactory->CreateRectangleGeometry(D2D1::RectF(0, 0, 10, 10), &geometry);
        target->CreateSolidColorBrush(D2D1::ColorF(0.0f, 0.0f, 0.0f), &brush);
        // FillGeometry returns nothing; Direct2D holds the error until EndDraw, after this painter
        // has finished.
        target->FillGeometry(geometry, brush, brush);
        brush->Release();
        geometry->Release();
    });
    // The key stays in the map with a null target, and the next paint fills that same entry.
    ASSERT_EQ(gHwndRenderTargets.count(window.Get()), 1u);
    EXPECT_EQ(gHwndRenderTargets[window.Get()], nullptr);
    EXPECT_NE(PaintOnce(window.Get()), nullptr);
    EXPECT_NE(gHwndRenderTargets[window.Get()], nullptr);
}

TEST_F(HwndTargets, DestroyingTheWindowErasesItsEntry) {
    TestWindow window(80, 60, true);
    // A copy of the handle, so that the lookups after Destroy still use the old value.
    const HWND hwnd = window.Get();
    ASSERT_NE(PaintOnce(hwnd), nullptr);
    ASSERT_EQ(gHwndRenderTargets.count(hwnd), 1u);
    window.Destroy();
    EXPECT_EQ(gHwndRenderTargets.count(hwnd), 0u);
    // A paint on the destroyed handle must neither run its painter nor add the entry again.
    DrawWithHwndTarget(hwnd, [](HWND, ID2D1RenderTarget*) { ADD_FAILURE() << "no paint on a dead window"; });
    EXPECT_EQ(gHwndRenderTargets.count(hwnd), 0u);
}

TEST_F(HwndTargets, APainterThatDestroysItsWindowIsSafe) {
    TestWindow window(80, 60, true);
    const HWND hwnd = window.Get();
    // The window goes away while DrawWithHwndTarget is still running, so its remaining steps must
    // not put the entry back.
    PaintOnce(hwnd, [&](HWND, ID2D1RenderTarget*) { window.Destroy(); });
    EXPECT_EQ(gHwndRenderTargets.count(hwnd), 0u);
}
