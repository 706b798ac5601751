/*
 * Draws text through the shared DC target and judges it by the pixels it changes, as exact glyph
 * shapes depend on the installed fonts. Ink paints on a white canvas and returns the bounding box
 * of everything not white; the canvas keeps the picture until the next Ink call, so a test can
 * also count or scan its pixels.
 */
#include "ui/drawing/d2d_text.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_targets.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::TestWindow;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);

class D2DText : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateDrawingFactories()); }
    RECT Ink(const D2DPainter& painter) {
        canvas.Fill(kWhite);
        DrawWithDcTarget(window.Get(), canvas.Dc(), [&](HWND hwnd, ID2D1RenderTarget* t) {
            // The target does not take over the bitmap's white, so it needs a clear of its own
            // before the text.
            t->Clear(D2D1::ColorF(1.0f, 1.0f, 1.0f));
            painter(hwnd, t);
        });
        return canvas.InkBounds(kWhite);
    }
    TestWindow window{300, 160};
    DibCanvas canvas{300, 160};
};

// The box's right edge is exclusive, so the result may be half a pixel off, well within the
// tolerances used.
int CentreX(const RECT& r) { return (r.left + r.right) / 2; }

}  // namespace

TEST_F(D2DText, SegoeIsLeadingUnlessCentredAndStartsAtTheTop) {
    const RECT left = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextSegoeD2D(t, L"Hello", 20, 30, 260, 100, 20, kInk, 1.0f, 0);
    });
    ASSERT_GT(left.right, left.left);
    // The layout starts at x = 20, but a letter's ink begins slightly later and its edge is
    // smoothed, hence the tolerance.
    EXPECT_NEAR(left.left, 21, 4);
    EXPECT_LT(left.top, 30 + 12);
    EXPECT_GE(left.top, 30);

    const RECT centred = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextSegoeD2D(t, L"Hello", 20, 30, 260, 100, 20, kInk, 1.0f, 1);
    });
    // The rectangle runs from 20 to 280, so its middle is 150.
    EXPECT_NEAR(CentreX(centred), 150, 4);
    EXPECT_EQ(centred.top, left.top);  // horizontal centring only

    const RECT font = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextFontD2D(t, L"Hello", 20, 30, 260, 100, 20, kInk, L"Arial", 1.0f, 1);
    });
    EXPECT_NEAR(CentreX(font), 150, 4);
}

TEST_F(D2DText, TextWrapsAtTheRectangleWidth) {
    const RECT wide = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextD2D(t, L"one two three four", 10, 10, 280, 140, 18, kInk, L"Arial", 1.0f);
    });
    const RECT narrow = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextD2D(t, L"one two three four", 10, 10, 60, 140, 18, kInk, L"Arial", 1.0f);
    });
    // At 60 wide the words need several lines; more than twice the height of the single line means
    // at least three.
    EXPECT_GT(narrow.bottom - narrow.top, 2 * (wide.bottom - wide.top));
    EXPECT_LE(narrow.right, 10 + 60 + 2);
}

TEST_F(D2DText, WeightsAndOpacityShowInTheInk) {
    // The returned box is ignored: a heavier weight shows in the number of changed pixels, which
    // is read from the canvas before the next Ink call replaces the picture.
    Ink([](HWND, ID2D1RenderTarget* t) { DrawTextWeightD2D(t, L"Weight", 10, 10, 280, 60, 24, kInk, L"Arial", 1.0f, 400); });
    const int regular = canvas.CountDifferent(kWhite);
    Ink([](HWND, ID2D1RenderTarget* t) { DrawTextWeightD2D(t, L"Weight", 10, 10, 280, 60, 24, kInk, L"Arial", 1.0f, 700); });
    const int bold = canvas.CountDifferent(kWhite);
    EXPECT_GT(bold, regular);

    Ink([](HWND, ID2D1RenderTarget* t) { DrawTextSemiboldD2D(t, L"Weight", 10, 10, 280, 60, 24, kInk, 0.3f); });
    int darkest = 255;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 300; ++x) darkest = std::min<int>(darkest, GetRValue(canvas.At(x, y)));
    EXPECT_GT(darkest, 150);  // 30 % black over white never gets darker than ~178
    // The upper limit makes sure that something was drawn at all.
    EXPECT_LT(darkest, 250);
}

TEST_F(D2DText, NothingForMissingTextsFamiliesOrTargets) {
    const RECT none = Ink([](HWND, ID2D1RenderTarget* t) {
        DrawTextD2D(t, nullptr, 10, 10, 200, 50, 18, kInk, L"Arial", 1.0f);
        DrawTextD2D(t, L"x", 10, 10, 200, 50, 18, kInk, nullptr, 1.0f);
        DrawTextSegoeD2D(nullptr, L"x", 10, 10, 200, 50, 18, kInk, 1.0f, 0);
    });
    // With any ink the exclusive right edge would be at least 1, so 0 means that all three calls
    // drew nothing.
    EXPECT_EQ(none.right, 0);
}
