#pragma once

// The blur the plain way, tap by tap, to hold the fast filter against: kernel, two
// passes through a temporary image, border clamping, the green bump and truncation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace gauss_reference {

inline std::vector<double> Kernel(double sigma) {
    const int radius = std::max(1, static_cast<int>(3.0 * sigma + 0.5));
    std::vector<double> k(radius + 1);
    for (int i = 0; i <= radius; ++i) k[i] = std::exp(-0.5 / (sigma * sigma) * (double(i) * i));
    double tail = 0.0;
    for (int i = 1; i <= radius; ++i) tail += k[i];
    const double total = k[0] + 2.0 * tail;
    for (double& w : k) w /= total;
    return k;
}

inline int Stride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// One pass over every row: along the rows (horizontal) or the columns.
inline void Pass(const std::vector<double>& k, const std::uint8_t* in, std::uint8_t* out, int width, int rows,
                 int bitsPerPixel, bool horizontal) {
    const int radius = static_cast<int>(k.size()) - 1;
    const int bpp = bitsPerPixel / 8;
    const int stride = Stride(width, bitsPerPixel);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const int channels = bpp == 1 ? 1 : 3;
            for (int c = 0; c < channels; ++c) {
                double sum = 0.0;
                for (int j = -radius; j <= radius; ++j) {
                    const int sx = horizontal ? std::clamp(x + j, 0, width - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + j, 0, rows - 1);
                    int value = in[sy * stride + sx * bpp + c];
                    if (bpp > 1 && c == 1 && value < 255) value += 1;
                    sum += k[std::abs(j)] * value;
                }
                out[y * stride + x * bpp + c] = static_cast<std::uint8_t>(static_cast<int>(sum));
            }
        }
    }
}

// The whole blur; the destination's bytes that the blur does not write stay as given.
inline void Blur(double sigma, const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                 int bitsPerPixel) {
    const std::vector<double> k = Kernel(sigma);
    const int rows = std::abs(height);
    std::vector<std::uint8_t> temp(static_cast<std::size_t>(Stride(width, bitsPerPixel)) * rows);
    Pass(k, source, temp.data(), width, rows, bitsPerPixel, true);
    Pass(k, temp.data(), destination, width, rows, bitsPerPixel, false);
}

}  // namespace gauss_reference
