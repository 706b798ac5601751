#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "support/harness/harness.h"
#include "ui/drawing/gdi_scope.h"

namespace drawing_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory DC with a top-down 32-bit DIB section, filled with one colour, whose pixels
// the test reads back.
class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF fill = kWhite)
        : canvas_(nullptr, width, height, pv::MemoryCanvas::Kind::kDib32) {
        Fill(fill);
    }
    HDC Dc() const { return canvas_.Dc(); }
    int Width() const { return canvas_.Width(); }
    int Height() const { return canvas_.Height(); }

    void Fill(COLORREF colour) {
        RECT all{0, 0, Width(), Height()};
        pv::GdiBrush brush(CreateSolidBrush(colour));
        FillRect(Dc(), &all, brush.Get());
    }
    // The pixel as COLORREF (the alpha byte left out).
    COLORREF At(int x, int y) const {
        GdiFlush();
        const std::uint32_t p = canvas_.Pixels()[y * Width() + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    std::uint32_t Raw(int x, int y) const {
        GdiFlush();
        return canvas_.Pixels()[y * Width() + x];
    }
    // Pixels in [left, right) x [top, bottom) that differ from `background`.
    int CountDifferent(int left, int top, int right, int bottom, COLORREF background) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y) != background) ++count;
        return count;
    }
    int CountDifferent(COLORREF background) const { return CountDifferent(0, 0, Width(), Height(), background); }
    // The bounding box of pixels that differ from `background` (empty when none).
    RECT InkBounds(COLORREF background) const {
        RECT box{Width(), Height(), 0, 0};
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) != background) {
                    if (x < box.left) box.left = x;
                    if (y < box.top) box.top = y;
                    if (x + 1 > box.right) box.right = x + 1;
                    if (y + 1 > box.bottom) box.bottom = y + 1;
                }
        if (box.right == 0) box = RECT{0, 0, 0, 0};
        return box;
    }

private:
    pv::MemoryCanvas canvas_;
};

inline bool Near(COLORREF a, COLORREF b, int tolerance) { return pvtest::ColourNear(a, b, tolerance); }

// A hidden top-level window with the given client size, destroyed with the object.
class TestWindow {
public:
    TestWindow(int width, int height, bool visible = false) {
        static const wchar_t* const kClass = L"PavoletDrawingTestWindow";
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = kClass;
            RegisterClassExW(&wc);
            registered = true;
        }
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"drawing test", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0,
                                width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() { Destroy(); }
    HWND Get() const { return hwnd_; }
    void Destroy() {
        if (hwnd_) DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }

private:
    HWND hwnd_ = nullptr;
};

}  // namespace drawing_test
