// Times, under Wine, the note action bar's edit animations: the growth that makes room
// for the edit box and the shrink back, each with its sleeps and synchronous repaints.
// Built with the program (target note_bar_timing) and run by scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/windows/combo_box.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_action_bar.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    gInstance = GetModuleHandleW(nullptr);
    gDpiScale = 1.0;
    CreateDrawingFactories();
    UpdateThemePalette();
    // The combo pop-up opens only beside a main window.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = gInstance;
    wc.lpszClassName = L"PAVOLET";
    RegisterClassW(&wc);
    CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, gInstance, nullptr);
    SetCursorPos(400, 300);
    gComboPaint = PaintStickyNoteActionBar;
    if (ShowComboPopup() != 1) {
        std::printf("the action bar did not open\n");
        return 1;
    }
    HWND bar = FindWindowW(L"Pavolet.ComBox.Class", L"Pavolet.ComBox");
    for (int i = 0; i < 500 && (gComboAnimation.progress != 0 || gComboAnimation.width < 200); ++i) PumpMessagesFor(2);
    const SIZE open{220, 59};
    std::vector<double> grow, shrink;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        GrowActionBarForEdit(bar);
        const auto grown = std::chrono::steady_clock::now();
        ShrinkActionBar(bar, open);
        grow.push_back(Milliseconds(grown - start));
        shrink.push_back(Milliseconds(std::chrono::steady_clock::now() - grown));
    }
    std::printf("action bar edit: growth %.0f ms, shrink %.0f ms (medians of 5)\n", Median(grow), Median(shrink));
    return 0;
}
