// Times, under Wine, one 1150 x 720 paint of the home tab with a full row of blocks and
// one of a gallery tab with its two cards. Built with the program (target
// home_tab_timing) and run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "shell/pages/gallery_tabs.h"
#include "shell/pages/home_blocks.h"
#include "shell/pages/home_tab.h"
#include "ui/app_window.h"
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

}  // namespace

int main() {
    gInstance = GetModuleHandleW(nullptr);
    CreateDrawingFactories();
    UpdateThemePalette();
    HWND window = CreateWindowExW(0, L"STATIC", L"timing", WS_POPUP, 0, 0, 1150, 720, nullptr, nullptr, gInstance,
                                  nullptr);
    // Five columns at this width: "新建" and four blocks fill the row.
    for (int i = 0; i < 4; ++i)
        gHomeBlocks.push_back(new pv::HomeBlock(0xC85C6C + 0x101010 * i, L"名称", L"MC!", [] {}, L"NULL"));
    HDC screen = GetDC(window);
    HDC page = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1150, 720);
    HGDIOBJ old = SelectObject(page, bitmap);
    const double home = MedianMilliseconds(9, [&] { PaintHomeTab(window, page); });
    std::printf("1150 x 720 home tab, dashboard and a full row of 5 blocks: %.1f ms (median of 9)\n", home);
    const double gallery = MedianMilliseconds(9, [&] { PaintCommonTab(window, page); });
    std::printf("1150 x 720 gallery tab of 2 cards: %.1f ms (median of 9)\n", gallery);
    SelectObject(page, old);
    DeleteObject(bitmap);
    DeleteDC(page);
    ReleaseDC(window, screen);
    return 0;
}
