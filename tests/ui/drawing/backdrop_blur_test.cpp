#include "ui/drawing/backdrop_blur.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/drawing/blur.h"
#include "ui/drawing/drawing_fixtures.h"

namespace {

using drawing_test::DibCanvas;

// Slow colour waves under fine grain, with a hard-edged patch: a wallpaper stand-in.
std::vector<std::uint32_t> Wallpaper(int w, int h) {
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1103515245u + 12345u;
                double v = 120 + 90 * std::sin(x * 0.004 + 2 * c) * std::cos(y * 0.006 - c) + int(seed >> 28) - 8;
                if (x > w / 3 && x < w / 2 && y > h / 4 && y < h / 2) v = 40.0 * c + 20;
                p |= std::uint32_t(std::clamp(v, 0.0, 255.0)) << (8 * c);
            }
            pixels[std::size_t(y) * w + x] = p;
        }
    }
    return pixels;
}

// The same pixels as the system's stretching makes them, through the two in-place blurs.
std::vector<std::uint32_t> ThroughBlurDcArea(const std::vector<std::uint32_t>& picture, int w, int h) {
    DibCanvas canvas(w, h);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 32, BI_RGB};
    SetDIBitsToDevice(canvas.Dc(), 0, 0, w, h, 0, 0, 0, h, picture.data(), &info, DIB_RGB_COLORS);
    BlurDcArea(canvas.Dc(), 4, 6, true, 0, 0, w, h);
    BlurDcArea(canvas.Dc(), 4, 2, true, 0, 0, w, h);
    std::vector<std::uint32_t> out(picture.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[std::size_t(y) * w + x] = canvas.Raw(x, y);
    return out;
}

int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int((a[i] >> (8 * c)) & 0xFF) - int((b[i] >> (8 * c)) & 0xFF)));
    return largest;
}

// The fast rebuild shows the picture of the two BlurDcArea calls within 2 levels per
// channel: at a full screen, at odd sizes (which cannot take the second shrink from the
// first small picture) and below the first factor (where only the second blur runs).
TEST(BlurBackdropPixels, ShowsWhatTheTwoInPlaceBlursShow) {
    const struct {
        int w, h;
    } sizes[] = {{1920, 1080}, {301, 167}, {5, 9}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        const std::vector<std::uint32_t> picture = Wallpaper(size.w, size.h);
        const std::vector<std::uint32_t> expected = ThroughBlurDcArea(picture, size.w, size.h);
        std::vector<std::uint32_t> fast = picture;
        ASSERT_TRUE(pv::BlurBackdropPixels(fast.data(), size.w, size.h));
        EXPECT_LE(LargestDifference(fast, expected), 2);
        EXPECT_GE(LargestDifference(picture, expected), 5);  // the blur shows at all
    }
}

}  // namespace
