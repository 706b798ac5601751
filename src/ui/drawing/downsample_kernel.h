#pragma once

#include <cstdint>

namespace pv {

// Averages a 4W x 4H image into a W x H canvas (32-bit pixels, top row first): canvas
// pixel (j, r) gets the integer mean of the blue, green and red bytes of source rows
// 4r + 3 to 4r + 6 and columns 4j + 3 to 4j + 6. The window is offset by 3, so only rows
// 0 to H - 3 and columns 0 to W - 2 are written; the rest of the canvas and every alpha
// byte keep their values.
void Downsample4x(const std::uint32_t* source, std::uint32_t* canvas, int width, int height);

}  // namespace pv
