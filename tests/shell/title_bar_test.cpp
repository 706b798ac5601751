#include <gtest/gtest.h>

#include "shell/title_bar.h"
#include "support/program_fixture.h"

using namespace pvtest;

namespace {

constexpr UINT kMsgTrayNotify = 1124;

class TitleStrip : public ProgramTest {
protected:
    void TearDown() override {
        ProgramTest::TearDown();
        pvtest::SetLogPixels(96);
    }
    // The strip's fixed points in the default palette, in unscaled client pixels.
    void ExpectStripDrawn() {
        const COLORREF text = pv::PaletteText();
        EXPECT_TRUE(WaitPixel(300, 5, pv::PaletteTitleTone10(), 0));
        EXPECT_TRUE(ColourNear(Pixel(186, 22), RGB(38 + 23, 41 + 23, 54 + 23), 0));  // "BETA" badge
        EXPECT_TRUE(ColourNear(Pixel(30, 13), 0xB0A7A2));                            // menu icon bar, label colour
        EXPECT_TRUE(ColourNear(Pixel(width - 22, 18), text, 0));                      // close mark
        EXPECT_TRUE(ColourNear(Pixel(width - 63, 20), RGB(214, 214, 214), 0));        // minimise dash
        EXPECT_TRUE(ColourNear(Pixel(width - 110, 19), text, 0));                     // drop-down arrow
        EXPECT_TRUE(ColourNear(Pixel(width - 35, 5), pv::PaletteTitleTone10(), 0));
    }
};

TEST_F(TitleStrip, IsDrawnInTheDefaultPalette) {
    Start(pvtest::SettingsText(1017));
    ExpectStripDrawn();
}

TEST_F(TitleStrip, ButtonHoverLooksFollowTheMessagePointAndGoOverNothing) {
    Start(pvtest::SettingsText(1017));
    struct Case {
        const char* button;
        POINT at;
        POINT probe;
        COLORREF rest;
        COLORREF look;
    };
    const COLORREF strip = pv::PaletteTitleTone10();
    const Case cases[] = {
        {"close", {width - 20, 20}, {width - 35, 5}, strip, 0x3D4DE8},
        {"minimise", {width - 65, 20}, {width - 82, 5}, strip, pv::PaletteTone30()},
        {"badge", {200, 20}, {200, 31}, RGB(38 + 23, 41 + 23, 54 + 23), 0x9CBC1A},
        {"menu icon", {30, 20}, {30, 13}, 0xB0A7A2, ShiftBySum(pv::PaletteTone30(), 30)},
    };
    // Over nothing the look goes with the next paint, which is made at once so that it
    // cannot wipe the next look.
    auto restAndRepaint = [&] {
        pvtest::SetCursorAndSettle(2, 2);
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
        UpdateWindow(main);
    };
    restAndRepaint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Only the message names the button; the real cursor is off the window.
        EXPECT_TRUE(HoverUntilShown([&] { PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(c.at.x, c.at.y)); },
                                    c.probe.x, c.probe.y, c.look))
            << std::hex << Pixel(c.probe.x, c.probe.y);
        restAndRepaint();
        EXPECT_TRUE(WaitPixel(c.probe.x, c.probe.y, c.rest));
    }
}

TEST_F(TitleStrip, CloseBoxHidesTheWindowToTheTrayAndMinimiseMinimises) {
    Start(pvtest::SettingsText(1017));
    pvtest::ClickClient(main, width - 20, 20);
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindowVisible(main); }));
    EXPECT_TRUE(program.Running());
    PostMessageW(main, kMsgTrayNotify, 101, WM_LBUTTONUP);
    ASSERT_TRUE(pvtest::WaitFor([&] { return FadedIn(); }));
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 1150);  // the roll-up's shrinking is undone

    pvtest::ClickClient(main, width - 65, 20);
    EXPECT_TRUE(pvtest::WaitFor([&] { return IsIconic(main) != 0; }));
}

TEST_F(TitleStrip, StaysUnscaledAtOnePointFiveTimes) {
    pvtest::SetLogPixels(144);
    Start(pvtest::SettingsText(1017));
    RECT r{};
    GetWindowRect(main, &r);
    ASSERT_EQ(r.right - r.left, 1725);
    ExpectStripDrawn();
    // The close box is the last 40 pixels: left of it the strip does not react.
    RestCursor();
    ASSERT_TRUE(SendAndWait(main, WM_MOUSEMOVE, 0, MAKELPARAM(width - 45, 20)));
    EXPECT_TRUE(ColourNear(Pixel(width - 45, 5), pv::PaletteTitleTone10(), 0)) << std::hex << Pixel(width - 45, 5);
    EXPECT_TRUE(HoverUntilShown([&] { PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(width - 38, 20)); }, width - 35,
                                5, 0x3D4DE8));
    ASSERT_TRUE(RestUntilShown(width - 35, 5, pv::PaletteTitleTone10(), 0));
    ASSERT_TRUE(pvtest::SendClickClient(main, width - 45, 20));
    EXPECT_TRUE(IsWindowVisible(main));
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 1725);  // no roll-up began
    EXPECT_TRUE(FadedIn());
}

}  // namespace
