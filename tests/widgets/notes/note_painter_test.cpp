#include "widgets/notes/note_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../ui/drawing/drawing_fixtures.h"
#include "resource.h"
#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;
using drawing_test::TestWindow;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCornerBlue = 0xEF892D;

class NotePainterTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDrawingFactories());
        gInstance = GetModuleHandleW(nullptr);
        gDpiScale = 1.0;
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        gNoteHoverHint = 0;
        gGlintOffset = 0;
        gStickyNotePaintHooks = {};
    }
    void TearDown() override {
        gNoteHoverHint = 0;
        gStickyNotePaintHooks = {};
    }

    // The note rendered into a w x h canvas first filled with `under`.
    static std::unique_ptr<DibCanvas> Render(const StickyNoteRecord& note, int w, int h, COLORREF under = RGB(1, 2, 3)) {
        TestWindow window(w, h);
        auto canvas = std::make_unique<DibCanvas>(w, h, under);
        RenderStickyNote(window.Get(), canvas->Dc(), w, h, note);
        return canvas;
    }

    static StickyNoteRecord Note(int theme, const wchar_t* txt = L"") {
        StickyNoteRecord n;
        n.enable = 1;
        n.theme = theme;
        n.txt = txt;
        return n;
    }
};

TEST_F(NotePainterTest, PaperThemesDrawTheirFaces) {
    // White and grey-blue: the face with the blue corner triangle.
    for (auto [theme, face] : {std::pair{0, kWhite}, std::pair{1, COLORREF(0x332A25)}}) {
        auto c = Render(Note(theme), 200, 100);
        EXPECT_EQ(c->At(100, 20), face) << theme;
        EXPECT_EQ(c->At(198, 98), kCornerBlue) << theme;
        EXPECT_EQ(c->At(170, 98), face) << theme;  // left of the triangle (w/10 = 20 wide)
        EXPECT_EQ(c->At(198, 70), face) << theme;  // above it
    }

    // Folded paper: the top strip in the text colour, the fold and shadow at the bottom.
    StickyNoteRecord paper = Note(10);
    paper.coltxt = 0x9CBC1A;
    auto c = Render(paper, 200, 100);
    EXPECT_EQ(c->At(50, 2), COLORREF(0x9CBC1A));
    EXPECT_EQ(c->At(50, 40), kWhite);
    EXPECT_EQ(c->At(50, 80), RGB(180, 180, 180));  // the fold's gradient starts grey
    EXPECT_EQ(c->At(50, 89), COLORREF(0xE9E9E9));
    EXPECT_EQ(c->At(50, 99), COLORREF(0xD3D3D3));
}

TEST_F(NotePainterTest, BlockThemeTilesThePlankTextureInSquares) {
    HBITMAP plank = LoadBitmapW(gInstance, MAKEINTRESOURCEW(IDB_PLANK));
    ASSERT_NE(plank, nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, plank);
    auto c = Render(Note(100), 100, 32);
    // Each 32 x 32 square is the 16 x 16 texture doubled; the last square is cut at the edge.
    for (int square : {0, 32, 64, 96})
        for (auto [tx, ty] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{15, 15}, std::pair{1, 12}}) {
            const int x = square + 2 * tx, y = 2 * ty;
            if (x < 100) {
                EXPECT_EQ(c->At(x, y), GetPixel(source, tx, ty)) << x << "," << y;
            }
        }
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(plank);

    // 15 pixels high: no texture, the note stays see-through.
    auto flat = Render(Note(100), 100, 15);
    EXPECT_EQ(flat->CountDifferent(kBlack), 0);
}

TEST_F(NotePainterTest, TextStickerShowsOnlyItsText) {
    StickyNoteRecord sticker = Note(101, L"Hello");
    sticker.coltxt = RGB(0, 200, 0);
    auto c = Render(sticker, 200, 80);
    EXPECT_EQ(c->At(5, 5), kBlack);
    EXPECT_GT(c->CountDifferent(kBlack), 20);
    // Text in pure black is the colour key: nothing shows.
    sticker.coltxt = kBlack;
    EXPECT_EQ(Render(sticker, 200, 80)->CountDifferent(kBlack), 0);
    // A theme without a face is see-through too.
    EXPECT_EQ(Render(Note(55), 50, 50)->CountDifferent(kBlack), 0);
}

TEST_F(NotePainterTest, ButtonThemeAsksForTheBlockButtonOverTheClientArea) {
    RECT asked{-1, -1, -1, -1};
    gStickyNotePaintHooks.drawMcButton = [&](HDC, int x, int y, int w, int h) { asked = {x, y, w, h}; };
    Render(Note(102), 140, 40);
    EXPECT_EQ(asked.left, 0);
    EXPECT_EQ(asked.top, 0);
    EXPECT_EQ(asked.right, 140);
    EXPECT_EQ(asked.bottom, 40);
}

TEST_F(NotePainterTest, InnerCardIsDrawnOnWhiteAndTheCardListEntryComesFirst) {
    const auto dir = std::filesystem::temp_directory_path() / L"pavolet-note-cards";
    std::filesystem::create_directories(dir);
    const std::filesystem::path redPath = dir / L"red card.kxs", bluePath = dir / L"blue.kxs";
    const std::wstring red = redPath.wstring(), blue = bluePath.wstring();
    std::ofstream(redPath) << "Rect{x(5),y(5),cx(10),cy(10),Color(\"RGB(200,0,0)\")}\n";
    std::ofstream(bluePath) << "Rect{x(5),y(5),cx(10),cy(10),Color(\"RGB(0,0,200)\")}\n";

    StickyNoteRecord note = Note(101);  // the theme is not drawn under an inner card
    note.innerCards = red;
    auto c = Render(note, 60, 40);
    EXPECT_EQ(c->At(8, 8), RGB(200, 0, 0));
    EXPECT_EQ(c->At(40, 30), kWhite);

    int askedFor = 0;
    gStickyNotePaintHooks.cardDocumentPath = [&](int id) {
        askedFor = id;
        return blue;
    };
    note.cardsid = 3;
    c = Render(note, 60, 40);
    EXPECT_EQ(askedFor, 3);
    EXPECT_EQ(c->At(8, 8), RGB(0, 0, 200));

    // A missing document leaves the white face.
    note.cardsid = 0;
    note.innerCards = (dir / L"missing.kxs").wstring();
    EXPECT_EQ(Render(note, 60, 40)->CountDifferent(kWhite), 0);
}

TEST_F(NotePainterTest, OneLineTextStaysCentredWhateverTheHeight) {
    for (int h : {40, 120, 300}) {
        StickyNoteRecord note = Note(0, L"Note");
        auto c = Render(note, 200, h);
        SCOPED_TRACE(h);
        // Above the corner triangle only the text is ink.
        RECT text{200, h, 0, 0};
        for (int y = 0; y < h - 21; ++y)
            for (int x = 0; x < 200; ++x)
                if (c->At(x, y) != kWhite) {
                    text.left = std::min<LONG>(text.left, x);
                    text.right = std::max<LONG>(text.right, x + 1);
                    text.top = std::min<LONG>(text.top, y);
                    text.bottom = std::max<LONG>(text.bottom, y + 1);
                }
        ASSERT_LT(text.left, text.right);
        EXPECT_NEAR((text.left + text.right) / 2.0, 100, 3);
        EXPECT_NEAR((text.top + text.bottom) / 2.0, h / 2.0, 4);
    }
    // Scale 0 is the font's default height, still drawn.
    StickyNoteRecord tiny = Note(0, L"Note");
    tiny.iScale = 0.0;
    EXPECT_GT(Render(tiny, 200, 60)->CountDifferent(0, 0, 150, 40, kWhite), 0);
}

TEST_F(NotePainterTest, HoverShowsDotsAndAScrollBarThatFollowsTheScroll) {
    StickyNoteRecord note = Note(0, L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10");  // 10 lines, 270 px of text
    const COLORREF tone30 = pv::PaletteTone30();
    auto away = Render(note, 200, 100);
    EXPECT_EQ(away->At(180, 9), kWhite);
    EXPECT_EQ(away->CountDifferent(190, 0, 200, 70, kWhite), 0);

    gNoteHoverHint = 1;
    auto top = Render(note, 200, 100);
    for (int x : {178, 184, 190}) EXPECT_EQ(top->At(x + 1, 9), tone30) << x;
    EXPECT_EQ(top->At(181, 9), kWhite);  // between two dots
    // Above the corner triangle, which begins at y 80 on the right edge.
    auto thumbTop = [](const DibCanvas& c) {
        for (int y = 0; y < 78; ++y)
            if (c.At(195, y) != kWhite) return y;
        return -1;
    };
    const int first = thumbTop(*top);
    ASSERT_GE(first, 0);
    EXPECT_LE(first, 2);
    note.textScroll = 90;
    auto scrolled = Render(note, 200, 100);
    EXPECT_NEAR(thumbTop(*scrolled), 100.0f / (270.0f / 90.0f), 2);
    // Scrolled past the end the bar is left out.
    note.textScroll = 260;
    auto past = Render(note, 200, 100);
    EXPECT_EQ(thumbTop(*past), -1);

    // 5 x 18 x 0.6 x 1.5 is 81 when multiplied left to right (80 in another order), which
    // keeps P + L = 93 x 94 / 81 just under 93 + 15: the bar shows.
    StickyNoteRecord small = Note(0, L"1\n2\n3\n4\n5");
    small.iScale = 0.6;
    auto edge = Render(small, 200, 93);
    EXPECT_NE(edge->At(195, 40), kWhite);
}

TEST_F(NotePainterTest, HoverEffectsWhitenOrRunTheSharedGlint) {
    StickyNoteRecord fade = Note(1, L"x");
    fade.hover = L"Pavolet.dohover:";
    EXPECT_EQ(Render(fade, 80, 40)->CountDifferent(kWhite), 0);

    StickyNoteRecord glint = Note(0, L"");
    glint.hover = L"Pavolet.dohover:enchantment";
    gGlintOffset = 10;
    auto c = Render(glint, 90, 60);
    EXPECT_EQ(gGlintOffset, 11);
    // The band's purple edge runs from (p + 2w/3, 0) down to (p + w/3, h).
    const int p = 11;
    EXPECT_TRUE(Near(c->At(p + 60 - 1, 1), RGB(69, 0, 114), 20)) << std::hex << c->At(p + 59, 1);
    EXPECT_EQ(c->At(2, 1), COLORREF(0xDCAFDC));  // left of the band: the base colour
    // Every paint of any note moves the one offset.
    StickyNoteRecord other = glint;
    Render(other, 120, 60);
    Render(glint, 90, 60);
    EXPECT_EQ(gGlintOffset, 13);
    gGlintOffset = 91;
    Render(glint, 90, 60);
    EXPECT_EQ(gGlintOffset, -60);
}

TEST_F(NotePainterTest, CutOutlineMakesEverythingOutsideBlack) {
    StickyNoteRecord note = Note(0, L"");
    note.PathPt = {{0, 0}, {100, 0}, {0, 80}};
    auto c = Render(note, 100, 80);
    EXPECT_EQ(c->At(10, 10), kWhite);
    EXPECT_EQ(c->At(90, 70), kBlack);
    EXPECT_EQ(c->At(98, 78), kBlack);  // the corner triangle is cut away too
    // Two points are no outline.
    note.PathPt.resize(2);
    EXPECT_EQ(Render(note, 100, 80)->At(90, 70), kWhite);
}

TEST(EnchantGradientVertices, FlagsChooseColourAndAlpha) {
    const POINT points[8] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}};
    const bool flags[8] = {true, false, true, false, true, false, true, false};
    TRIVERTEX v[8];
    FillEnchantGradientVertices(v, points, flags);
    EXPECT_EQ(v[0].x, 1);
    EXPECT_EQ(v[7].y, 16);
    EXPECT_EQ(v[0].Red, 69 << 8);
    EXPECT_EQ(v[0].Green, 0);
    EXPECT_EQ(v[0].Blue, 114 << 8);
    EXPECT_EQ(v[0].Alpha, 0xFF00);
    EXPECT_EQ(v[1].Red, 220 << 8);
    EXPECT_EQ(v[1].Green, 175 << 8);
    EXPECT_EQ(v[1].Blue, 220 << 8);
    EXPECT_EQ(v[1].Alpha, 0);
}

}  // namespace
