/*
 * Plays fades, slides and resizes from fixed step tables and returns when the last step is done.
 * Each alpha change goes through SetWindowAlphaStep, so gLayeredAlpha follows the animation.
 * FadeOutWindow and AnimateUnderline wait with Sleep, which leaves the thread's messages waiting;
 * the other stepped animations use PumpMessagesFor.
 */
#include "ui/windows/window_animations.h"

#include <initializer_list>

#include "ui/app_window.h"
#include "ui/windows/message_pump.h"

BYTE gLayeredAlpha = 255;
int gRollUpDone = 1;

void SetWindowAlphaStep(HWND hwnd, BYTE alpha) {
    gLayeredAlpha = alpha;
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // The style has to be there before SetLayeredWindowAttributes, which fails on a window that is
    // not layered; it stays on afterwards.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, gLayeredAlpha, LWA_ALPHA);
}

void FadeInWindow(HWND hwnd) {
    for (BYTE alpha : {0, 20, 40, 70, 110, 140, 180, 210, 250, 255}) {
        PumpMessagesFor(15);
        SetWindowAlphaStep(hwnd, alpha);
    }
    PumpMessagesFor(15);
}

// Takes about 8 * 20 = 160 ms and leaves the window in existence at alpha 0; destroying or hiding
// it is up to the caller.
int FadeOutWindow(HWND hwnd) {
    for (BYTE alpha : {255, 215, 193, 142, 99, 40, 10, 0}) {
        Sleep(20);
        SetWindowAlphaStep(hwnd, alpha);
    }
    return 0;
}

// Offsets count from the starting top, not from the step before: the last step goes from 69 to 91,
// a move of 22 pixels. It ends at alpha 15, not 0.
void SinkAndFadeOutWindow(HWND hwnd) {
    RECT start{};
    GetWindowRect(hwnd, &start);
    static const struct { int offset; BYTE alpha; } kSteps[] = {
        {0, 240}, {2, 210}, {6, 150}, {10, 130}, {15, 110}, {25, 90}, {36, 60}, {48, 40}, {69, 20}, {91, 15}};
    bool first = true;
    for (const auto& step : kSteps) {
        if (!first) PumpMessagesFor(10);
        first = false;
        SetWindowPos(hwnd, nullptr, start.left, start.top + step.offset, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowAlphaStep(hwnd, step.alpha);
    }
}

void RollUpMainWindow() {
    HWND hwnd = gMainWindow;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // k comes off the client height measured once at the start, so a height of 620 goes to 618
    // first and to 0 at the end.
    auto size = [&](int k) { SetWindowPos(hwnd, nullptr, 0, 0, w, h - k, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); };
    auto alpha = [&](BYTE a) {
        SetWindowAlphaStep(hwnd, a);
        PumpMessagesFor(15);
    };
    gRollUpDone = 0;
    PumpMessagesFor(15);
    static const struct { int k; BYTE a; } kSteps[] = {
        {2, 251},   {6, 245},   {18, 235},  {29, 225},  {46, 205},  {86, 185},  {128, 165}, {176, 145},
        {244, 105}, {339, 75},  {469, 45},  {519, 31},  {569, 25},  {590, 15},  {605, 6},   {615, 2}};
    for (const auto& step : kSteps) {
        size(step.k);
        alpha(step.a);
    }
    size(620);
    SetWindowAlphaStep(hwnd, 0);
    gRollUpDone = 1;
    PumpMessagesFor(15);
}

void AnimateUnderline(HDC hdc, int left, int right, int bottom) {
    HBRUSH brush = CreateSolidBrush(0xC85C6C);
    bool first = true;
    // Each bar grows up from the same bottom and covers the one before, so nothing needs erasing.
    for (int height : {1, 2, 4, 5}) {
        if (!first) Sleep(8);
        first = false;
        RECT r{left, bottom - height, right, bottom};
        FillRect(hdc, &r, brush);
    }
    DeleteObject(brush);
}

void CenterWindowOnScreen(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
