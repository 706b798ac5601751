/*
 * Sets a background colour, lets UpdateThemePalette derive the theme, and compares the resulting
 * tones, title and text with worked values. The last test checks DeriveHoverColour, which is given
 * its colour directly.
 */
#include <gtest/gtest.h>

#include "ui/drawing/palette.h"

namespace {


void SetBackground(int r, int g, int b) {
    // Starting from a default palette keeps values of the previous test out of the derivation.
    gThemePalette = ThemePalette{};
    gThemePalette.colorR = r;
    gThemePalette.colorG = g;
    gThemePalette.colorB = b;
    UpdateThemePalette();
}

// On this dark background a tone adds its number to each channel: tone 30 turns 38, 41, 54 into
// 68, 71, 84.
TEST(Palette, DarkDefaultBackgroundGivesLighterTonesAndLightText) {
    SetBackground(38, 41, 54);
    EXPECT_EQ(pv::PaletteTitle(), pv::Rgb(38, 41, 54));
    EXPECT_EQ(pv::PaletteTone10(), pv::Rgb(48, 51, 64));
    EXPECT_EQ(pv::PaletteTone30(), pv::Rgb(68, 71, 84));
    EXPECT_EQ(pv::PaletteTone35(), pv::Rgb(73, 76, 89));
    EXPECT_EQ(pv::PaletteTone13(), pv::Rgb(51, 54, 67));
    EXPECT_EQ(pv::PaletteText(), pv::Rgb(244, 244, 244));
    EXPECT_EQ(pv::PaletteTitleTone10(), pv::Rgb(48, 51, 64));
}

TEST(Palette, BrightRedChannelTakesTheCaptionAsTitleAndMixesTheText) {
    SetBackground(200, 100, 100);
    EXPECT_EQ(pv::PaletteTitle(), pv::Rgb(158, 142, 250));
    // Each caption channel shifts on its own: 158 and 142 go down, 250 goes down too.
    EXPECT_EQ(pv::PaletteTitleTone30(), pv::Rgb(128, 112, 220));
    EXPECT_EQ(pv::PaletteText(), pv::Rgb(20, 244, 244));
    // Channels shift separately: 200 drops by 10 while 100 rises by 10.
    EXPECT_EQ(pv::PaletteTone10(), pv::Rgb(190, 110, 110));
}

TEST(Palette, HoverColourTable) {
    // Where a channel leads, it loses 20 and the others lose 40: (100, 110, 250) becomes (60, 70,
    // 230). A result below zero wraps within its byte, so 0 - 40 gives 216.
    const struct { std::uint32_t in, out; } cases[] = {
        {pv::Rgb(255, 255, 255), 0xC2BEBE},
        {pv::Rgb(64, 64, 64), 0x1B1919},
        {pv::Rgb(255, 0, 0), 0x1B1919},
        {pv::Rgb(255, 255, 0), 0xC2BEBE},
        {pv::Rgb(0, 255, 200), pv::Rgb(216, 235, 160)},  // red 0 - 40 wraps
        {pv::Rgb(100, 110, 250), pv::Rgb(60, 70, 230)},  // blue leads
        {pv::Rgb(250, 150, 140), pv::Rgb(230, 110, 100)},  // red leads
        {pv::Rgb(200, 250, 244), pv::Rgb(160, 230, 204)},  // green leads by more than 5 over blue
    };
    for (const auto& c : cases) EXPECT_EQ(DeriveHoverColour(c.in), c.out) << std::hex << c.in;
}

}  // namespace
