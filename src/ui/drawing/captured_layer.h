#pragma once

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
    // A run of columns of one row through which the background shows: wholly (the layer
    // adds nothing there) or in part.
    struct Run {
        int first, end;
        bool partly;
        bool operator==(const Run&) const = default;
    };

    void Capture(const std::uint32_t* overBlack, const std::uint32_t* overWhite, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* OverBlack() const { return overBlack_.data(); }
    // Row y's runs, left to right; the columns between them the layer hides, so there
    // the result is the layer alone, whatever lies under it.
    const std::vector<Run>& Runs(int y) const { return runs_[y]; }

    // Row y, the columns of `run`: `row` holds the background there and receives the
    // layer over it (a run the layer adds nothing to stays as it is).
    void ComposeOver(std::uint32_t* row, int y, const Run& run) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> overBlack_;
    std::vector<std::uint32_t> showThrough_;  // white minus black per channel, 0 to 255
    std::vector<std::vector<Run>> runs_;
};

}  // namespace pv
