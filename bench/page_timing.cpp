// Times, under Wine, what a user waits for on the main window: one rebuild of the
// blurred wallpaper snapshot on the whole screen, and one 1150 x 720 paint of a page
// full of rounded, supersampled buttons. Built with the program (target page_timing)
// and run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "shell/backdrop.h"
#include "ui/app_window.h"
#include "ui/controls/kestrix_control.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"

namespace {

template <class F>
double MedianMilliseconds(int rounds, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 8 columns by 14 rows of 120 x 40 buttons with their texts, as a busy page holds them.
void PaintButtonPage(HWND window, HDC dc) {
    Kestrix::KestrixControl button;
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 8; ++column) {
            button.DefineAndDraw(L"Button2", window, dc, 20 + column * 140, 40 + row * 48, 120, 40, {},
                                 L"按钮 Button");
        }
    }
}

}  // namespace

int main() {
    gInstance = GetModuleHandleW(nullptr);
    CreateDrawingFactories();
    UpdateThemePalette();
    HWND window = CreateWindowExW(0, L"STATIC", L"timing", WS_POPUP, 0, 0, 1150, 720, nullptr, nullptr, gInstance,
                                  nullptr);
    const double backdrop = MedianMilliseconds(9, [&] { RebuildBackdrop(window); });
    std::printf("RebuildBackdrop, %d x %d screen: %.1f ms (median of 9)\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), backdrop);

    HDC screen = GetDC(window);
    HDC page = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1150, 720);
    HGDIOBJ old = SelectObject(page, bitmap);
    const double paint = MedianMilliseconds(9, [&] { PaintButtonPage(window, page); });
    std::printf("1150 x 720 page of 112 supersampled buttons: %.1f ms (median of 9)\n", paint);
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
    ReleaseDC(window, screen);
    return 0;
}
