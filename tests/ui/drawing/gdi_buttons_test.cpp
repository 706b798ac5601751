#include "ui/drawing/gdi_buttons.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"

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
        EXPECT_EQ(TextInk(canvas, r, RGB(40, 40, 40)), 0);
    }
}

TEST(DrawFilledButton, SizeZeroPicksSixteenBelowTwentyFourPixelsElseEighteen) {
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
    EXPECT_TRUE(Near(canvas.At(12, 12), RGB(150, 150, 150), 2));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    EXPECT_GT(TextInk(canvas, {10, 10, 130, 50}, canvas.At(12, 12)), 10);
}

TEST(DrawGradientButton, GradientFaceWithText) {
    DibCanvas canvas(150, 60);
    DrawGradientButton(canvas.Dc(), 10, 10, 120, 40, RGB(0, 0, 0), RGB(0, 0, 200), 90, L"Go", RGB(255, 255, 0));
    EXPECT_LT(GetBValue(canvas.At(12, 12)), GetBValue(canvas.At(126, 12)));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    int yellowish = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 130; ++x)
            if (GetRValue(canvas.At(x, y)) > 100) ++yellowish;
    EXPECT_GT(yellowish, 10);
}
