/*
 * Draws short strings on white canvases and judges them by their ink, meaning the pixels that are
 * no longer white. Position, height and amount of ink are compared instead of exact glyph pixels,
 * with tolerances for the font's own spacing and smoothing. InkOfMode renders one string in one
 * mode for the placement and line-break tests, while the others keep their canvases to compare
 * pixel counts or the selected font.
 */
#include "ui/drawing/gdi_text.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);

// Text drawn in a 300 x 120 box at (0, 0) of a white canvas.
RECT InkOfMode(int mode, const wchar_t* text, const wchar_t* face = nullptr) {
    // A new canvas for each call keeps the ink of one mode out of the bounds measured for the
    // next.
    DibCanvas canvas(300, 120);
    if (face)
        DrawTextAlignedWithFont(canvas.Dc(), 0, 0, 300, 120, text, 20, face, mode, kInk);
    else
        DrawTextAligned(canvas.Dc(), 0, 0, 300, 120, text, 20, mode, kInk);
    return canvas.InkBounds(kWhite);
}

int CentreX(const RECT& r) { return (r.left + r.right) / 2; }
int CentreY(const RECT& r) { return (r.top + r.bottom) / 2; }

}  // namespace

// Modes 2 and 4 expect the same top-left placement here; the line-break test below tells them
// apart.
TEST(DrawTextAligned, ModesPlaceTheText) {
    struct Case {
        int mode;
        bool centredX, centredY;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, false, false}, Case{3, true, false},
                          Case{4, false, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        const RECT ink = InkOfMode(c.mode, L"Mode");
        // Stops on a blank result, because the upper limits on left and top could hold without any
        // text.
        ASSERT_GT(ink.right, ink.left);
        // The box is 300 x 120, so centred ink has its middle near (150, 60).
        if (c.centredX)
            EXPECT_NEAR(CentreX(ink), 150, 6);
        else
            EXPECT_LT(ink.left, 10);
        if (c.centredY)
            EXPECT_NEAR(CentreY(ink), 60, 8);
        else
            EXPECT_LT(ink.top, 12);
    }
}

TEST(DrawTextAligned, LineBreaksAreKeptOnlyInTheMultiLineModes) {
    const wchar_t* twoLines = L"Top\nBottom";
    // Modes 4 and 2 both start at the top, so their bottom edges can be compared directly. Mode 3
    // starts at the top but mode 1 is centred vertically, so that pair needs the ink height.
    EXPECT_GT(InkOfMode(4, twoLines).bottom, InkOfMode(2, twoLines).bottom + 10);
    auto height = [](const RECT& r) { return r.bottom - r.top; };
    EXPECT_GT(height(InkOfMode(3, twoLines)), height(InkOfMode(1, twoLines)) + 10);
}

TEST(DrawTextAligned, SizeIsTheCharacterHeight) {
    DibCanvas small(300, 120), large(300, 120);
    // Capital H has no descender, so the ink height follows the character height. Going from 12 to
    // 36 triples it, and asking for more than double leaves room for rounding.
    DrawTextAligned(small.Dc(), 0, 0, 300, 120, L"HHH", 12, 2, kInk);
    DrawTextAligned(large.Dc(), 0, 0, 300, 120, L"HHH", 36, 2, kInk);
    const RECT a = small.InkBounds(kWhite), b = large.InkBounds(kWhite);
    EXPECT_GT(b.bottom - b.top, 2 * (a.bottom - a.top));
}

TEST(DrawTextAligned, NullTextOrUnknownModeDrawsNothingAndKeepsTheFont) {
    DibCanvas canvas(200, 60);
    // The selected font is noted first, to show that none of the rejected calls leaves another one
    // in the DC.
    const HGDIOBJ font = GetCurrentObject(canvas.Dc(), OBJ_FONT);
    DrawTextAligned(canvas.Dc(), 0, 0, 200, 60, L"Hidden", 20, 6, kInk);
    DrawTextAligned(canvas.Dc(), 0, 0, 200, 60, L"Hidden", 20, 5, kInk);  // 5 needs a face name
    DrawTextAligned(canvas.Dc(), 0, 0, 200, 60, L"Hidden", 20, -1, kInk);
    DrawTextAligned(canvas.Dc(), 0, 0, 200, 60, nullptr, 20, 1, kInk);
    DrawTextAlignedWithFont(canvas.Dc(), 0, 0, 200, 60, L"Hidden", 20, L"Arial", 6, kInk);
    DrawTextAlignedWithFont(canvas.Dc(), 0, 0, 200, 60, nullptr, 20, L"Arial", 1, kInk);
    DrawTextCentered(canvas.Dc(), 0, 0, 200, 60, nullptr, kInk);
    EXPECT_EQ(canvas.CountDifferent(kWhite), 0);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), font);
}

TEST(DrawTextAlignedWithFont, ModeFiveIsModeZeroStruckOut) {
    DibCanvas plain(300, 120), struck(300, 120);
    DrawTextAlignedWithFont(plain.Dc(), 0, 0, 300, 120, L"strike", 24, L"Arial", 0, kInk);
    DrawTextAlignedWithFont(struck.Dc(), 0, 0, 300, 120, L"strike", 24, L"Arial", 5, kInk);
    const RECT a = plain.InkBounds(kWhite), b = struck.InkBounds(kWhite);
    EXPECT_NEAR(CentreY(b), 60, 10);
    EXPECT_LT(b.left, 10);
    // The line also crosses the gaps between letters, so it must add ink while the left edge stays
    // within 2 pixels.
    EXPECT_GT(struck.CountDifferent(kWhite), plain.CountDifferent(kWhite) + 20);
    EXPECT_NEAR(a.left, b.left, 2);
}

TEST(DrawTextAlignedWithFont, LongFaceNamesAreCutNotOverrun) {
    DibCanvas canvas(300, 120);
    // lfFaceName has room for 32 characters including the terminator. A cut name matches no
    // installed face, but GDI then substitutes another font, so ink must still appear.
    DrawTextAlignedWithFont(canvas.Dc(), 0, 0, 300, 120, L"Text", 20,
                            L"A face name far longer than the thirty-one characters a LOGFONT holds", 1, kInk);
    EXPECT_GT(canvas.CountDifferent(kWhite), 0);
}

TEST(DrawTextCentered, DrawsOneCentredLineInTheColour) {
    DibCanvas canvas(300, 120);
    DrawTextCentered(canvas.Dc(), 0, 0, 300, 120, L"Centre\nline", RGB(200, 0, 0));
    const RECT ink = canvas.InkBounds(kWhite);
    EXPECT_NEAR(CentreX(ink), 150, 10);
    EXPECT_NEAR(CentreY(ink), 60, 8);
    // Two lines would be taller than this limit, so the line break must not start a second one.
    EXPECT_LT(ink.bottom - ink.top, 30);
    // Some ink is exactly the colour asked for (the rest is the edges' smoothing).
    EXPECT_LT(canvas.CountDifferent(RGB(200, 0, 0)), 300 * 120);
}
