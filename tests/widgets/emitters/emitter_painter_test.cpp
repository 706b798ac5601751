/*
 * Draws single emitter frames onto a canvas and checks the pixels read back. The first test walks
 * a table of kinds, each with a size and a few probe points. The second scans a whole frame,
 * because its squares are judged by count and distance, not by fixed places. Both set just kind
 * and size on a fresh record, so no stepping is involved.
 */
#include "widgets/emitters/emitter_painter.h"

#include <gtest/gtest.h>

#include "support/window_test_util.h"
#include "ui/drawing/palette.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// colour is a COLORREF, so a hex literal reads blue, green, red: 0x1313FF is red 0xFF with green
// and blue at 0x13.
struct Probe {
    int x, y;
    COLORREF colour;
};

TEST(EmitterPainter, ParticlesFallWhereTheirRectanglesAreAndEverythingElseIsBlack) {
    // The TEST row reads PaletteText() while the table is being built, so this has to come first.
    UpdateThemePalette();
    struct Case {
        const wchar_t* kind;
        int size;
        std::vector<Probe> probes;
    };
    // 100 x 160 at size 200: the first heart has u = 4 at (0, 0); the first bubble u = 4 at (30, 0).
    const Case cases[] = {
        {L"Love", 200, {{5, 1, 0x1313FF}, {17, 1, 0x1313FF}, {5, 5, 0xC8C8FF}, {1, 9, 0x1313FF}, {0, 13, 0x1313BB},
                        {13, 17, 0x1313FF}, {13, 1, kBlack}, {99, 159, kBlack}}},
        {L"NoLove", 200, {{5, 1, 0x282828}, {5, 5, 0xC8C8C8}, {0, 13, 0x282828}, {13, 1, kBlack}}},
        {L"Bubbles", 200, {{40, 1, 0xFF9400}, {40, 25, 0xFFB856}, {38, 10, 0xFFEBD1}, {31, 1, kBlack}}},
        {L"TEST", 50, {{0, 0, pv::PaletteText()}, {49, 49, pv::PaletteText()}, {50, 50, kBlack}, {50, 0, kBlack}}},
        {L"Sparkle", 200, {{5, 1, kBlack}, {40, 1, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.kind, c.kind + wcslen(c.kind)));
        uitest::Canvas canvas(100, 160);
        // Not quite black, so that a pixel the painter leaves untouched fails a kBlack probe.
        uitest::Fill(canvas.dc, 100, 160, RGB(1, 2, 3));
        EmitterParticleRecord record;
        record.kind = c.kind;
        record.size = c.size;
        DrawEmitterFrame(canvas.dc, 100, 160, record);
        for (const Probe& p : c.probes) EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST(EmitterPainter, ExpressDrawsPurpleSquaresAroundTheCentreOnly) {
    uitest::Canvas canvas(200, 200);
    EmitterParticleRecord record;
    record.kind = L"Express";
    record.size = 200;
    DrawEmitterFrame(canvas.dc, 200, 200, record);
    int purple = 0, other = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (c == 0xC85C6C) {
                ++purple;
                EXPECT_LT(std::abs(x - 100) + std::abs(y - 100), 180);
            } else if (c != kBlack) {
                ++other;
            }
        }
    // Seven squares of side min(0.0004 * 200 * 200, 20) = 16, some of them overlapping.
    EXPECT_GT(purple, 3 * 16 * 16);
    // Overlaps only lower the count; seven separate squares would give 7 * 256 = 1792.
    EXPECT_LE(purple, 7 * 16 * 16);
    EXPECT_EQ(other, 0);
}

}  // namespace
