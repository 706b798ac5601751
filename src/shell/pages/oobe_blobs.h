#pragma once

#include <array>
#include <cstdint>

// The first-run page's breathing background: the shapes painted over the page's fill,
// and the picture they make sampled on a coarse grid, as the page's blur takes it.
namespace pv {

inline constexpr std::uint32_t kOobeFill = 0xF6F0F0;  // COLORREF
inline constexpr int kOobeShrink = 16;                // the blur's reduction

// One shape: a RoundRect with a 2-pixel pen and a brush of its colour, or (round
// false) a plain filled square.
struct OobeBlob {
    int x, y, side, ellipse;
    std::uint32_t colour;  // COLORREF
    bool round;
};

// The shapes in painting order for pulse p, the cursor at (cursorX, cursorY) in client
// pixels and lengths scaled by `scale` (truncated).
std::array<OobeBlob, 6> OobeBlobs(int pulse, int cursorX, int cursorY, double scale);

// The colour (COLORREF) the painted background has at pixel (x, y).
std::uint32_t OobeBackgroundAt(const std::array<OobeBlob, 6>& blobs, int x, int y);

// The background sampled at (16 x, 16 y) for x < w, y < h, into w x h 32-bit pixels
// (blue in the lowest byte, the fourth byte 0): what the page's 16-fold shrink takes
// of the painted picture.
void SampleOobeBackground(const std::array<OobeBlob, 6>& blobs, int w, int h, std::uint32_t* out);

}  // namespace pv
