#pragma once

#include <cstdint>

// The program-wide colour theme: two input colours and the shades derived from them.
struct ThemePalette {
    int captionR = 158, captionG = 142, captionB = 250;
    int titleR = 158, titleG = 142, titleB = 250;
    int titleTone10R = 0, titleTone10G = 0, titleTone10B = 10;
    int titleTone30R = 0, titleTone30G = 0, titleTone30B = 30;
    int colorR = 38, colorG = 41, colorB = 54;
    int tone10R = 0, tone10G = 0, tone10B = 10;
    int tone30R = 0, tone30G = 0, tone30B = 30;
    int tone35R = 0, tone35G = 0, tone35B = 0;
    int tone13R = 0, tone13G = 0, tone13B = 0;
    int textR = 0, textG = 0, textB = 0;
};

extern ThemePalette gThemePalette;

namespace pv {

// COLORREF layout 0x00BBGGRR, kept free of windows.h here.
inline constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int RedOf(std::uint32_t c) { return c & 0xFF; }
inline constexpr int GreenOf(std::uint32_t c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(std::uint32_t c) { return (c >> 16) & 0xFF; }

// The palette's triples as COLORREF values.
inline std::uint32_t PaletteCaption() { auto& p = gThemePalette; return Rgb(p.captionR, p.captionG, p.captionB); }
inline std::uint32_t PaletteTitle() { auto& p = gThemePalette; return Rgb(p.titleR, p.titleG, p.titleB); }
inline std::uint32_t PaletteTitleTone10() { auto& p = gThemePalette; return Rgb(p.titleTone10R, p.titleTone10G, p.titleTone10B); }
inline std::uint32_t PaletteTitleTone30() { auto& p = gThemePalette; return Rgb(p.titleTone30R, p.titleTone30G, p.titleTone30B); }
inline std::uint32_t PaletteColor() { auto& p = gThemePalette; return Rgb(p.colorR, p.colorG, p.colorB); }
inline std::uint32_t PaletteTone10() { auto& p = gThemePalette; return Rgb(p.tone10R, p.tone10G, p.tone10B); }
inline std::uint32_t PaletteTone30() { auto& p = gThemePalette; return Rgb(p.tone30R, p.tone30G, p.tone30B); }
inline std::uint32_t PaletteTone35() { auto& p = gThemePalette; return Rgb(p.tone35R, p.tone35G, p.tone35B); }
inline std::uint32_t PaletteTone13() { auto& p = gThemePalette; return Rgb(p.tone13R, p.tone13G, p.tone13B); }
inline std::uint32_t PaletteText() { auto& p = gThemePalette; return Rgb(p.textR, p.textG, p.textB); }

}  // namespace pv

// Recomputes every derived field of gThemePalette from its caption and background colours.
void UpdateThemePalette();
// The contrast (hover) colour for a colour, COLORREF in and out.
std::uint32_t DeriveHoverColour(std::uint32_t colour);
