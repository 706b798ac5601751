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

namespace {

// A backdrop of two colours split at x = 100, with the button over the split.
struct AcrylicScene {
    TestWindow window{200, 100};
    DibCanvas canvas{200, 100, RGB(200, 0, 0)};
    AcrylicScene() {
        RECT right{100, 0, 200, 100};
        pv::GdiBrush blue(CreateSolidBrush(RGB(0, 0, 200)));
        FillRect(canvas.Dc(), &right, blue.Get());
    }
    void Draw(int alpha, int blurRadius, const wchar_t* text) {
        const KestrixControlStyle style(RGB(255, 255, 255), RGB(0, 0, 0), 0xD16B0F, 0, 0, 0, 0, 18, 8);
        DrawAcrylicButton(window.Get(), canvas.Dc(), 40, 20, 120, 60, 16, alpha, blurRadius, 2, false, text, style);
    }
};

}  // namespace

TEST(DrawAcrylicButton, TintsTheBackdropInsideTheRoundedFaceOnly) {
    AcrylicScene scene;
    scene.Draw(100, 0, nullptr);
    // Unblurred: each side is its backdrop blended with white at alpha 100 / 255.
    EXPECT_TRUE(Near(scene.canvas.At(60, 50), RGB(200 + 55 * 100 / 255, 100, 100), 4));
    EXPECT_TRUE(Near(scene.canvas.At(140, 50), RGB(100, 100, 200 + 55 * 100 / 255), 4));
    EXPECT_EQ(scene.canvas.At(42, 22), RGB(200, 0, 0));   // a rounded corner keeps the backdrop
    EXPECT_EQ(scene.canvas.At(30, 50), RGB(200, 0, 0));   // outside the button
    EXPECT_EQ(scene.canvas.At(158, 50), RGB(0, 0, 200));  // right of the (cx - 5)-wide copy
}

TEST(DrawAcrylicButton, BlurMixesTheBackdropAcrossTheSplit) {
    AcrylicScene sharp, blurred;
    sharp.Draw(40, 0, nullptr);
    blurred.Draw(40, 4, nullptr);
    const COLORREF a = sharp.canvas.At(97, 50), b = blurred.canvas.At(97, 50);
    EXPECT_GT(GetBValue(b), GetBValue(a) + 20);  // blue from the right side bleeds over
    EXPECT_EQ(blurred.canvas.At(30, 50), RGB(200, 0, 0));
}

TEST(DrawAcrylicButton, DrawsTheTextInTheStylesColour) {
    AcrylicScene plain, labelled;
    plain.Draw(200, 0, nullptr);
    labelled.Draw(200, 0, L"Start");
    int darker = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 40; x < 160; ++x)
            if (GetGValue(labelled.canvas.At(x, y)) + 40 < GetGValue(plain.canvas.At(x, y))) ++darker;
    EXPECT_GT(darker, 20);
}
