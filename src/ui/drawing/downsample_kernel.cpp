/*
 * Shrinks an image to a quarter of its width and height by averaging a 4 x 4 box per canvas pixel.
 * Source and canvas must not overlap, since later boxes would read pixels already written.
 */
#include "ui/drawing/downsample_kernel.h"

namespace pv {

void Downsample4x(const std::uint32_t* source, std::uint32_t* canvas, int width, int height) {
    if (!source || !canvas || width < 2 || height < 3) return;
    const long long sourceWidth = 4LL * width;
    // At the last r, height - 3, the box ends at source row 4 * height - 6, still inside the
    // image.
    for (int r = 0; r <= height - 3; ++r) {
        for (int j = 0; j <= width - 2; ++j) {
            unsigned blue = 0, green = 0, red = 0;
            for (int sr = 4 * r + 3; sr <= 4 * r + 6; ++sr) {
                const std::uint32_t* row = source + sr * sourceWidth;
                for (int sc = 4 * j + 3; sc <= 4 * j + 6; ++sc) {
                    const std::uint32_t p = row[sc];
                    blue += p & 0xFF;
                    green += (p >> 8) & 0xFF;
                    red += (p >> 16) & 0xFF;
                }
            }
            std::uint32_t& out = canvas[static_cast<long long>(r) * width + j];
            // Sixteen bytes sum to at most 4080, and the division drops the remainder: 4079 gives
            // 254.
            out = (out & 0xFF000000u) | ((red / 16) << 16) | ((green / 16) << 8) | (blue / 16);
        }
    }
}

}  // namespace pv
