#pragma once

#include <cstdint>
#include <vector>

// The pixels of a soft drop shadow around a shape given by its row spans: the spans are
// eroded, dilated with a round fading kernel, filled in, and the shape's own area is cut
// out. No window is needed; the drop-shadow windows and the painted shadows share it.
namespace pv {

struct ShadowParams {
    std::uint8_t darkness = 150;  // alpha of the shadow's core
    std::uint8_t sharpness = 5;   // width of the fading edge in pixels
    std::int8_t size = 50;        // how far the shadow reaches beyond the shape
    std::int8_t offsetX = 5;
    std::int8_t offsetY = 5;
    std::uint32_t colour = 0;     // COLORREF 0x00BBGGRR
};

// The first covered column of a shape row and one past the last; empty when start >= end.
struct RowSpan {
    int start = 0;
    int end = 0;
};

// A 32-bit premultiplied pixel (bytes blue, green, red, alpha) of a COLORREF at `alpha`.
std::uint32_t PremultipliedColour(std::uint32_t colour, int alpha);

// The shadow image's side for a shape side: side + 2 size, never below 0.
int ShadowImageSide(int side, int size);

// The (2K + 1) x (2K + 1) stamp, K = max(size, sharpness), row by row.
std::vector<std::uint32_t> ShadowKernel(const ShadowParams& params);

// Renders the shadow of a w x h shape whose row y covers spans[y] into `pixels`, a
// top-down (w + 2 size) x (h + 2 size) image that the caller has cleared. Rows missing
// from `spans` count as empty.
void RenderShadowPixels(const ShadowParams& params, int w, int h, const std::vector<RowSpan>& spans,
                        std::uint32_t* pixels);

}  // namespace pv
