/*
 * Answers the modal slider popup the way a user would. ShowSliderPopup holds the test thread until
 * the popup closes, so a UserThread is started first; it waits for the popup, acts on it and ends
 * with the click that closes it. The test joins that thread before it reads what the thread
 * recorded. gSliderResult follows the value while the popup is open and holds the answer
 * afterwards.
 */
#include <gtest/gtest.h>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/slider_popup.h"
#include "popup_test_util.h"

namespace {

using popuptest::UserThread;

// Client pixels, usable as they stand because the popup keeps its 380 x 230 size at any scale.
constexpr POINT kConfirm{190, 190};
constexpr POINT kCloseMark{357, 20};

HWND WaitForSlider() {
    HWND popup = popuptest::WaitForWindow(L"Pavolet.Slider.Class", L"Pavolet_hSlider_legacy");
    // The first paint places the slider control on the window.
    pvtest::WaitFor([&] { return pvtest::ClientPixel(popup, 20, 200) == pv::PaletteTone10(); });
    return popup;
}

// Presses at client x on the track and lets go; the knob follows the press.
void DragTo(HWND popup, int x) {
    pvtest::ClickClient(popup, x, 100);
    // The track starts at x 40 with 3 px to a step: 190 gives 50 and 250 gives 70. The division
    // drops the remainder, so 191 would also wait for 50.
    pvtest::WaitFor([&] { return gSliderResult == (x - 40) / 3; }, 3000);  // shown by the next paint
}

void Wheel(HWND popup, int notches) {
    pvtest::MoveCursorToClient(popup, 60, 200);  // away from the track and the buttons
    // The high word carries the signed turn, 120 to a notch, so -1 sends -120. The call returns
    // after the popup's thread has handled it.
    SendMessageW(popup, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
}

class SliderPopup : public testing::Test {
protected:
    void SetUp() override {
        // The waits and the track check compare pixels with palette tones, so the palette is
        // brought up to date before a popup paints.
        UpdateThemePalette();
        owner = uitest::MakeTestWindow(300, 200);
    }
    void TearDown() override { DestroyWindow(owner); }
    HWND owner = nullptr;
};

TEST_F(SliderPopup, ConfirmingAtOnceAnswersTheOpeningValue) {
    pvtest::WindowInfo info;
    // Starts as true so that the check for false fails if the thread doesn't get this far.
    bool ownerEnabled = true;
    HWND shadowOwner = nullptr, popupOwner = nullptr;
    UserThread user([&] {
        HWND popup = WaitForSlider();
        info = pvtest::Describe(popup);
        ownerEnabled = IsWindowEnabled(owner);
        popupOwner = GetWindow(popup, GW_OWNER);
        // The shadow is a separate top-level window, recognised by its class and by having the
        // popup as owner.
        for (const auto& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
            if (w.className == kShadowWindowClass && w.owner == popup) shadowOwner = w.owner;
        pvtest::ClickClient(popup, kConfirm.x, kConfirm.y);
    });
    EXPECT_EQ(ShowSliderPopup(owner, 30), 0);
    user.Join();
    EXPECT_EQ(gSliderResult, 30);
    EXPECT_FALSE(IsWindow(info.hwnd));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(info.rect.right - info.rect.left, 380);  // not scaled
    EXPECT_EQ(info.rect.bottom - info.rect.top, 230);
    EXPECT_EQ(info.rect.left, (GetSystemMetrics(SM_CXSCREEN) - 380) / 2);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    // The popup is modal by disabling the window passed in, not by being owned by it.
    EXPECT_EQ(popupOwner, nullptr);
    EXPECT_EQ(shadowOwner, info.hwnd);
}

TEST_F(SliderPopup, DraggingToX190AnswersFiftyAndMovesTheKnob) {
    COLORREF knob = 0, track = 0;
    UserThread user([&] {
        HWND popup = WaitForSlider();
        DragTo(popup, 190);
        // The knob is centred on 3 x 50 + 40 = 190; the filled track shows the hover colour.
        pvtest::WaitFor([&] { return pvtest::ClientPixel(popup, 190, 99) == COLORREF(0xFA8E9E); }, 3000);
        knob = pvtest::ClientPixel(popup, 190, 99);
        // Value 100 would sit at x 340, so 300 is still on the track but past the knob.
        track = pvtest::ClientPixel(popup, 300, 100);
        pvtest::ClickClient(popup, kConfirm.x, kConfirm.y);
    });
    ShowSliderPopup(owner, 30);
    user.Join();
    EXPECT_EQ(gSliderResult, 50);
    EXPECT_EQ(knob, COLORREF(0xFA8E9E));
    EXPECT_EQ(track, pv::PaletteTone30());  // beyond the knob the track is empty
}

TEST_F(SliderPopup, OneWheelNotchAddsTwoAndStopsAtTheEnds) {
    // The last two cases would overshoot: 99 + 2 is cut to 100, and 1 - 2 to 0.
    const struct {
        int start, notches, answer;
    } cases[] = {{30, 1, 32}, {99, 1, 100}, {1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        UserThread user([&] {
            HWND popup = WaitForSlider();
            Wheel(popup, c.notches);
            pvtest::WaitFor([&] { return gSliderResult == c.answer; }, 3000);
            pvtest::ClickClient(popup, kConfirm.x, kConfirm.y);
        });
        ShowSliderPopup(owner, c.start);
        user.Join();
        EXPECT_EQ(gSliderResult, c.answer);
    }
}

TEST_F(SliderPopup, CloseMarkRestoresTheOpeningValue) {
    int shown = -1;
    UserThread user([&] {
        HWND popup = WaitForSlider();
        DragTo(popup, 250);
        // Taken before the close click, which puts the value back to 30; it proves the drag had
        // worked.
        shown = gSliderResult;
        pvtest::ClickClient(popup, kCloseMark.x, kCloseMark.y);
    });
    ShowSliderPopup(owner, 30);
    user.Join();
    EXPECT_EQ(shown, 70);
    EXPECT_EQ(gSliderResult, 30);
    EXPECT_EQ(gSliderInitial, 30);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
