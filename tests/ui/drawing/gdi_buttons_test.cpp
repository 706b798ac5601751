/*
 * Checks the GDI buttons by reading back the pixels they draw. The first tests probe single points
 * of the face and background and count text pixels, so they depend little on how the font is
 * rasterised. The last test is strict: it builds the same look from a separately drawn face plus
 * DrawTextAligned and requires the two canvases to match pixel for pixel.
 */
#include "ui/drawing/gdi_buttons.h"

#include <gtest/gtest.h>

#include <functional>

#include "drawing_fixtures.h"
#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;

namespace {

// Pixels of the button's rectangle that are neither the face nor the background.
int TextInk(const DibCanvas& canvas, const RECT& r, COLORREF face) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (canvas.At(x, y) != face) ++count;
    return count;
}

}  // namespace

TEST(GdiButtons, FacesFillTheRectangleAndTextSitsInside) {
    const RECT r{10, 10, 130, 50};
    {
        DibCanvas canvas(150, 60);
        DrawAccentButton(canvas.Dc(), 10, 10, 120, 40, L"OK");
        EXPECT_EQ(canvas.At(12, 12), RGB(0x1A, 0xBC, 0x9C));
        EXPECT_EQ(canvas.At(9, 12), kWhite);
        EXPECT_GT(TextInk(canvas, r, RGB(0x1A, 0xBC, 0x9C)), 10);
        // The canvas has 150 * 60 pixels, so a smaller count means at least one pixel is exactly
        // the light text colour. Neither the white background nor the accent face has that value.
        EXPECT_LT(canvas.CountDifferent(RGB(0xF4, 0xF4, 0xF4)), 150 * 60);
    }
    {
        DibCanvas canvas(150, 60);
        DrawFilledButton(canvas.Dc(), 10, 10, 120, 40, RGB(40, 40, 40), L"Filled", 0, RGB(250, 250, 0));
        EXPECT_EQ(canvas.At(12, 12), RGB(40, 40, 40));
        EXPECT_EQ(canvas.At(130, 12), kWhite);
        EXPECT_GT(TextInk(canvas, r, RGB(40, 40, 40)), 10);
    }
    {
        DibCanvas canvas(150, 60);
        DrawFilledButton(canvas.Dc(), 10, 10, 120, 40, RGB(40, 40, 40), nullptr, 0, RGB(250, 250, 0));
        // A null text leaves the bare face, so the whole rectangle must hold the face colour.
        EXPECT_EQ(TextInk(canvas, r, RGB(40, 40, 40)), 0);
    }
}

TEST(DrawFilledButton, SizeZeroPicksSixteenBelowTwentyFourPixelsElseEighteen) {
    // Background and face are both black and only the text is white, so the ink bounds measure the
    // glyphs alone. Heights 23 and 24 sit on either side of the switch between the two default
    // sizes.
    auto inkHeight = [](int cy, int size) {
        DibCanvas canvas(200, 60, RGB(0, 0, 0));
        DrawFilledButton(canvas.Dc(), 0, 0, 200, cy, RGB(0, 0, 0), L"HHHH", size, kWhite);
        const RECT ink = canvas.InkBounds(RGB(0, 0, 0));
        return ink.bottom - ink.top;
    };
    EXPECT_EQ(inkHeight(23, 0), inkHeight(23, 16));
    EXPECT_EQ(inkHeight(24, 0), inkHeight(24, 18));
    EXPECT_LT(inkHeight(23, 0), inkHeight(24, 0));
}

TEST(DrawTranslucentButton, BlendsTheFaceAtAlpha150) {
    DibCanvas canvas(150, 60, RGB(0, 0, 0));
    DrawTranslucentButton(canvas.Dc(), 10, 10, 120, 40, RGB(255, 255, 255), L"Glass");
    // White at alpha 150 over black gives 255 * 150 / 255 = 150 per channel; the tolerance of 2
    // allows for rounding in the blend.
    EXPECT_TRUE(Near(canvas.At(12, 12), RGB(150, 150, 150), 2));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    // The face colour is sampled from the canvas because the blended value may be off by a
    // rounding step, and an exact comparison with 150 could then count the whole face as ink.
    EXPECT_GT(TextInk(canvas, {10, 10, 130, 50}, canvas.At(12, 12)), 10);
}

TEST(DrawGradientButton, GradientFaceWithText) {
    DibCanvas canvas(150, 60);
    DrawGradientButton(canvas.Dc(), 10, 10, 120, 40, RGB(0, 0, 0), RGB(0, 0, 200), 90, L"Go", RGB(255, 255, 0));
    EXPECT_LT(GetBValue(canvas.At(12, 12)), GetBValue(canvas.At(126, 12)));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    // Both gradient ends have zero red, and the loops stay inside the button, away from the white
    // background. Strong red can therefore come only from the yellow text.
    int yellowish = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 130; ++x)
            if (GetRValue(canvas.At(x, y)) > 100) ++yellowish;
    EXPECT_GT(yellowish, 10);
}

namespace {

// Pixels that differ between two canvases of the same size.
int Differences(const DibCanvas& a, const DibCanvas& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) ++count;
    return count;
}

void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF colour) {
    // FillRect leaves out the right and bottom edges, so x + cx and y + cy give exactly cx by cy
    // pixels.
    RECT face{x, y, x + cx, y + cy};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &face, brush.Get());
}

}  // namespace

// The fixed faces, text sizes (16 below 24 pixels of height, else 18) and text colours,
// checked against the face drawn alone and the text drawn by DrawTextAligned in mode 1.
TEST(GdiButtons, FixedLooksMatchTheirFaceAndCentredText) {
    constexpr COLORREF kLight = RGB(0xF4, 0xF4, 0xF4);
    constexpr COLORREF kInk = RGB(250, 250, 0);
    struct Case {
        const char* name;
        // Must equal the height written in the button and face lambdas of the same row, since the
        // expected text is centred in a box of this height.
        int cy;
        std::function<void(HDC)> button;
        std::function<void(HDC)> face;
        int textSize;
        COLORREF textColour;
    };
    // The accent button keeps size 18 even at height 20, while the translucent and gradient
    // buttons drop to 16 at height 23. The literal 0x9CBC1A is a COLORREF, stored as blue, green,
    // red, so it equals RGB(0x1A, 0xBC, 0x9C).
    const Case cases[] = {
        {"accent", 40, [](HDC dc) { DrawAccentButton(dc, 10, 10, 160, 40, L"HHgg"); },
         [](HDC dc) { FillSolid(dc, 10, 10, 160, 40, 0x9CBC1A); }, 18, kLight},
        {"accent low", 20, [](HDC dc) { DrawAccentButton(dc, 10, 10, 160, 20, L"HHgg"); },
         [](HDC dc) { FillSolid(dc, 10, 10, 160, 20, 0x9CBC1A); }, 18, kLight},
        {"centred text", 40, [](HDC dc) { DrawTextCentered(dc, 10, 10, 160, 40, L"HHgg", kInk); },
         [](HDC) {}, 18, kInk},
        {"translucent", 40, [](HDC dc) { DrawTranslucentButton(dc, 10, 10, 160, 40, RGB(0, 0, 200), L"HHgg"); },
         [](HDC dc) { FillRectAlpha(dc, 10, 10, 160, 40, 150, RGB(0, 0, 200)); }, 18, kLight},
        {"translucent low", 23, [](HDC dc) { DrawTranslucentButton(dc, 10, 10, 160, 23, RGB(0, 0, 200), L"HHgg"); },
         [](HDC dc) { FillRectAlpha(dc, 10, 10, 160, 23, 150, RGB(0, 0, 200)); }, 16, kLight},
        {"gradient", 24,
         [](HDC dc) { DrawGradientButton(dc, 10, 10, 160, 24, RGB(0, 0, 0), RGB(0, 0, 200), 90, L"HHgg", kInk); },
         [](HDC dc) { DrawLinearGradient(dc, 10, 10, 160, 24, RGB(0, 0, 0), RGB(0, 0, 200), 90); }, 18, kInk},
        {"gradient low", 23,
         [](HDC dc) { DrawGradientButton(dc, 10, 10, 160, 23, RGB(0, 0, 0), RGB(0, 0, 200), 90, L"HHgg", kInk); },
         [](HDC dc) { DrawLinearGradient(dc, 10, 10, 160, 23, RGB(0, 0, 0), RGB(0, 0, 200), 90); }, 16, kInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three canvases must start from the same background, because the translucent face and
        // the smoothed glyph edges mix with what lies beneath. The third one holds the face
        // without text, to prove that the expected picture really contains text and that the
        // comparison below is not one of two blank faces.
        DibCanvas drawn(180, 60, RGB(60, 0, 0)), expected(180, 60, RGB(60, 0, 0)), faceOnly(180, 60, RGB(60, 0, 0));
        c.button(drawn.Dc());
        c.face(expected.Dc());
        c.face(faceOnly.Dc());
        DrawTextAligned(expected.Dc(), 10, 10, 160, c.cy, L"HHgg", c.textSize, 1, c.textColour);
        EXPECT_GT(Differences(expected, faceOnly), 20);  // the text shows
        EXPECT_EQ(Differences(drawn, expected), 0);
    }
}
