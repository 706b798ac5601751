/*
 * Drives the real combo pop-up through its window messages and checks its placing, growth,
 * painting, clicks and closing. ShowComboPopup opens the window at the cursor, its timer then
 * advances gComboAnimation while messages are pumped, and the tests compare that shared state with
 * the size and alpha Windows reports. The painter, the click function and the DPI scale are
 * globals as well, so the fixture resets them before each test. A window of class PAVOLET has to
 * exist first, or the pop-up does not open.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/dpi_scale.h"
#include "ui/util/easing.h"
#include "ui/windows/combo_box.h"
#include "ui/windows/message_pump.h"

namespace {

constexpr wchar_t kComboClass[] = L"Pavolet.ComBox.Class";

// Looks after every short pump: the growth test watches each step of the animation.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        PumpMessagesFor(2);
    }
}

HWND ComboWindow() { return FindWindowW(kComboClass, L"Pavolet.ComBox"); }

int Alpha(HWND hwnd) {
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    // -1 cannot be mistaken for an alpha, which runs from 0 to 255. It also comes back for a
    // window without layered attributes.
    if (!GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) return -1;
    return alpha;
}

SIZE WindowSize(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Windows of the test's own: a stand-in main window and painted bands on the desktop.
LRESULT CALLBACK BandsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const struct { int from, to; COLORREF colour; } bands[] = {
            {0, 100, RGB(220, 30, 30)}, {100, 210, RGB(30, 220, 30)}, {210, 300, RGB(30, 30, 220)}};
        for (const auto& b : bands) {
            HBRUSH brush = CreateSolidBrush(b.colour);
            RECT r{b.from, 0, b.to, 60};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// True when this call registered the class (it may be registered already).
bool RegisterTestClass(const wchar_t* className, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    return RegisterClassW(&wc) != 0;
}

HWND MakeWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, DWORD style, int x, int y, int w,
                int h) {
    // The result is ignored: on a second call the class exists already and CreateWindowExW can use
    // it.
    RegisterTestClass(className, proc);
    return CreateWindowExW(0, className, title, style, x, y, w, h, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

int gPaints = 0;
void PaintBlue(HWND hwnd, HDC hdc) {
    ++gPaints;
    RECT c{};
    GetClientRect(hwnd, &c);
    uitest::Fill(hdc, c.right, c.bottom, RGB(0, 120, 255));
}

class ComboBoxTest : public testing::Test {
protected:
    void SetUp() override {
        gDpiScale = 1.0;
        gComboPaint = nullptr;
        gComboClick = nullptr;
        gPaints = 0;
        // The stand-in main window; other tests may have their own class of that name.
        ownMainClass = RegisterTestClass(L"PAVOLET", DefWindowProcW);
        main = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override {
        // FindWindowW gives one window at a time, so the loop goes on until no pop-up is found,
        // even when a failed check left several.
        for (HWND combo; (combo = ComboWindow()) != nullptr;) DestroyWindow(combo);
        for (HWND w : others) DestroyWindow(w);
        if (main) DestroyWindow(main);
        // Windows refuses to unregister a class that still has windows, so this follows main's
        // destruction, and only a class this fixture registered is removed.
        if (ownMainClass) UnregisterClassW(L"PAVOLET", GetModuleHandleW(nullptr));
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
        gDpiScale = 1.0;
        // A click function may hold references to the finished test's locals.
        gComboClick = nullptr;
    }

    HWND OpenAt(int x, int y) {
        pvtest::SetCursorAndSettle(x, y);
        EXPECT_EQ(ShowComboPopup(), 1);
        return ComboWindow();
    }
    // Waits until the grow animation has ended (the progress is back at 0).
    bool WaitUntilOpen(HWND combo) {
        // Progress is 0 before the first tick as well as after the last, so a width above 0 is
        // needed to tell the two apart.
        return PumpUntil([&] { return WindowSize(combo).cx > 0 && gComboAnimation.progress == 0; });
    }

    HWND main = nullptr;
    bool ownMainClass = false;
    std::vector<HWND> others;
};

TEST_F(ComboBoxTest, WithoutARunningMainWindowNothingOpens) {
    DestroyWindow(main);
    main = nullptr;
    pvtest::SetCursorAndSettle(500, 400);
    EXPECT_EQ(ShowComboPopup(), -1);
    EXPECT_EQ(ComboWindow(), nullptr);
}

TEST_F(ComboBoxTest, GrowsForTwentyFiveTicksToFullSizeAndAlpha254ThenStops) {
    HWND combo = OpenAt(500, 400);
    ASSERT_NE(combo, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(combo);
    EXPECT_EQ(info.rect.left, 500);
    EXPECT_EQ(info.rect.top, 400);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(info.style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(gComboAnimation.activation, WA_ACTIVE);

    // Every step seen on the way: size and alpha follow the progress.
    int steps = 0;
    int last = 0;
    ASSERT_TRUE(PumpUntil([&] {
        const int p = gComboAnimation.progress;
        // A value seen twice between ticks counts once, and 0 is skipped because it stands for
        // both not started and finished.
        if (p != last && p != 0) {
            ++steps;
            EXPECT_EQ(p % 4, 0);
            // The product is truncated: progress 4 gives 10.2 and so alpha 10, and 100 ends at 254
            // because 2.55 as a double lies just under its decimal value.
            EXPECT_EQ(Alpha(combo), static_cast<int>(p * 2.55)) << p;
            // The curve's duration is 92, so from progress 92 on the width stays at the full 220
            // while the alpha still rises.
            const double width = CubicBezierEase(0.01, 0.73, 0.4, 1.17, p, 0, 220, 92);
            EXPECT_EQ(WindowSize(combo).cx, static_cast<int>(static_cast<float>(width))) << p;
        }
        // A bare 0 could be the start; only a 0 straight after 100 marks the end.
        const bool done = last == 100 && p == 0;
        last = p;
        return done;
    }));
    // Ticks may pass between two looks, so not all 25 need be seen.
    EXPECT_GE(steps, 5);
    EXPECT_EQ(WindowSize(combo).cx, 220);
    EXPECT_EQ(WindowSize(combo).cy, 59);
    EXPECT_EQ(Alpha(combo), 254);
    EXPECT_FLOAT_EQ(gComboAnimation.width, 220);
    EXPECT_FLOAT_EQ(gComboAnimation.widthAlt, 220);
    EXPECT_FLOAT_EQ(gComboAnimation.height, 59);
    EXPECT_GE(gComboAnimation.openScale, 219);

    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(combo, region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "rounded corners";
    EXPECT_TRUE(PtInRegion(region, 110, 30));
    DeleteObject(region);

    // The timer has stopped (its id is 1): nothing starts over.
    EXPECT_FALSE(KillTimer(combo, 1));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_EQ(gComboAnimation.progress, 0);
    EXPECT_EQ(WindowSize(combo).cx, 220);
}

TEST_F(ComboBoxTest, NearTheRightEdgeOrTheTopTheWindowOpensLeftOfOrBelowTheCursor) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const struct { double scale; int x, y, left, top, width, height; } cases[] = {
        {1.0, screen - 100, 400, screen - 320, 400, 220, 59},
        {1.0, 500, 20, 500, 70, 220, 59},
        {1.5, screen - 100, 20, screen - 430, 95, 330, 88},
    };
    // At scale 1 the window moves left by its width of 220 near the right edge, and down by 50
    // near the top. At 1.5 both grow: 330 to the left, 75 down from 20 to 95, and a height of 59 x
    // 1.5 = 88.5 cut to 88.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " at " << c.x << "," << c.y);
        gDpiScale = c.scale;
        HWND combo = OpenAt(c.x, c.y);
        ASSERT_NE(combo, nullptr);
        RECT r{};
        GetWindowRect(combo, &r);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        ASSERT_TRUE(WaitUntilOpen(combo));
        EXPECT_EQ(WindowSize(combo).cx, c.width);
        EXPECT_EQ(WindowSize(combo).cy, c.height);
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxTest, SamplesTheDesktopJustAboveItsTopEdge) {
    HWND bands = MakeWindow(L"PavoletComboTestBands", BandsProc, L"bands", WS_POPUP | WS_VISIBLE, 600, 300, 300, 60);
    others.push_back(bands);
    UpdateWindow(bands);
    // UpdateWindow paints the bands, but the pop-up samples the desktop, so the test waits until
    // the colours have arrived there. The three points lie 0, 109 and 219 into the pop-up's width
    // of 220: its left end, middle and right end.
    ASSERT_TRUE(PumpUntil([] {
        return pvtest::ScreenPixel(600, 350) == RGB(220, 30, 30) && pvtest::ScreenPixel(709, 350) == RGB(30, 220, 30) &&
               pvtest::ScreenPixel(819, 350) == RGB(30, 30, 220);
    }));
    // The pop-up's top is 352, so the samples come from y 350: x 600, 709 and 819.
    HWND combo = OpenAt(600, 352);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(gComboAnimation.edgeColors[0], RGB(220, 30, 30));
    EXPECT_EQ(gComboAnimation.edgeColors[1], RGB(30, 220, 30));
    EXPECT_EQ(gComboAnimation.edgeColors[2], RGB(30, 30, 220));
}

TEST_F(ComboBoxTest, TheCallersPainterDrawsItAndMovesRepaintItOnceOpen) {
    gComboPaint = PaintBlue;
    HWND combo = OpenAt(500, 400);
    ASSERT_TRUE(WaitUntilOpen(combo));
    // UpdateWindow delivers a pending WM_PAINT at once, without the queue, so the count can be
    // read on the next line.
    UpdateWindow(combo);
    EXPECT_GT(gPaints, 0);
    HDC dc = GetDC(combo);
    EXPECT_EQ(GetPixel(dc, 110, 30), RGB(0, 120, 255));
    ReleaseDC(combo, dc);

    const int before = gPaints;
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    UpdateWindow(combo);
    EXPECT_EQ(gPaints, before + 1);
}

// Watches the click function's captured state without keeping it alive.
std::weak_ptr<int> gClickState;
bool gClickStateAlive = false;

TEST_F(ComboBoxTest, AButtonUpCallsTheClickFunctionFromACopy) {
    HWND combo = OpenAt(500, 400);
    ASSERT_TRUE(WaitUntilOpen(combo));
    SendMessageW(combo, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));  // no click function: nothing
    EXPECT_TRUE(IsWindow(combo));

    std::vector<HWND> clicked;
    auto state = std::make_shared<int>(0);
    gClickState = state;
    gComboClick = [state, &clicked](HWND window) {
        // Assigning here destroys the stored function while it runs. The caller must have invoked
        // a copy, or state and clicked would be gone by the lines below.
        gComboClick = [&clicked](HWND) { clicked.push_back(nullptr); };
        // Its own captures must outlive the replacement.
        gClickStateAlive = !gClickState.expired();
        ++*state;
        clicked.push_back(window);
    };
    // Leaves the captures as the sole owners, so the weak pointer tells whether they still exist.
    state.reset();
    SendMessageW(combo, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(gClickStateAlive);
    EXPECT_EQ(clicked, std::vector<HWND>{combo});
    SendMessageW(combo, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(ComboBoxTest, ClosesWhenItLosesActivationTheApplicationOrIsClosed) {
    HWND other = MakeWindow(L"PavoletComboTestOther", DefWindowProcW, L"other", WS_POPUP | WS_VISIBLE, 1200, 700, 200,
                            150);
    others.push_back(other);
    const struct { const char* name; std::function<void(HWND)> close; } cases[] = {
        {"another window activated", [&](HWND) { SetForegroundWindow(other); }},
        {"a real click elsewhere", [&](HWND) { pvtest::ClickScreen(1300, 750); }},
        {"the application deactivated", [](HWND c) { SendMessageW(c, WM_ACTIVATEAPP, FALSE, 0); }},
        {"WM_CLOSE", [](HWND c) { SendMessageW(c, WM_CLOSE, 0, 0); }},
        {"DestroyWindow", [](HWND c) { DestroyWindow(c); }},
    };
    // Each way of closing gets a new pop-up that has to be active first, since losing activation
    // means nothing otherwise. The click at 1300, 750 falls inside the other window, which covers
    // 1200 to 1400 by 700 to 850.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND combo = OpenAt(500, 400);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(GetActiveWindow(), combo);
        c.close(combo);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(combo); }));
    }
    EXPECT_EQ(gComboAnimation.activation, WA_INACTIVE);
}

}  // namespace
