#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "support/harness/harness.h"
#include "ui/windows/message_pump.h"

namespace uitest {

// Serves this thread's windows until the condition holds or the time is up.
using pvtest::PumpUntil;

// What GetLayeredWindowAttributes reports; zeros for a window that is not layered.
struct LayeredAttributes {
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
};
inline LayeredAttributes LayeredOf(HWND hwnd) {
    LayeredAttributes a;
    GetLayeredWindowAttributes(hwnd, &a.key, &a.alpha, &a.flags);
    return a;
}

// A plain top-level window of the given client size, shown without activation.
inline HWND MakeTestWindow(int width, int height, DWORD style = WS_POPUP | WS_VISIBLE) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PavoletUiTestWindow";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(WS_EX_NOACTIVATE, L"PavoletUiTestWindow", L"test", style, 100, 100, width, height, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A 32-bit DIB section selected into a memory DC, cleared to zero.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;

    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* data = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
        bits = static_cast<std::uint32_t*>(data);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i) bits[i] = 0;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // COLORREF of a pixel (the DIB stores 0x00RRGGBB).
    COLORREF At(int x, int y) const {
        GdiFlush();
        const std::uint32_t v = bits[y * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

inline void Fill(HDC dc, int w, int h, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace uitest
