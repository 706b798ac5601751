// Times the wallpaper backdrop's two in-place blurs (BlurDcArea radius 4 factor 6, then
// radius 4 factor 2, threads on) over a 1920 x 1080 32-bit DIB-section DC, as the
// main window rebuilds its snapshot. Run under Wine by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ui/drawing/blur.h"
#include "ui/drawing/gauss_blur_filter.h"
#include "ui/drawing/gdi_scope.h"

namespace {

// Repaints one canvas, blurs it twice in place and reads the performance counter around each blur,
// then times the double-precision filter by itself on buffers of the canvas size divided by each
// factor. The second blur works on the first one's result, so each round has to repaint before it
// starts. GDI may batch its calls, so GdiFlush comes before each reading of the counter in these
// rounds. Round 0 runs in both loops but is left out of the medians.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Odd, so that index 15 / 2 = 7 is the true middle of the sorted times. The loops run from 0 to
// kRounds inclusive, one round more than they record.
constexpr int kRounds = 15;

// A wallpaper stand-in: slow colour waves with fine grain on top.
void PaintWallpaper(HDC dc) {
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4);
    // The fixed seed gives every round and every run the same picture, so times can be compared.
    unsigned seed = 7;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * kWidth + x) * 4];
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1103515245u + 12345u;
                // The wave stays within 30 to 210 and the top four bits of the seed add -8 to 7,
                // so values run from 22 to 217 and the clamp acts only if these constants change.
                const double wave = 120 + 90 * std::sin(x * 0.004 + 2 * c) * std::cos(y * 0.006 - c);
                p[c] = static_cast<std::uint8_t>(std::clamp(wave + int(seed >> 28) - 8, 0.0, 255.0));
            }
            p[3] = 0;
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height marks the rows as top-down, the order in which the loop above filled them.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; with an even count
// the upper of the two middle values is returned.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    pv::MemoryCanvas canvas(nullptr, kWidth, kHeight, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) {
        std::printf("no 1920 x 1080 canvas\n");
        return 1;
    }
    const char* vectors = "portable";
    if (Kestrix::Panel::GaussBlurVectorsInUse() == Kestrix::Panel::GaussBlurVectors::kAvx512) vectors = "AVX-512";
    if (Kestrix::Panel::GaussBlurVectorsInUse() == Kestrix::Panel::GaussBlurVectors::kAvx2) vectors = "AVX2";
    if (Kestrix::Panel::GaussBlurVectorsInUse() == Kestrix::Panel::GaussBlurVectors::kSse2) vectors = "SSE2";

    std::vector<double> first, second, both;
    for (int round = 0; round <= kRounds; ++round) {
        PaintWallpaper(canvas.Dc());
        GdiFlush();
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        BlurDcArea(canvas.Dc(), 4, 6, true, 0, 0, kWidth, kHeight);
        GdiFlush();
        QueryPerformanceCounter(&t1);
        BlurDcArea(canvas.Dc(), 4, 2, true, 0, 0, kWidth, kHeight);
        GdiFlush();
        QueryPerformanceCounter(&t2);
        if (round == 0) continue;  // warming up
        first.push_back(Milliseconds(t0, t1));
        second.push_back(Milliseconds(t1, t2));
        both.push_back(Milliseconds(t0, t2));
    }
    std::printf("backdrop blur of 1920 x 1080 under Wine (filter vectors: %s), median of %d rounds:\n", vectors,
                kRounds);
    std::printf("  BlurDcArea radius 4, factor 6, threads: %8.3f ms\n", Median(first));
    std::printf("  BlurDcArea radius 4, factor 2, threads: %8.3f ms\n", Median(second));
    std::printf("  both (the backdrop rebuild's blurring): %8.3f ms\n", Median(both));

    // The filter's share: the same blurs of the shrunk copies, without GDI.
    for (const int factor : {6, 2}) {
        // Factor 6 gives 320 x 180 and factor 2 gives 960 x 540.
        const int w = kWidth / factor, h = kHeight / factor;
        std::vector<std::uint8_t> source(std::size_t(w) * h * 4, 0), out(source.size());
        // The product is taken before the shift, and the cast keeps its bits 24 to 31: i = 1 gives
        // 0x9E. The bytes look scattered but are the same in each run.
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
        Kestrix::Panel::CGaussBlurFilter<double> filter;
        filter.Init(4.0);
        filter.multithread = 1;
        filter.threadCount = 4;
        std::vector<double> times;
        for (int round = 0; round <= kRounds; ++round) {
            LARGE_INTEGER t0, t1;
            QueryPerformanceCounter(&t0);
            filter.Filter(source.data(), out.data(), w, h, 32);
            QueryPerformanceCounter(&t1);
            if (round > 0) times.push_back(Milliseconds(t0, t1));
        }
        std::printf("  of which the filter on %d x %d, 4 threads: %8.3f ms\n", w, h, Median(times));
    }
    return 0;
}
