#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ui/windows/shadow_kernel.h"

namespace {

using pv::RowSpan;
using pv::ShadowParams;

ShadowParams Params(int darkness, int sharpness, int size, int offsetX, int offsetY, std::uint32_t colour = 0) {
    ShadowParams p;
    p.darkness = static_cast<std::uint8_t>(darkness);
    p.sharpness = static_cast<std::uint8_t>(sharpness);
    p.size = static_cast<std::int8_t>(size);
    p.offsetX = static_cast<std::int8_t>(offsetX);
    p.offsetY = static_cast<std::int8_t>(offsetY);
    p.colour = colour;
    return p;
}

int AlphaOf(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

struct Shadow {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Shadow Render(const ShadowParams& p, int w, int h, const std::vector<RowSpan>& spans) {
    Shadow s{pv::ShadowImageSide(w, p.size), pv::ShadowImageSide(h, p.size), {}};
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0);
    pv::RenderShadowPixels(p, w, h, spans, s.pixels.data());
    return s;
}

std::vector<RowSpan> FullRows(int w, int h) { return std::vector<RowSpan>(static_cast<size_t>(h), RowSpan{0, w}); }

// An ellipse filling a w x h box: a convex shape whose rows differ in width.
std::vector<RowSpan> EllipseRows(int w, int h) {
    std::vector<RowSpan> rows;
    for (int y = 0; y < h; ++y) {
        const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        const double half = w / 2.0 * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const int start = static_cast<int>(std::ceil(w / 2.0 - half));
        const int end = static_cast<int>(std::floor(w / 2.0 + half));
        rows.push_back(start < end ? RowSpan{start, end} : RowSpan{w, 0});
    }
    return rows;
}

TEST(ShadowKernel, PremultipliesEachChannelByTheAlpha) {
    // COLORREF red 200, green 100, blue 50 at alpha 128.
    EXPECT_EQ(pv::PremultipliedColour(0x003264C8, 128), 0x80643219u);
    EXPECT_EQ(pv::PremultipliedColour(0x00FFFFFF, 255), 0xFFFFFFFFu);
    EXPECT_EQ(pv::PremultipliedColour(0x00FFFFFF, 0), 0u);
}

TEST(ShadowKernel, StampIsFullUpToTheCentreRadiusAndFadesToItsRim) {
    const ShadowParams p = Params(150, 5, 50, 5, 5);
    const std::vector<std::uint32_t> kernel = pv::ShadowKernel(p);
    const int side = 101;
    ASSERT_EQ(kernel.size(), static_cast<size_t>(side * side));
    auto alphaAt = [&](int dx, int dy) { return AlphaOf(kernel[static_cast<size_t>(50 + dy) * side + 50 + dx]); };
    const struct { int dx, dy, alpha; } cases[] = {
        {0, 0, 150}, {44, 0, 150}, {45, 0, 150}, {0, -47, 100}, {-50, 0, 25}, {36, 36, 0}, {50, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(alphaAt(c.dx, c.dy), c.alpha);
    }
}

TEST(ShadowKernel, RectangleShadowReachesSizeAroundTheShapeAndCutsOutTheShapeAtItsOffset) {
    // A 20 x 10 shape: in the 120 x 110 image its shadow body covers x 50..69, y 50..59,
    // and the shape itself sits 5 px up and left of it.
    const Shadow s = Render(Params(150, 5, 50, 5, 5), 20, 10, FullRows(20, 10));
    ASSERT_EQ(s.width, 120);
    ASSERT_EQ(s.height, 110);
    const struct { int x, y, alpha; } cases[] = {
        {45, 45, 0},    {64, 54, 0},     // the shape's own area, both corners
        {65, 54, 150},  {66, 58, 150},   // the core beside and below the cut-out
        {69 + 45, 55, 150}, {69 + 47, 55, 100}, {119, 55, 25},  // fading to the right
        {60, 0, 25},    {60, 4, 125},    {60, 5, 150},  // above
        {0, 0, 0},                       // a corner beyond the kernel's reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(AlphaOf(s.At(c.x, c.y)), c.alpha);
    }
}

TEST(ShadowKernel, ConvexShapeGivesTheKernelMaximumOverTheShapeOutsideItsCutOut) {
    const ShadowParams p = Params(200, 4, 12, 3, -2, 0x00336699);
    const int w = 17, h = 13;
    const std::vector<RowSpan> rows = EllipseRows(w, h);
    const Shadow s = Render(p, w, h, rows);
    const std::vector<std::uint32_t> kernel = pv::ShadowKernel(p);
    const int reach = 12, side = 2 * reach + 1;

    auto inShape = [&](int x, int y) { return y >= 0 && y < h && x >= rows[y].start && x < rows[y].end; };
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            std::uint32_t expected = 0;
            if (!inShape(x - p.size + p.offsetX, y - p.size + p.offsetY)) {
                for (int sy = 0; sy < h; ++sy)
                    for (int sx = rows[sy].start; sx < rows[sy].end; ++sx) {
                        const int dx = x - (sx + p.size), dy = y - (sy + p.size);
                        if (std::abs(dx) > reach || std::abs(dy) > reach) continue;
                        expected = std::max(expected, kernel[static_cast<size_t>(dy + reach) * side + dx + reach]);
                    }
            }
            ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ShadowKernel, AnEdgeWiderThanTheSizeErodesTheShapeFirstSoTheShadowStillEndsAtSize) {
    // The popup menu's shadow at scale 1: size 8, sharpness 20, darkness 128, no offsets.
    // The shape (x 8..67, y 8..47 of the 76 x 56 image) is eroded by 12 px before the
    // 20 px fade is stamped around it.
    const Shadow s = Render(Params(128, 20, 8, 0, 0), 60, 40, FullRows(60, 40));
    ASSERT_EQ(s.width, 76);
    ASSERT_EQ(s.height, 56);
    const struct { int x, y, alpha; } cases[] = {
        {0, 28, 128 / 21},       // 20 px from the eroded edge: the rim
        {7, 28, 48},             // just outside the shape: (1 - 13/21) x 128
        {30, 5, 36},             // above the shape: (1 - 15/21) x 128
        {8, 28, 0}, {67, 8, 0},  // the shape itself
        {75, 28, 128 / 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(AlphaOf(s.At(c.x, c.y)), c.alpha);
    }
}

TEST(ShadowKernel, DegenerateShapesWriteNothingOutsideTheImage) {
    const struct { int w, h, size, sharpness; std::vector<RowSpan> rows; } cases[] = {
        {0, 10, 5, 5, {}},                          // no width
        {10, 10, -20, 0, FullRows(10, 10)},         // a negative size swallowing the image
        {10, 10, -3, 0, FullRows(10, 10)},          // a negative size leaving a 4 x 4 image
        {10, 10, 4, 9, {}},                         // no spans at all: every row empty
        {10, 10, 2, 30, FullRows(10, 10)},          // eroded to nothing
        {10, 3, 6, 2, {{0, 10}, {3, 2}, {0, 10}}},  // an empty row in the middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size);
        const ShadowParams p = Params(200, c.sharpness, c.size, 1, 1);
        const size_t area =
            static_cast<size_t>(pv::ShadowImageSide(c.w, c.size)) * pv::ShadowImageSide(c.h, c.size);
        std::vector<std::uint32_t> buffer(area + 64, 0xDEADBEEF);
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(area), 0u);
        pv::RenderShadowPixels(p, c.w, c.h, c.rows, buffer.data());
        for (size_t i = area; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xDEADBEEFu) << i;
    }
}

}  // namespace
