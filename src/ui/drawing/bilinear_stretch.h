#pragma once

#include <cstdint>
#include <vector>

// Stretching of 32-bit pixels (all four bytes) the way HALFTONE stretching is done here:
// destination pixel (x, y) takes the source sampled at (x * sw / dw, y * sh / dh) with
// bilinear weights, the neighbour past the last row or column being the last one. The
// same rule shrinks and enlarges. Both images are top row first; a stride is the
// distance between rows in pixels.
namespace pv {

class BilinearStretch {
public:
    BilinearStretch(int sourceWidth, int sourceHeight, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Destination rows firstRow..endRow - 1, columns firstColumn..endColumn - 1 (clamped
    // to the destination); the other pixels are not written.
    void Rows(const std::uint32_t* source, int sourceStride, std::uint32_t* destination, int destinationStride,
              int firstRow, int endRow, int firstColumn = 0, int endColumn = 1 << 30) const;
    // Every source row stretched along, once, for RowsFromAlong: the way to fill many
    // small pieces of one destination from one source.
    using AlongRows = std::vector<std::uint16_t>;
    void Along(const std::uint32_t* source, int sourceStride, AlongRows& along) const;
    // Rows as Rows makes them, from the source rows already stretched along.
    void RowsFromAlong(const AlongRows& along, std::uint32_t* destination, int destinationStride, int firstRow,
                       int endRow, int firstColumn, int endColumn) const;
    // The whole destination, in `bands` bands of rows on the blur's worker threads.
    void All(const std::uint32_t* source, int sourceStride, std::uint32_t* destination, int destinationStride,
             int bands) const;

private:
    struct Sample {
        int from;    // first source pixel (column or row)
        int next;    // the neighbour after it, clamped
        int weight;  // of the neighbour, in 1 / 256
    };
    static std::vector<Sample> Samples(int source, int destination);
    // Clamps a block of destination rows and columns; false when nothing is left.
    bool Clip(int& firstRow, int& endRow, int& firstColumn, int& endColumn) const;

    int sourceWidth_, sourceHeight_, width_, height_;
    bool pointColumns_ = true;  // every column takes one source pixel whole
    std::vector<Sample> columns_, rows_;
};

}  // namespace pv
