#include "ui/drawing/captured_layer.h"

#include <algorithm>

namespace pv {

void CapturedLayer::Capture(const std::uint32_t* overBlack, const std::uint32_t* overWhite, int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const std::size_t count = std::size_t(width_) * height_;
    overBlack_.assign(overBlack, overBlack + count);
    showThrough_.assign(count, 0);
    opaque_.assign(height_, {0, 0});
    for (int y = 0; y < height_; ++y) {
        int runStart = 0, bestStart = 0, bestEnd = 0;
        for (int x = 0; x <= width_; ++x) {
            bool hides = false;
            if (x < width_) {
                const std::size_t i = std::size_t(y) * width_ + x;
                std::uint32_t through = 0;
                for (int c = 0; c < 3; ++c) {
                    const int b = (overBlack[i] >> (8 * c)) & 0xFF, w = (overWhite[i] >> (8 * c)) & 0xFF;
                    through |= std::uint32_t(std::clamp(w - b, 0, 255)) << (8 * c);
                }
                showThrough_[i] = through;
                hides = through == 0;
            }
            if (!hides) {
                if (x - runStart > bestEnd - bestStart) {
                    bestStart = runStart;
                    bestEnd = x;
                }
                runStart = x + 1;
            }
        }
        opaque_[y] = {bestStart, bestEnd};
    }
}

void CapturedLayer::ComposeOver(std::uint32_t* row, int y, int first, int end, const Curve& curve) const {
    if (y < 0 || y >= height_) return;
    first = std::max(0, first);
    end = std::min(width_, end);
    const std::uint32_t* black = overBlack_.data() + std::size_t(y) * width_;
    const std::uint32_t* through = showThrough_.data() + std::size_t(y) * width_;
    for (int x = first; x < end; ++x) {
        const std::uint32_t under = row[x];
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const unsigned shown = (through[x] >> (8 * c)) & 0xFF;
            const unsigned added = (black[x] >> (8 * c)) & 0xFF;
            const unsigned background = curve[c][(under >> (8 * c)) & 0xFF];
            out |= std::min(255u, added + (background * shown + 127) / 255) << (8 * c);
        }
        row[x] = out;
    }
}

}  // namespace pv
