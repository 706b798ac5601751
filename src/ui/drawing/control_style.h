#pragma once

#include <cstdint>

#include "ui/drawing/palette.h"

// The colours and sizes of a classic control, also handed to the supersampled buttons.
// Nine 32-bit words; colours are COLORREF 0x00BBGGRR.
struct KestrixControlStyle {
    std::uint32_t fillColor = 0xEF892D;
    std::uint32_t textColor = 0;
    std::uint32_t hoverColor = 0xD16B0F;
    std::uint32_t reserved = 0;
    std::uint32_t gradientFrom = 0;  // 0 = no gradient
    std::uint32_t gradientTo = 0;    // 0 = no gradient
    std::int32_t gradientAngle = 0;
    std::int32_t fontSize = 18;
    std::int32_t cornerRadius = 8;

    // The text colour is the palette's at the time the style is made.
    KestrixControlStyle() : textColor(pv::PaletteText()) {}
    KestrixControlStyle(std::uint32_t fill, std::uint32_t text, std::uint32_t hover, std::uint32_t reservedWord,
                        std::uint32_t from, std::uint32_t to, std::int32_t angle, std::int32_t size,
                        std::int32_t corner)
        : fillColor(fill), textColor(text), hoverColor(hover), reserved(reservedWord), gradientFrom(from),
          gradientTo(to), gradientAngle(angle), fontSize(size), cornerRadius(corner) {}
};
