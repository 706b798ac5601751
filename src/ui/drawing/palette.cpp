/*
 * Derives the theme's shades and text colour from the background and caption colours, and hover
 * colours from any given colour. The derived fields change only when UpdateThemePalette runs, so
 * it must follow each change to the inputs.
 */
#include "ui/drawing/palette.h"

ThemePalette gThemePalette;

namespace {

// Lighter on dark channels, darker on light ones.
int Shift(int c, int k) { return c <= 128 ? c + k : c - k; }

void ShiftTriple(int r, int g, int b, int k, int& outR, int& outG, int& outB) {
    outR = Shift(r, k);
    outG = Shift(g, k);
    outB = Shift(b, k);
}

}  // namespace

void UpdateThemePalette() {
    ThemePalette& p = gThemePalette;
    // Red alone decides whether the title takes the background or the caption colour. This comes
    // before the title tones, which are shifted from the result.
    if (p.colorR <= 128) {
        p.titleR = p.colorR; p.titleG = p.colorG; p.titleB = p.colorB;
    } else {
        p.titleR = p.captionR; p.titleG = p.captionG; p.titleB = p.captionB;
    }
    ShiftTriple(p.titleR, p.titleG, p.titleB, 10, p.titleTone10R, p.titleTone10G, p.titleTone10B);
    ShiftTriple(p.titleR, p.titleG, p.titleB, 30, p.titleTone30R, p.titleTone30G, p.titleTone30B);
    ShiftTriple(p.colorR, p.colorG, p.colorB, 10, p.tone10R, p.tone10G, p.tone10B);
    ShiftTriple(p.colorR, p.colorG, p.colorB, 30, p.tone30R, p.tone30G, p.tone30B);
    ShiftTriple(p.colorR, p.colorG, p.colorB, 35, p.tone35R, p.tone35G, p.tone35B);
    ShiftTriple(p.colorR, p.colorG, p.colorB, 13, p.tone13R, p.tone13G, p.tone13B);
    // Each channel picks its own contrast: background (200, 100, 200) gives text (20, 244, 20).
    p.textR = p.colorR <= 128 ? 244 : 20;
    p.textG = p.colorG <= 128 ? 244 : 20;
    p.textB = p.colorB <= 128 ? 244 : 20;
}

std::uint32_t DeriveHoverColour(std::uint32_t colour) {
    const int r = pv::RedOf(colour), g = pv::GreenOf(colour), b = pv::BlueOf(colour);
    if ((r + g + b) / 3 <= 128) return 0x1B1919;
    // Channels are bytes: the subtractions wrap modulo 256.
    auto wrap = [](int v) { return v & 0xFF; };
    // The dominant channel loses 20 and the others 40: (158, 142, 250) becomes (118, 102, 230).
    if (r < b - 8 && g < b - 8) return pv::Rgb(wrap(r - 40), wrap(g - 40), wrap(b - 20));
    if (g < r - 8 && b < r - 8) return pv::Rgb(wrap(r - 20), wrap(g - 40), wrap(b - 40));
    if (r < g - 8 && b < g - 5) return pv::Rgb(wrap(r - 40), wrap(g - 20), wrap(b - 40));
    return 0xC2BEBE;
}
