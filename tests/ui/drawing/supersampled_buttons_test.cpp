#include "ui/drawing/supersampled_buttons.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/supersample.h"

using drawing_test::DibCanvas;
using drawing_test::Near;
using drawing_test::TestWindow;

namespace {

constexpr COLORREF kBackdrop = RGB(0, 0, 160);
constexpr COLORREF kFace = RGB(230, 120, 20);

// The "Button2" sequence: scratch, supersampled render, blit with the 1-pixel inset.
void DrawRoundButton(HWND hwnd, HDC dc, int x, int y, int cx, int cy, int corner, const wchar_t* text) {
    ButtonScratch.x = x;
    ButtonScratch.y = y;
    ButtonScratch.cx = cx;
    ButtonScratch.cy = cy;
    ButtonScratch.text = text;
    ButtonScratch.targetDc = dc;
    ButtonScratch.cornerRadius = corner;
    ButtonScratch.style = KestrixControlStyle(kFace, RGB(255, 255, 255), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(hwnd, RenderRoundButton4x, cx > cy ? cx : cy, cy);
    BitBlt(dc, x + 1, y + 1, cx - 5, cy - 5, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

}  // namespace

TEST(RenderRoundButton4x, FaceOverTheBackdropWithSmoothCorners) {
    TestWindow window(200, 100);
    DibCanvas canvas(200, 100, kBackdrop);
    DrawRoundButton(window.Get(), canvas.Dc(), 20, 20, 120, 50, 12, nullptr);
    EXPECT_EQ(canvas.At(80, 45), kFace);
    EXPECT_EQ(canvas.At(22, 45), kFace);            // the left edge, away from the corners
    EXPECT_EQ(canvas.At(21, 21), kBackdrop);        // the corner shows the window behind
    EXPECT_EQ(canvas.At(19, 45), kBackdrop);        // outside the button
    EXPECT_EQ(canvas.At(140, 45), kBackdrop);
    // Anti-aliased: somewhere along the corner's curve a pixel mixes face and backdrop.
    bool mixed = false;
    for (int d = 0; d < 8 && !mixed; ++d) {
        const COLORREF p = canvas.At(22 + d, 22 + d);
        mixed = p != kFace && p != kBackdrop;
    }
    EXPECT_TRUE(mixed);
}

TEST(RenderRoundButton4x, TextIsDrawnAtFourTimesTheFontSizeThenReduced) {
    TestWindow window(200, 100);
    DibCanvas plain(200, 100, kBackdrop), labelled(200, 100, kBackdrop);
    DrawRoundButton(window.Get(), plain.Dc(), 20, 20, 120, 50, 12, L"");
    DrawRoundButton(window.Get(), labelled.Dc(), 20, 20, 120, 50, 12, L"HHHH");
    int differing = 0;
    RECT ink{200, 100, 0, 0};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (plain.At(x, y) != labelled.At(x, y)) {
                ++differing;
                ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
                ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ASSERT_GT(differing, 20);
    // About 18 px capitals, centred on the face drawn at (8, 8) of the 4x image.
    EXPECT_NEAR(ink.bottom - ink.top, 13, 5);
    EXPECT_NEAR((ink.left + ink.right) / 2, 20 + 1 + (8 + 4 * 113 / 2) / 4 - 0, 6);
}
