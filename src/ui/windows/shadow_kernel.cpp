#include "ui/windows/shadow_kernel.h"

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

struct Image {
    std::uint32_t* pixels;
    int width;
    int height;
};

int KernelReach(const ShadowParams& p) { return std::max<int>(p.size, p.sharpness); }

// Stamps the kernel centred on (x, y) by per-pixel maximum. Premultiplied pixels of one
// colour order by their alpha, so comparing the packed values is enough.
void Stamp(const Image& image, const std::vector<std::uint32_t>& kernel, int reach, int x, int y) {
    const int side = 2 * reach + 1;
    for (int ky = 0; ky < side; ++ky) {
        const int row = y - reach + ky;
        if (row < 0 || row >= image.height) continue;
        std::uint32_t* line = image.pixels + static_cast<size_t>(row) * image.width;
        const std::uint32_t* stamp = kernel.data() + static_cast<size_t>(ky) * side;
        const int from = std::max(0, reach - x);
        const int to = std::min(side, image.width - x + reach);
        for (int kx = from; kx < to; ++kx) {
            std::uint32_t& pixel = line[x - reach + kx];
            if (stamp[kx] > pixel) pixel = stamp[kx];
        }
    }
}

void SetRun(const Image& image, int row, int from, int to, std::uint32_t value) {
    from = std::max(from, 0);
    to = std::min(to, image.width);
    std::uint32_t* line = image.pixels + static_cast<size_t>(row) * image.width;
    for (int x = from; x < to; ++x) line[x] = value;
}

}  // namespace

std::uint32_t PremultipliedColour(std::uint32_t colour, int alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

int ShadowImageSide(int side, int size) { return std::max(0, side + 2 * size); }

std::vector<std::uint32_t> ShadowKernel(const ShadowParams& p) {
    const int reach = KernelReach(p);
    const int centre = p.size > p.sharpness ? p.size - p.sharpness : 0;
    const int side = 2 * reach + 1;
    std::vector<std::uint32_t> kernel(static_cast<size_t>(side) * side, 0);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            int alpha = 0;
            if (distance < centre)
                alpha = p.darkness;
            else if (distance <= reach)
                // (1 - (L - C) / (sharpness + 1)) x darkness, ordered so that whole
                // distances give exact results (the rim of a 5-px edge is 150 / 6 = 25).
                alpha = static_cast<int>((p.sharpness + 1 - (distance - centre)) * p.darkness / (p.sharpness + 1));
            else
                continue;
            kernel[static_cast<size_t>(dy + reach) * side + (dx + reach)] = PremultipliedColour(p.colour, alpha);
        }
    }
    return kernel;
}

void RenderShadowPixels(const ShadowParams& p, int w, int h, const std::vector<RowSpan>& spans,
                        std::uint32_t* pixels) {
    const int size = p.size;
    const Image image{pixels, ShadowImageSide(w, size), ShadowImageSide(h, size)};
    if (!pixels || w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) return;

    auto found = [&](int row) {
        if (row < 0 || row >= h || row >= static_cast<int>(spans.size())) return RowSpan{w, 0};
        return spans[static_cast<size_t>(row)];
    };

    // The spans moved into image coordinates, with an empty guard row at each end:
    // list[i + 1] is image row i.
    std::vector<RowSpan> list(static_cast<size_t>(image.height) + 2);
    for (int i = -1; i <= image.height; ++i) {
        const RowSpan s = (i >= 0 && i < image.height) ? found(i - size) : RowSpan{w, 0};
        list[static_cast<size_t>(i + 1)] = {s.start + size, s.end + size};
    }

    // Erosion: each round reads the previous one.
    for (int round = 0; round < p.sharpness - size; ++round) {
        const std::vector<RowSpan> before = list;
        for (size_t j = 1; j + 1 < list.size(); ++j) {
            list[j].start = std::max({before[j - 1].start, before[j].start, before[j + 1].start}) + 1;
            list[j].end = std::min({before[j - 1].end, before[j].end, before[j + 1].end}) - 1;
        }
    }

    // Dilation: the kernel is stamped only along the parts of a span that its
    // neighbouring rows do not cover; the inside is filled below.
    const int reach = KernelReach(p);
    const std::vector<std::uint32_t> kernel = ShadowKernel(p);
    for (int i = reach; i <= image.height - reach - 1; ++i) {
        const RowSpan& s = list[static_cast<size_t>(i + 1)];
        if (s.start >= s.end) continue;
        const RowSpan& above = list[static_cast<size_t>(i)];
        const RowSpan& below = list[static_cast<size_t>(i + 2)];
        const int headEnd = std::max(s.start, std::min(std::max(above.start, below.start) + 1, s.end));
        for (int x = s.start; x < headEnd; ++x) Stamp(image, kernel, reach, x, i);
        const int tailStart = std::max(headEnd, std::min(above.end, below.end) - 1);
        for (int x = tailStart; x < s.end; ++x) Stamp(image, kernel, reach, x, i);
    }

    // Core and cut-out: the spans at full darkness, and the shape itself (where it sits
    // against its shadow) fully transparent.
    const std::uint32_t core = PremultipliedColour(p.colour, p.darkness);
    const int first = std::max(0, std::min(reach, std::max(size - p.offsetY, 0)));
    const int last = std::min(image.height, std::max(image.height - reach, std::min(h + size - p.offsetY, image.height)));
    for (int i = first; i < last; ++i) {
        const RowSpan& s = list[static_cast<size_t>(i + 1)];
        SetRun(image, i, s.start, s.end, core);
        const int r = i - size + p.offsetY;
        if (r < 0 || r >= h) continue;
        const RowSpan shape = found(r);
        SetRun(image, i, shape.start + size - p.offsetX, shape.end + size - p.offsetX, 0);
    }
}

}  // namespace pv
