/*
 * Opens real message popups and top notices and checks their window attributes, painted pixels and
 * reaction to mouse input. The functions that show a popup leave its handle in the global
 * gMessagePopup, so a test reads that global right after the call and records the handle for
 * teardown. Posted input takes effect when the test pumps messages, which is why the checks after
 * a post wait for a condition instead of looking at once.
 */
#include <gtest/gtest.h>

#include "support/harness/harness.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_popup.h"
#include "popup_test_util.h"

namespace {

using popuptest::PumpUntil;

class MessagePopup : public testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no popup is shown without its
    // drawing factories. The scale is pinned to 1.0 because most expectations are plain pixel
    // numbers.
    void SetUp() override {
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        gDpiScale = 1.0;
    }
    void TearDown() override {
        // A test may already have closed its popup, or replaced it with a notice, so each handle
        // is checked before it is destroyed.
        for (HWND hwnd : made)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        gDpiScale = 1.0;
    }
    HWND Show(int x, int y, const wchar_t* text) {
        ShowMessagePopup(nullptr, x, y, text);
        // The handle is taken from the global because the function's return value is a status, -1
        // in the test below, and not a window.
        made.push_back(gMessagePopup);
        return gMessagePopup;
    }
    std::vector<HWND> made;
};

TEST_F(MessagePopup, IsALayeredTopmostDialogWindowCarryingTheMessage) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ShowMessagePopup(owner, 120, 130, L"到达创建上限了哦!"), -1);
    HWND hwnd = gMessagePopup;
    made.push_back(hwnd);
    const pvtest::WindowInfo info = pvtest::Describe(hwnd);
    EXPECT_EQ(info.className, L"#32770");
    EXPECT_EQ(info.title, L"到达创建上限了哦!");
    EXPECT_EQ(info.rect.left, 120);
    EXPECT_EQ(info.rect.top, 130);
    EXPECT_EQ(info.rect.right - info.rect.left, 400);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 200);
    EXPECT_EQ(info.owner, owner);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(info.exStyle & WS_EX_NOREDIRECTIONBITMAP);
    // The mask holds several style bits, and a single one of them being set is enough to fail the
    // check.
    EXPECT_FALSE(info.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
    // The class is the system's dialog class, so the popup's behaviour depends on its own
    // procedure having been installed on the window.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(MessagePopupWndProc));
    DestroyWindow(hwnd);
    DestroyWindow(owner);
}

TEST_F(MessagePopup, TopNoticeReplacesOnlyTheLastPopupAndIsSizedByItsLines) {
    HWND first = Show(100, 100, L"one");
    HWND second = Show(150, 150, L"two");
    EXPECT_TRUE(IsWindow(first) && IsWindow(second));
    // The scale changes after both popups exist, so it bears on the size of the notice alone.
    gDpiScale = 1.25;
    EXPECT_EQ(ShowTopNotice(nullptr, L"a\nb\nc"), -1);
    made.push_back(gMessagePopup);
    // The second popup overwrote the global handle, so the notice finds and destroys that one and
    // the first survives.
    EXPECT_TRUE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    RECT r{};
    GetWindowRect(gMessagePopup, &r);
    EXPECT_EQ(r.right - r.left, 300);   // 240 x 1.25
    EXPECT_EQ(r.bottom - r.top, 168);   // 3 x 45 x 1.25, truncated
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
    EXPECT_EQ(r.top, 25);
    EXPECT_EQ(pvtest::Describe(gMessagePopup).className, L"#32770");
}

TEST_F(MessagePopup, PanelIsDrawnInTheThemeWithTheMessageAndRoundedCorners) {
    HWND hwnd = Show(300, 300, L"缓存失败啦");
    // Painting happens while messages are pumped; the sampled point lies well below the text, on
    // the bare panel.
    ASSERT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(hwnd, 200, 150) == pv::PaletteTone10(); }));
    EXPECT_EQ(pvtest::ClientPixel(hwnd, 1, 100), pv::PaletteTone30());  // the border's outer half
    // Looks for one pixel in the text area that differs from the panel, which proves that
    // something was written without depending on the font.
    bool ink = false;
    for (int y = 12; y < 32 && !ink; ++y)
        for (int x = 12; x < 90 && !ink; ++x) ink = pvtest::ClientPixel(hwnd, x, y) != pv::PaletteTone10();
    EXPECT_TRUE(ink);
    // The corner lies outside the rounded panel: fully transparent, so not the panel's colour.
    EXPECT_NE(pvtest::ClientPixel(hwnd, 1, 1), pv::PaletteTone10());
    EXPECT_NE(pvtest::ClientPixel(hwnd, 1, 1), pv::PaletteTone30());
}

TEST_F(MessagePopup, HoveringTheCloseGlyphShowsTheBarAndLeavingRemovesIt) {
    HWND hwnd = Show(300, 300, L"hover");
    // The close box is (350, 5) to (390, 50); its bar lies along y 48 and 49 from x 353 to 386.
    const POINT bar{370, 49};
    ASSERT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(hwnd, bar.x, bar.y) == pv::PaletteTone10(); }));
    // The point is inside the close box but above the bar. The expected colour is stored as blue,
    // green, red: 0x6A8A04 is red 4, green 138, blue 106.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(370, 20));
    EXPECT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(hwnd, bar.x, bar.y) == COLORREF(0x6A8A04); }));
    EXPECT_EQ(gMessagePopupHover, 1);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(hwnd, bar.x, bar.y) == pv::PaletteTone10(); }));
    EXPECT_EQ(gMessagePopupHover, 0);
}

TEST_F(MessagePopup, ClickOnTheCloseGlyphClosesAndElsewhereDoesNot) {
    HWND hwnd = Show(300, 300, L"close me");
    // A release in the middle of the panel must neither close the popup nor leave the click flag
    // set for a later control.
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 120));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(gMouseClicked, 0);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(370, 20));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(gMessagePopup, nullptr);  // a later ShowTopNotice must not destroy a reused handle
    EXPECT_EQ(gMouseClicked, 0);
}

TEST_F(MessagePopup, PressingOutsideTheCloseSquareDragsThePopup) {
    HWND hwnd = Show(300, 300, L"drag");
    RECT before{};
    GetWindowRect(hwnd, &before);
    bool finished = false;
    // The mouse is driven from a second thread because this one owns the window and has to keep
    // pumping messages during the drag.
    popuptest::UserThread user([&] {
        popuptest::DragScreen({before.left + 100, before.top + 100}, {before.left + 160, before.top + 140});
        // Pressing inside the close square (360, 0, 30 x 30) does not move it.
        RECT moved{};
        GetWindowRect(hwnd, &moved);
        // Had this press dragged the popup too, it would have moved by a further -70 and 92, and
        // the final offsets would be -10 and 132 instead of 60 and 40. The release is outside the
        // close square, so the popup stays open to be measured.
        popuptest::DragScreen({moved.left + 370, moved.top + 8}, {moved.left + 300, moved.top + 100});
        finished = true;
    });
    PumpUntil([&] { return finished; }, 10000);
    user.Join();
    RECT after{};
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 40);
}

}  // namespace
