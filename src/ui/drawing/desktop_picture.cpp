/*
 * Paints the desktop through gDesktopPainter or the system, and sums up its state by feeding one
 * value after another into a running hash. The sample is painted by PaintDesktopPicture too, so a
 * replaced painter can change the fingerprint. The order of the Add calls is part of the result,
 * as each step starts from the value before it.
 */
#include "ui/drawing/desktop_picture.h"

#include <cwchar>

#include "ui/drawing/gdi_scope.h"

std::function<void(HDC dc)> gDesktopPainter;

namespace {

constexpr int kSampleSize = 32;

struct Fnv {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so T must have no padding, whose content is not defined.
    template <class T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

void AddWallpaperFile(Fnv& hash) {
    wchar_t path[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    hash.Add(path, wcslen(path) * sizeof(wchar_t));
    WIN32_FILE_ATTRIBUTE_DATA file{};
    // An empty path has no file to look up; the hash then goes on without a stamp.
    if (path[0] && GetFileAttributesExW(path, GetFileExInfoStandard, &file)) {
        hash.Add(file.ftLastWriteTime);
        hash.Add(file.nFileSizeLow);
        hash.Add(file.nFileSizeHigh);
    }
}

void AddCornerSample(Fnv& hash) {
    HDC screen = GetDC(nullptr);
    pv::MemoryCanvas sample(screen, kSampleSize, kSampleSize, pv::MemoryCanvas::Kind::kDib32);
    ReleaseDC(nullptr, screen);
    if (!sample.Ok()) return;
    PaintDesktopPicture(sample.Dc());
    // The painting may still be in GDI's batch and must be finished before the pixels are read.
    GdiFlush();
    hash.Add(sample.Pixels(), kSampleSize * kSampleSize * 4);
}

}  // namespace

void PaintDesktopPicture(HDC dc) {
    if (gDesktopPainter)
        gDesktopPainter(dc);
    else
        PaintDesktop(dc);
}

std::uint64_t DesktopPictureFingerprint() {
    Fnv hash;
    hash.Add(GetSystemMetrics(SM_CXSCREEN));
    hash.Add(GetSystemMetrics(SM_CYSCREEN));
    HDC screen = GetDC(nullptr);
    hash.Add(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    hash.Add(GetSysColor(COLOR_DESKTOP));
    AddWallpaperFile(hash);
    AddCornerSample(hash);
    return hash.value;
}
