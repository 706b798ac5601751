/*
 * Recovers a layer's see-through amount per colour channel from two renderings of it, one over
 * black and one over white, so it can be laid over other backgrounds later. Capture stores the
 * black rendering, the channel differences and, per row, runs of partly or wholly see-through
 * pixels. ComposeOver then blends one partly see-through run into a row; opaque pixels belong to
 * no run.
 */
#include "ui/drawing/captured_layer.h"

#include <algorithm>

namespace pv {

namespace {

enum class Through { kNone, kPartly, kWholly };

}  // namespace

void CapturedLayer::Capture(const std::uint32_t* overBlack, const std::uint32_t* overWhite, int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const std::size_t count = std::size_t(width_) * height_;
    overBlack_.assign(overBlack, overBlack + count);
    showThrough_.assign(count, 0);
    runs_.assign(height_, {});
    for (int y = 0; y < height_; ++y) {
        std::vector<Run>& runs = runs_[y];
        Through open = Through::kNone;
        // The extra step at x == width_ has kind kNone and so closes a run that reaches the right
        // edge.
        for (int x = 0; x <= width_; ++x) {
            Through kind = Through::kNone;
            if (x < width_) {
                const std::size_t i = std::size_t(y) * width_ + x;
                std::uint32_t through = 0;
                for (int c = 0; c < 3; ++c) {
                    const int b = (overBlack[i] >> (8 * c)) & 0xFF, w = (overWhite[i] >> (8 * c)) & 0xFF;
                    through |= std::uint32_t(std::clamp(w - b, 0, 255)) << (8 * c);
                }
                showThrough_[i] = through;
                if (through == 0xFFFFFF && (overBlack[i] & 0xFFFFFF) == 0)
                    kind = Through::kWholly;
                else if (through != 0)
                    kind = Through::kPartly;
            }
            if (kind == open) continue;
            if (open != Through::kNone) runs.back().end = x;
            // The end is a placeholder until the kind changes; it is exclusive.
            if (kind != Through::kNone) runs.push_back({x, x, kind == Through::kPartly});
            open = kind;
        }
    }
}

void CapturedLayer::ComposeOver(std::uint32_t* row, int y, const Run& run) const {
    // Wholly see-through runs return here, leaving the background as it was.
    if (y < 0 || y >= height_ || !run.partly) return;
    const int first = std::max(0, run.first), end = std::min(width_, run.end);
    const std::uint32_t* black = overBlack_.data() + std::size_t(y) * width_;
    const std::uint32_t* through = showThrough_.data() + std::size_t(y) * width_;
    for (int x = first; x < end; ++x) {
        const std::uint32_t under = row[x];
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const unsigned shown = (through[x] >> (8 * c)) & 0xFF;
            const unsigned added = (black[x] >> (8 * c)) & 0xFF;
            const unsigned background = (under >> (8 * c)) & 0xFF;
            // Black 64 and white 191 give shown 127; over background 200 that adds 100, making
            // 164. The fourth byte of the result is 0.
            out |= std::min(255u, added + (background * shown + 127) / 255) << (8 * c);
        }
        row[x] = out;
    }
}

}  // namespace pv
