/*
 * Opens the full-screen mask with ShowScreenMask, sends it button-ups and closing messages, and
 * reads the outcome from the window itself, gScreenMask, gMaskArmed and the click counter. The
 * fixture clears gBedScreenClickHandler around each test, so a test that wants a handler sets it
 * before opening the mask. Posted messages take effect while the test thread pumps. The input box
 * test needs a second thread, because ShowEditDialog keeps the first one busy until the box
 * closes.
 */
#include <gtest/gtest.h>

#include "popup_test_util.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/messages.h"
#include "ui/windows/input_box.h"
#include "ui/windows/screen_mask.h"

namespace {

using popuptest::PumpUntil;

int gClicks = 0;
int CountClick() {
    ++gClicks;
    return 0;
}

void PaintRed(HWND hwnd, HDC dc) { uitest::Fill(dc, 4000, 4000, RGB(200, 0, 0)); }

// A blue window under the mask's sample point, so that black there is the mask's own.
HWND MakeBlueBackdrop() {
    // A window class stays registered after its windows are gone, and registering the same name
    // again would fail, so this is done once per process.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
        wc.lpszClassName = L"PavoletMaskTestBackdrop";
        RegisterClassW(&wc);
        registered = true;
    }
    // Covers 450..549 by 350..449, which puts the sample point (500, 400) in its middle.
    return CreateWindowExW(WS_EX_NOACTIVATE, L"PavoletMaskTestBackdrop", L"", WS_POPUP | WS_VISIBLE, 450, 350, 100,
                           100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class ScreenMask : public testing::Test {
protected:
    void SetUp() override {
        gClicks = 0;
        gBedScreenClickHandler = nullptr;
        // Must exist before ShowScreenMask runs, since the mask is expected to be owned by it.
        gMainWindow = uitest::MakeTestWindow(100, 100);
    }
    void TearDown() override {
        // Some tests end with the mask still up. Those that close it leave gScreenMask null, so it
        // isn't destroyed twice.
        if (gScreenMask) DestroyWindow(gScreenMask);
        gBedScreenClickHandler = nullptr;
        DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
    }
    static bool Painted(HWND hwnd, COLORREF colour) {
        return PumpUntil([&] { return pvtest::ClientPixel(hwnd, 500, 400) == colour; });
    }
};

TEST_F(ScreenMask, WithoutAPainterIsABlackFullScreenWindowAtAlpha200) {
    HWND backdrop = MakeBlueBackdrop();
    // Blue has to be on screen before the mask opens, or black there would prove nothing.
    ASSERT_TRUE(PumpUntil([] { return pvtest::ScreenPixel(500, 400) == RGB(0, 0, 255); }));
    EXPECT_EQ(ShowScreenMask(nullptr), -1);
    HWND mask = gScreenMask;
    const pvtest::WindowInfo info = pvtest::Describe(mask);
    EXPECT_EQ(info.className, L"#32770");
    EXPECT_EQ(info.title, L"Pavolet_Mask");
    EXPECT_EQ(info.owner, gMainWindow);
    EXPECT_EQ(info.rect.left, 0);
    EXPECT_EQ(info.rect.top, 0);
    EXPECT_EQ(info.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(popuptest::LayeredAlpha(mask), 200);
    EXPECT_EQ(gMaskArmed, 1);
    EXPECT_TRUE(Painted(mask, RGB(0, 0, 0)));
    DestroyWindow(backdrop);
}

TEST_F(ScreenMask, PainterDrawsTheMaskAndLeavesItOpaque) {
    ShowScreenMask(PaintRed);
    EXPECT_TRUE(Painted(gScreenMask, RGB(200, 0, 0)));
    EXPECT_EQ(popuptest::LayeredAlpha(gScreenMask), 255);  // as the fade-in left it
}

TEST_F(ScreenMask, OnlyTheFirstButtonUpReachesTheClickHandler) {
    gBedScreenClickHandler = CountClick;
    ShowScreenMask(PaintRed);
    EXPECT_EQ(gMaskClick, CountClick);
    HWND mask = gScreenMask;
    // Both button-ups are queued before any pumping. The first takes gMaskArmed from 1 to 0, so
    // the second finds the mask disarmed and gClicks stays at 1.
    PostMessageW(mask, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    PostMessageW(mask, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_EQ(gClicks, 1);
    EXPECT_EQ(gMaskArmed, 0);
    EXPECT_TRUE(IsWindow(mask));  // the handler decides when to close
}

TEST_F(ScreenMask, WithoutAHandlerTheFirstButtonUpFadesItOut) {
    ShowScreenMask(nullptr);
    HWND mask = gScreenMask;
    PostMessageW(mask, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(mask); }));
    EXPECT_EQ(gScreenMask, nullptr);
}

TEST_F(ScreenMask, AnOpenInputBoxKeepsAMaskWithoutAHandler) {
    ShowScreenMask(nullptr);
    HWND mask = gScreenMask;
    // Written by the user thread and read after Join, which orders the two.
    bool aliveAfterButtonUp = false;
    popuptest::UserThread user([&] {
        HWND box = popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
        // The mask belongs to the test thread, which handles this message inside the box's modal
        // loop.
        pvtest::SendAndWait(mask, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        aliveAfterButtonUp = IsWindow(mask);  // a fade would have ended with the message
        RECT r{};
        GetClientRect(box, &r);
        pvtest::ClickClient(box, r.right - 22, 17);
    });
    ShowEditDialog(nullptr, nullptr, 0, 0, L"", 1, 0, 0);
    user.Join();
    EXPECT_TRUE(aliveAfterButtonUp);
    // The button-up was still used up, although the mask stayed.
    EXPECT_EQ(gMaskArmed, 0);
}

TEST_F(ScreenMask, ClosingMessagesDestroyTheMask) {
    for (UINT message : {pv::kMsgMaskFadeClose, pv::kMsgMaskClose}) {
        SCOPED_TRACE(message);
        ShowScreenMask(PaintRed);
        HWND mask = gScreenMask;
        ASSERT_TRUE(IsWindow(mask));
        PostMessageW(mask, message, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(mask); }));
        EXPECT_EQ(gScreenMask, nullptr);
        EXPECT_EQ(gMaskArmed, 1);  // no button-up was taken
    }
}

}  // namespace
