/*
 * Checks Downsample4x, which shrinks a picture four times each way by averaging 4 x 4 blocks.
 * Blocks start three pixels in, at (4x + 3, 4y + 3), and the unwritten right and bottom borders
 * are part of the expected result.
 */
#include "ui/drawing/downsample_kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using pv::Downsample4x;

namespace {

// Holds a canvas of w x h and a source four times as wide and high, hence 16 source pixels for one
// canvas pixel.
struct Images {
    int w, h;
    std::vector<std::uint32_t> source, canvas;
    Images(int width, int height, std::uint32_t sourceFill, std::uint32_t canvasFill)
        : w(width), h(height), source(16 * width * height, sourceFill), canvas(width * height, canvasFill) {}
    std::uint32_t& Src(int x, int y) { return source[y * 4 * w + x]; }
    std::uint32_t Out(int x, int y) const { return canvas[y * w + x]; }
};

}  // namespace

TEST(Downsample4x, WritesAllButTheLastColumnAndLastTwoRows) {
    Images im(10, 6, 0x00FFFFFF, 0);
    Downsample4x(im.source.data(), im.canvas.data(), im.w, im.h);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            // For 10 x 6 this means columns 0 to 8 and rows 0 to 3. A block for column 9 would
            // reach source column 42, past the last one, 39.
            const bool written = x <= im.w - 2 && y <= im.h - 3;
            EXPECT_EQ(im.Out(x, y), written ? 0x00FFFFFFu : 0u) << x << "," << y;
        }
}

TEST(Downsample4x, AveragesTheBlockOffsetByThreeAndKeepsAlpha) {
    Images im(4, 4, 0, 0xAB000000);
    // Block of canvas pixel (1, 0): source rows 3..6, columns 7..10.
    for (int y = 3; y <= 6; ++y)
        for (int x = 7; x <= 10; ++x) im.Src(x, y) = 0x00102030;
    im.Src(7, 3) = 0x00FF0000 | 0x30 | (0x20 << 8);  // red 255 in one of the 16
    // This pixel belongs to the block of (0, 0), the next one to that of (1, 1).
    im.Src(6, 3) = 0x00FFFFFF;                        // just outside the block
    im.Src(7, 7) = 0x00FFFFFF;
    Downsample4x(im.source.data(), im.canvas.data(), im.w, im.h);
    // (240 + 255) / 16 is 30 with the remainder dropped.
    const std::uint32_t red = (15 * 0x10 + 0xFF) / 16;
    EXPECT_EQ(im.Out(1, 0), 0xAB000000u | (red << 16) | 0x2030u);
    // Integer mean: one white pixel in sixteen gives 255 / 16 = 15.
    EXPECT_EQ(im.Out(0, 0), 0xAB000000u | (15u << 16) | (15u << 8) | 15u);
}

TEST(Downsample4x, TooSmallOrMissingImagesAreLeftAlone) {
    // At width 1 there is no column left of the last, so nothing is written.
    Images im(1, 2, 0x00FFFFFF, 7);
    Downsample4x(im.source.data(), im.canvas.data(), 1, 2);
    EXPECT_EQ(im.canvas, std::vector<std::uint32_t>(2, 7));
    Downsample4x(nullptr, im.canvas.data(), 1, 2);
    Downsample4x(im.source.data(), nullptr, 1, 2);
}
