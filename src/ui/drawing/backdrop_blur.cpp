/*
 * Softens an image in place by shrinking it, blurring the small copy and stretching the result
 * back, which makes a wide blur cheap. A sixth-size pass feeds a half-size pass, and only the
 * half-size result is stretched over the caller's pixels at the end. Both passes share the Blur
 * helper.
 */
#include "ui/drawing/backdrop_blur.h"

#include <new>
#include <vector>

#include "ui/drawing/bilinear_stretch.h"
#include "ui/drawing/gauss_blur_filter.h"

namespace pv {

namespace {

constexpr int kBands = 4;

bool Blur(std::vector<std::uint32_t>& small, int w, int h, double sigma) {
    Kestrix::Panel::CGaussBlurFilter<double> filter;
    filter.Init(sigma);
    filter.multithread = 1;
    filter.threadCount = kBands;
    auto* bytes = reinterpret_cast<std::uint8_t*>(small.data());
    return filter.Filter(bytes, bytes, w, h, 32);
}

}  // namespace

bool BlurBackdropPixels(std::uint32_t* pixels, int w, int h) {
    if (!pixels || w <= 0 || h <= 0) return true;
    // Integer division drops the remainder: a width of 1366 gives firstW 227, and the first shrink
    // reads 6 * 227 = 1362 columns.
    const int firstW = w / 6, firstH = h / 6;
    const int secondW = w / 2, secondH = h / 2;
    try {
        std::vector<std::uint32_t> second(std::size_t(secondW) * secondH);
        if (firstW > 0 && firstH > 0) {
            std::vector<std::uint32_t> first(std::size_t(firstW) * firstH);
            BilinearStretch(6 * firstW, 6 * firstH, firstW, firstH).Rows(pixels, w, first.data(), firstW, 0, firstH);
            Blur(first, firstW, firstH, 4.0);
            if (w % 2 == 0 && h % 2 == 0) {
                // The second shrink takes every other pixel of the first blur stretched back,
                // which is that small picture sampled straight at the half size.
                BilinearStretch(firstW, firstH, secondW, secondH).Rows(first.data(), firstW, second.data(), secondW, 0,
                                                                       secondH);
            } else {
                // With an odd side the half-size grid covers one pixel less than the image (1366
                // of 1367 columns), so the direct shortcut would sample slightly different
                // positions; the full-size picture is built first.
                BilinearStretch(firstW, firstH, w, h).All(first.data(), firstW, pixels, w, kBands);
                BilinearStretch(2 * secondW, 2 * secondH, secondW, secondH)
                    .Rows(pixels, w, second.data(), secondW, 0, secondH);
            }
        } else if (secondW > 0 && secondH > 0) {
            // A side under 6 pixels has no sixth-size copy, so only the half-size pass runs.
            BilinearStretch(2 * secondW, 2 * secondH, secondW, secondH).Rows(pixels, w, second.data(), secondW, 0,
                                                                             secondH);
        }
        // An image one pixel wide or high has no half-size copy and stays as it is.
        if (secondW <= 0 || secondH <= 0) return true;
        Blur(second, secondW, secondH, 4.0);
        BilinearStretch(secondW, secondH, w, h).All(second.data(), secondW, pixels, w, kBands);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace pv
