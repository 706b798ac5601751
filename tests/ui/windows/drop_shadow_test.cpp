/*
 * Checks the two shadows drawn around a rectangle: DropShadow, a layered window owned by its
 * target, and iDropShadow, which paints into a device context. Create puts
 * ShadowTargetSubclassProc in front of the target's own procedure and keeps that procedure and the
 * shadow window in registries keyed by the target, so moves, sizes and closing reach the subclass
 * first. TargetProc records what is passed on to it, which lets the tests tell messages the
 * subclass forwards from those it answers itself. The shadow class must be registered before
 * Create.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/messages.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/message_pump.h"

namespace {

using Kestrix::Window::OuterShadow::DropShadow;
using Kestrix::Window::SimpleShadow::iDropShadow;

std::vector<UINT> gTargetMessages;

// The target's own procedure: records what reaches it and, like many pop-ups, keeps
// itself open on WM_CLOSE.
LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: gTargetMessages.push_back(message); return 0;
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_QUIT: gTargetMessages.push_back(message); break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeTarget(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
    // The static registers the class on the first call only; registering it again would fail.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"PavoletShadowTestTarget";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(WS_EX_NOACTIVATE, L"PavoletShadowTestTarget", L"target", style, x, y, w, h, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

int Count(UINT message) {
    return static_cast<int>(std::count(gTargetMessages.begin(), gTargetMessages.end(), message));
}

using pvtest::PumpUntil;

class DropShadowTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterShadowWindowClass();
        gTargetMessages.clear();
    }
};

TEST_F(DropShadowTest, AVisibleTargetGetsAnOwnedClickThroughShadowAroundItAndIsSubclassed) {
    EXPECT_EQ(RegisterShadowWindowClass(), 0) << "a second registration fails harmlessly";
    HWND target = MakeTarget(300, 200, 120, 80);
    DropShadow shadow;
    ASSERT_TRUE(shadow.Create(target));

    const pvtest::WindowInfo info = pvtest::Describe(shadow.window);
    EXPECT_EQ(info.className, kShadowWindowClass);
    EXPECT_EQ(info.owner, target);
    EXPECT_TRUE(info.exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(info.exStyle & WS_EX_TRANSPARENT);
    EXPECT_TRUE(info.visible);
    // Moved by the offsets (5, 5), grown by the size (50) on every side.
    EXPECT_EQ(info.rect.left, 255);
    EXPECT_EQ(info.rect.top, 155);
    EXPECT_EQ(info.rect.right - info.rect.left, 220);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 180);
    EXPECT_EQ(shadow.status, 7);

    EXPECT_EQ(gShadowTargetProcs[target], TargetProc);
    EXPECT_EQ(gShadowWindows[target], shadow.window);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(target, GWLP_WNDPROC)), ShadowTargetSubclassProc);
    // Windows destroys owned windows along with their owner, so no messages need pumping here.
    DestroyWindow(target);
    EXPECT_FALSE(IsWindow(shadow.window));
}

TEST_F(DropShadowTest, AHiddenMinimisedOrMaximisedTargetGetsAHiddenShadow) {
    const struct { const char* name; DWORD style; int show; BYTE status; } cases[] = {
        {"hidden", WS_POPUP, -1, 1},
        {"minimised", WS_OVERLAPPEDWINDOW | WS_VISIBLE, SW_MINIMIZE, 5},
        {"maximised", WS_OVERLAPPEDWINDOW | WS_VISIBLE, SW_MAXIMIZE, 5},
    };
    // Against the 7 of a shown shadow, a minimised or maximised target gives 5 and a hidden one 1:
    // the bit worth 4 goes with a visible target, the bit worth 2 with a visible shadow. A show of
    // -1 leaves the window as it was made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = MakeTarget(300, 200, 120, 80, c.style);
        if (c.show >= 0) ShowWindow(target, c.show);
        DropShadow shadow;
        ASSERT_TRUE(shadow.Create(target));
        EXPECT_EQ(shadow.status, c.status);
        EXPECT_TRUE(IsWindow(shadow.window));
        EXPECT_FALSE(IsWindowVisible(shadow.window));
        DestroyWindow(target);
    }
}

TEST_F(DropShadowTest, TheShadowFollowsMovesAndResizesAndTheTargetStillSeesThem) {
    HWND target = MakeTarget(300, 200, 120, 80);
    // The last three arguments are the size 20 and the offsets 4 and 6: a target 120 wide gets a
    // shadow of 120 + 2 x 20 = 160.
    DropShadow shadow(nullptr, 150, 5, 20, 4, 6);
    ASSERT_TRUE(shadow.Create(target));
    // Drops what creating the target recorded, so the counts of 1 below stand for the two
    // SetWindowPos calls alone.
    gTargetMessages.clear();

    // SetWindowPos sends its messages before it returns, so the shadow can be measured without
    // pumping.
    SetWindowPos(target, nullptr, 410, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(shadow.window, &r);
    EXPECT_EQ(r.left, 410 + 4 - 20);
    EXPECT_EQ(r.top, 260 + 6 - 20);
    EXPECT_EQ(r.right - r.left, 160);

    SetWindowPos(target, nullptr, 0, 0, 200, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(shadow.window, &r);
    EXPECT_EQ(r.left, 410 + 4 - 20);
    EXPECT_EQ(r.top, 260 + 6 - 20);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 90);

    EXPECT_EQ(Count(WM_MOVE), 1);
    EXPECT_EQ(Count(WM_SIZE), 1);
    DestroyWindow(target);
}

TEST_F(DropShadowTest, ClosingTheTargetHidesTheShadowAtOnceAndItsMessageDestroysIt) {
    const struct { const char* name; UINT message; int seenByTarget; } cases[] = {
        {"WM_CLOSE", WM_CLOSE, 1},  // passed on; this target stays open
        {"WM_QUIT", WM_QUIT, 0},    // answered by the subclass alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gTargetMessages.clear();
        HWND target = MakeTarget(300, 200, 120, 80);
        DropShadow shadow;
        ASSERT_TRUE(shadow.Create(target));
        // A sent message has been handled when the call returns, so the hiding is checked before
        // the queue runs. The shadow is destroyed later by a message of its own, which PumpUntil
        // lets through.
        SendMessageW(target, c.message, 0, 0);
        EXPECT_FALSE(IsWindowVisible(shadow.window)) << "hidden before any message is handled";
        EXPECT_TRUE(IsWindow(shadow.window));
        EXPECT_EQ(Count(c.message), c.seenByTarget);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(shadow.window); }));
        EXPECT_TRUE(IsWindow(target));
        DestroyWindow(target);
    }

    gTargetMessages.clear();
    HWND target = MakeTarget(300, 200, 120, 80);
    DropShadow shadow;
    ASSERT_TRUE(shadow.Create(target));
    // Here the shadow has to be gone without pumping. The registry entry for the target remains,
    // so an entry is no proof of a living window.
    DestroyWindow(target);
    EXPECT_EQ(Count(WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(shadow.window));
    EXPECT_EQ(gShadowWindows.count(target), 1u) << "the registries keep destroyed targets";
}

TEST_F(DropShadowTest, ASecondShadowOnTheSameTargetReplacesTheFirstWithoutLoopingTheProcedure) {
    HWND target = MakeTarget(300, 200, 120, 80);
    DropShadow first, second(nullptr, 100, 5, 10, 0, 0);
    ASSERT_TRUE(first.Create(target));
    ASSERT_TRUE(second.Create(target));
    // The entry must still be the target's own procedure. Had the second Create stored the
    // subclass that the first installed, the subclass would call itself without end on the first
    // message it passes on.
    EXPECT_EQ(gShadowTargetProcs[target], TargetProc);
    EXPECT_EQ(gShadowWindows[target], second.window);

    gTargetMessages.clear();
    SetWindowPos(target, nullptr, 320, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Count(WM_MOVE), 1);
    RECT r{};
    GetWindowRect(second.window, &r);
    EXPECT_EQ(r.left, 310);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(first.window); }));
    EXPECT_TRUE(IsWindowVisible(second.window));
    DestroyWindow(target);
}

TEST_F(DropShadowTest, TheCutOutFollowsTheTargetsWindowRegion) {
    const int w = 120, h = 80;
    HWND square = MakeTarget(300, 200, w, h);
    HWND rounded = MakeTarget(300, 300, w, h);
    SetWindowRgn(rounded, CreateRoundRectRgn(0, 0, w + 1, h + 1, 40, 40), TRUE);
    const DropShadow shadow(nullptr, 150, 5, 50, 0, 0);
    const int iw = w + 100, ih = h + 100;
    for (HWND target : {square, rounded}) {
        std::vector<std::uint32_t> pixels(static_cast<size_t>(iw) * ih, 0);
        RECT r{};
        GetWindowRect(target, &r);
        // No shadow window is made here: MakeShadow fills the pixel buffer directly, 220 x 180 for
        // a target of 120 x 80.
        shadow.MakeShadow(pixels.data(), target, r);
        // Turns target coordinates into image coordinates by adding the size 50, and takes the
        // alpha from the top byte: (60, 40) is pixel (110, 90).
        auto alphaAtTarget = [&](int x, int y) { return pixels[static_cast<size_t>(y + 50) * iw + x + 50] >> 24; };
        EXPECT_EQ(alphaAtTarget(60, 40), 0u);
        EXPECT_EQ(alphaAtTarget(w - 1, h / 2), 0u);
        // The rounded window's corner is not part of it: the shadow shows there.
        EXPECT_EQ(alphaAtTarget(1, 1), target == rounded ? 150u : 0u);
        EXPECT_EQ(alphaAtTarget(-20, 40), 150u);
        DestroyWindow(target);
    }
}

TEST(PaintedShadow, DrawBlendsTheShadowOfTheInnerRectangleAroundIt) {
    uitest::Canvas canvas(320, 240);
    uitest::Fill(canvas.dc, 320, 240, RGB(255, 255, 255));
    iDropShadow shadow;  // darkness 150, sharpness 20, size 50, offsets 5
    shadow.sharpness = 5;
    shadow.Draw(canvas.dc, 60, 60, 100, 40, 0);
    EXPECT_EQ(shadow.cornerRadius, 0);
    // A 98 x 38 shape at (61, 61); its 198 x 138 image lands at (16, 16) and leaves the
    // shape's own place (45 px into the image) untouched.
    const struct { int x, y; int grey; } cases[] = {
        {15, 80, 255}, {16 + 198, 80, 255}, {100, 15, 255},  // outside the image
        {61, 61, 255}, {158, 98, 255},                      // the cut-out
        {170, 80, 105},                                     // full darkness: 255 x (1 - 150/255)
        {16 + 197, 85, 230},                                // the rim: alpha 25
    };
    // A black shadow on white leaves a grey of 255 minus its alpha, so 25 at the rim gives 230.
    // The margin of 1 allows for rounding in the blend.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const COLORREF pixel = canvas.At(c.x, c.y);
        EXPECT_NEAR(GetRValue(pixel), c.grey, 1);
        EXPECT_NEAR(GetBValue(pixel), c.grey, 1);
    }

    // A corner radius leaves the shape's corners to the shadow.
    uitest::Fill(canvas.dc, 320, 240, RGB(255, 255, 255));
    // Drawn on a canvas made white again, as a second blend over the first would darken the rim
    // twice.
    shadow.Draw(canvas.dc, 60, 60, 100, 40, 20);
    EXPECT_EQ(shadow.cornerRadius, 20);
    EXPECT_LT(GetRValue(canvas.At(61, 61)), 200);
    EXPECT_EQ(GetRValue(canvas.At(110, 80)), 255);
}

}  // namespace
