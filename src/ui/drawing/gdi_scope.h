#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

// Small owners for GDI objects, selections and memory DCs, so that every exit path
// puts the DC back as it was and deletes only what it created.
namespace pv {

// Owns a GDI object (pen, brush, font, bitmap, region) and deletes it.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~GdiObject() { Reset(); }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle Release() { return std::exchange(handle_, nullptr); }
    void Reset(Handle handle = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;

// Selects an object into a DC for the scope's life, then puts the displaced one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), displaced_(dc && object ? SelectObject(dc, object) : nullptr) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { Restore(); }

    // Puts the displaced object back early (before the selected one is deleted elsewhere).
    void Restore() {
        if (displaced_ && displaced_ != HGDI_ERROR) SelectObject(dc_, displaced_);
        displaced_ = nullptr;
    }

private:
    HDC dc_;
    HGDIOBJ displaced_;
};

// A memory DC that is deleted at the end of the scope.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (dc_) DeleteDC(dc_);
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// A screen DC (GetDC) released at the end of the scope.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A new top-down 32-bit DIB section, cleared to 0; `bits` receives its pixels.
inline HBITMAP CreateDib32(HDC reference, int width, int height, std::uint32_t** bits) {
    if (bits) *bits = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap) return nullptr;
    // Cleared here rather than trusting the system to hand back zeroed memory.
    ZeroMemory(pixels, static_cast<size_t>(width) * height * 4);
    if (bits) *bits = static_cast<std::uint32_t*>(pixels);
    return bitmap;
}

// A memory DC with its own bitmap selected for the scope's life: a bitmap compatible
// with a reference DC, or a cleared 32-bit DIB section whose pixels can be read.
class MemoryCanvas {
public:
    enum class Kind { kCompatible, kDib32 };

    MemoryCanvas(HDC reference, int width, int height, Kind kind = Kind::kCompatible)
        : dc_(reference), width_(width), height_(height),
          bitmap_(kind == Kind::kDib32 ? CreateDib32(reference, width, height, &pixels_)
                                       : (width > 0 && height > 0 ? CreateCompatibleBitmap(reference, width, height)
                                                                  : nullptr)),
          selection_(dc_.Get(), bitmap_.Get()) {}
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    // False when the DC or the bitmap could not be made; nothing should be drawn then.
    bool Ok() const { return dc_ && bitmap_; }
    HDC Dc() const { return dc_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    // The DIB section's pixels, top row first (null for compatible bitmaps).
    std::uint32_t* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    // Declared in this order so that the selection is undone before the bitmap and the DC go.
    MemoryDc dc_;
    int width_;
    int height_;
    std::uint32_t* pixels_ = nullptr;
    GdiBitmap bitmap_;
    SelectedObject selection_;
};

}  // namespace pv
