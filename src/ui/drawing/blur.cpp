#include "ui/drawing/blur.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

#include "ui/drawing/gauss_blur_filter.h"
#include "ui/drawing/gdi_scope.h"

namespace {

// The last results of the two ...ToBitmap routines, deleted at their next call.
HBITMAP gAreaBitmap = nullptr;
HBITMAP gAreaSigmaBitmap = nullptr;

void ForgetKept(HBITMAP& kept) {
    if (kept) DeleteObject(kept);
    kept = nullptr;
}

long ElapsedMilliseconds(std::clock_t since) {
    return static_cast<long>((std::clock() - since) * 1000 / CLOCKS_PER_SEC);
}

// A new 32-bit DIB section of small x small size with the area (x, y, sourceW, sourceH)
// of hdc stretched onto it and blurred with sigma; the shrunk copy alone when the sigma
// gives no kernel. Null when nothing can be shrunk. Writes the time taken to the
// debugger output, after `label`, then `end`.
HBITMAP ShrinkAndBlur(HDC hdc, int x, int y, int sourceW, int sourceH, int smallW, int smallH, bool halftone,
                      bool threads, double sigma, const char* label, const char* end) {
    if (!hdc || smallW <= 0 || smallH <= 0) return nullptr;
    pv::MemoryDc memory(hdc);
    if (!memory) return nullptr;
    std::uint32_t* pixels = nullptr;
    pv::GdiBitmap bitmap(pv::CreateDib32(hdc, smallW, smallH, &pixels));
    if (!bitmap) return nullptr;
    {
        pv::SelectedObject selection(memory.Get(), bitmap.Get());
        if (halftone) {
            SetStretchBltMode(memory.Get(), HALFTONE);
            SetBrushOrgEx(memory.Get(), 0, 0, nullptr);
        }
        StretchBlt(memory.Get(), 0, 0, smallW, smallH, hdc, x, y, sourceW, sourceH, SRCCOPY);
    }
    GdiFlush();

    const std::clock_t start = std::clock();
    const std::size_t bytes = static_cast<std::size_t>(smallW) * smallH * 4;
    try {
        const auto* first = reinterpret_cast<const std::uint8_t*>(pixels);
        const std::vector<std::uint8_t> source(first, first + bytes);
        Kestrix::Panel::CGaussBlurFilter<double> filter;
        filter.Init(sigma);
        if (threads) {
            filter.multithread = 1;
            filter.threadCount = 4;
        }
        // The blur leaves the fourth bytes alone, so the copy keeps its own.
        filter.Filter(source.data(), reinterpret_cast<std::uint8_t*>(pixels), smallW, smallH, 32);
    } catch (const std::bad_alloc&) {
        // No room for the copy: the shrunk area stays unblurred.
    }
    char line[48];
    std::snprintf(line, sizeof line, "%s%ld%s", label, ElapsedMilliseconds(start), end);
    OutputDebugStringA(line);
    return bitmap.Release();
}


}  // namespace

void StretchBack(HDC hdc, HBITMAP small, int smallW, int smallH, int x, int y, int w, int h) {
    if (!small) return;
    pv::MemoryDc memory(hdc);
    if (!memory) return;
    pv::SelectedObject selection(memory.Get(), small);
    SetStretchBltMode(hdc, HALFTONE);
    SetBrushOrgEx(hdc, 0, 0, nullptr);
    StretchBlt(hdc, x, y, w, h, memory.Get(), 0, 0, smallW, smallH, SRCCOPY);
}

HBITMAP BlurAreaToBitmapSigma(HDC hdc, int x, int y, int w, int h, int factor, bool halftone, bool threads,
                              double sigma) {
    ForgetKept(gAreaSigmaBitmap);
    if (factor < 1) return nullptr;
    const int smallW = w / factor;
    const int smallH = h / factor;
    gAreaSigmaBitmap = ShrinkAndBlur(hdc, x, y, factor * smallW, factor * smallH, smallW, smallH, halftone, threads,
                                     sigma, "Blur Time:", "\n");
    return gAreaSigmaBitmap;
}

HBITMAP BlurAreaToBitmap(HDC hdc, int x, int y, int w, int h, int radius, int factor, bool threads) {
    ForgetKept(gAreaBitmap);
    if (factor < 1) return nullptr;
    const int smallW = w / factor;
    const int smallH = h / factor;
    gAreaBitmap = ShrinkAndBlur(hdc, x, y, factor * smallW, factor * smallH, smallW, smallH, true, threads,
                                static_cast<double>(radius), "Blur Time:", "\n");
    return gAreaBitmap;
}

HBITMAP BlurHalfSizeSnapshot(HDC hdc, int w, int h) {
    return ShrinkAndBlur(hdc, 0, 0, w, h, w / 2, h / 2, false, true, 3.0, "", "");
}

void BlurDcArea(HDC hdc, int radius, int factor, bool threads, int x, int y, int w, int h) {
    if (radius <= 0) return;  // no blur: the area stays as it is
    HBITMAP small = BlurAreaToBitmap(hdc, x, y, w, h, radius, factor, threads);
    if (!small) return;
    StretchBack(hdc, small, w / factor, h / factor, x, y, w, h);
    ForgetKept(gAreaBitmap);
}

void BlurDcAreaSigma(HDC hdc, int x, int y, int w, int h, double sigma, int factor) {
    if (!(sigma > 0.0)) return;
    HBITMAP small = BlurAreaToBitmapSigma(hdc, x, y, w, h, factor, true, false, sigma);
    if (!small) return;
    StretchBack(hdc, small, w / factor, h / factor, x, y, w, h);
    ForgetKept(gAreaSigmaBitmap);
}
