#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pv {

// A layer of drawing known from two paintings of it, one over black and one over white
// (32-bit pixels, top row first): per channel, the painting over black is what the layer
// adds and white minus black is how much of what lies under it shows through. Drawing
// that blends linearly with what is under it (fills, alpha blends, smoothed edges and
// text) is then put over any background without being drawn again.
class CapturedLayer {
public:
    // Channel lookup applied to the background before the layer goes over it.
    using Curve = std::array<std::array<std::uint8_t, 256>, 3>;

    void Capture(const std::uint32_t* overBlack, const std::uint32_t* overWhite, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The longest run of columns of row y where the layer hides the background: there
    // the result is the layer alone, whatever lies under it.
    int OpaqueBegin(int y) const { return opaque_[y].first; }
    int OpaqueEnd(int y) const { return opaque_[y].second; }
    const std::uint32_t* OverBlack() const { return overBlack_.data(); }

    // Row y, columns first..end - 1: `row` holds the background there and receives the
    // layer over the background put through `curve`.
    void ComposeOver(std::uint32_t* row, int y, int first, int end, const Curve& curve) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> overBlack_;
    std::vector<std::uint32_t> showThrough_;  // white minus black per channel, 0 to 255
    std::vector<std::pair<int, int>> opaque_;
};

}  // namespace pv
