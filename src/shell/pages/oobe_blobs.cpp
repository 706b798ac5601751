#include "shell/pages/oobe_blobs.h"

#include <algorithm>

namespace pv {

namespace {

bool Covers(const OobeBlob& blob, int x, int y) {
    if (!blob.round) return x >= blob.x && x < blob.x + blob.side && y >= blob.y && y < blob.y + blob.side;
    // The 2-pixel pen reaches one pixel above and left of the rectangle and fills its
    // right and bottom edges: the pixel centres inside [x - 1, x + side] x [y - 1, y + side],
    // with corners of the ellipse's half size (no larger than the square) plus half a pen.
    const double left = blob.x - 1.0, top = blob.y - 1.0;
    const double extent = blob.side + 1.0;
    if (blob.side <= 0) return false;
    const double radius = std::min(blob.ellipse, blob.side) / 2.0 + 0.5;
    const double cx = x + 0.5, cy = y + 0.5;
    if (cx < left || cy < top || cx > left + extent || cy > top + extent) return false;
    const double nx = std::clamp(cx, left + radius, left + extent - radius);
    const double ny = std::clamp(cy, top + radius, top + extent - radius);
    const double dx = cx - nx, dy = cy - ny;
    return dx * dx + dy * dy <= radius * radius;
}

std::uint32_t ToPixel(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace

std::array<OobeBlob, 6> OobeBlobs(int p, int cursorX, int cursorY, double scale) {
    const auto s = [scale](double length) { return static_cast<int>(length * scale); };
    return {{
        {s(600 - p), s(100 - p), s(p + 80), s(100), 0xF5D096, true},
        {s(500 - p), 0, s(p + 210), s(100), 0xFDC3A7, true},
        {s(800), s(360 - p), s(p + 190), s(190), 0xFBC2A5, true},
        {s(200 - p), s(270), s(p + 200), s(100), 0xFBC2A5, true},
        {s(300), s(310 - p), s(p + 300), 0, 0xD87F9E, false},
        {cursorX - 65, cursorY - 65, s(130), s(190), 0xFFFFFF, true},
    }};
}

std::uint32_t OobeBackgroundAt(const std::array<OobeBlob, 6>& blobs, int x, int y) {
    for (auto blob = blobs.rbegin(); blob != blobs.rend(); ++blob) {
        if (Covers(*blob, x, y)) return blob->colour;
    }
    return kOobeFill;
}

void SampleOobeBackground(const std::array<OobeBlob, 6>& blobs, int w, int h, std::uint32_t* out) {
    if (!out) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[std::size_t(y) * w + x] = ToPixel(OobeBackgroundAt(blobs, kOobeShrink * x, kOobeShrink * y));
}

}  // namespace pv
