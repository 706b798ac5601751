#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "shell/main_window.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/oobe_page.h"
#include "shell/web_hosts.h"
#include "support/harness/harness.h"
#include "support/program_fixture.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

using namespace pvtest;

namespace {

constexpr COLORREF kCardFace = 0xE2E2E2;
constexpr COLORREF kPanel = 0xF4F4F4;
constexpr COLORREF kMarker = 0xFA8E9E;
constexpr COLORREF kOutline = 0x141414;

// The real program on its first-run page (an older settings file keeps it), driven from
// outside with the cursor and mouse messages, and looked at on the screen.
class OobePageTest : public ProgramTest {
protected:
    HWND Start(const std::string& settings) {
        ProgramTest::Start(settings);
        w = width;
        h = height;
        return main;
    }
    // The cursor rests on (x, y) and the window hears of it, until `done` holds. The
    // display is shared with other test runs, which move the cursor too: the move is
    // given again at every poll.
    static bool HoverUntil(HWND main, int x, int y, const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                MoveCursorToClient(main, x, y);
                PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
                return WaitFor(done, 500, 5);
            },
            10000, 0);
    }
    // Clicks (x, y) until `done` holds, for the same reason.
    static bool ClickUntil(HWND main, int x, int y, const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                ClickClient(main, x, y);
                return WaitFor(done, 3000);
            },
            15000, 0);
    }
    static bool PixelIs(HWND main, int x, int y, COLORREF colour, int timeoutMs = 3000) {
        return WaitFor([&] { return ClientPixel(main, x, y) == colour; }, timeoutMs);
    }
    // Where the tab marker of tab i sits, at scale s.
    static POINT Marker(int tab, double s = 1.0) {
        return {static_cast<int>((tab * 86 + 75) * s) + static_cast<int>(25 * s), static_cast<int>(117 * s)};
    }

    int w = 0;
    int h = 0;
};

TEST_F(OobePageTest, OlderSettingsOpenTheStartTab) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    // The button "开始使用", the tutorial card, the white panel and the outline.
    EXPECT_TRUE(PixelIs(main, w - 278, h - 118, kCardFace));
    EXPECT_TRUE(PixelIs(main, w - 100, 215, kCardFace));
    EXPECT_TRUE(PixelIs(main, 60, h - 60, kPanel));
    EXPECT_TRUE(PixelIs(main, Marker(0).x, Marker(0).y, kMarker));
    EXPECT_EQ(ClientPixel(main, 0, h / 2), kOutline);
    EXPECT_EQ(ClientPixel(main, w - 1, h / 2), kOutline);
}

TEST_F(OobePageTest, CurrentSettingsSkipThePage) {
    Start(SettingsText(1017));
    ASSERT_NE(main, nullptr);
    // The home page is painted: its background in the default palette.
    ASSERT_TRUE(PixelIs(main, 600, 400, RGB(38, 41, 54)));
    EXPECT_NE(ClientPixel(main, w - 278, h - 118), kCardFace);
    EXPECT_NE(ClientPixel(main, Marker(0).x, Marker(0).y), kMarker);
}

TEST_F(OobePageTest, HoveringATabShowsItAndItStaysAfterTheCursorLeaves) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PixelIs(main, Marker(0).x, Marker(0).y, kMarker));
    // "协议", no click.
    ASSERT_TRUE(HoverUntil(main, 186, 100, [&] { return ClientPixel(main, Marker(1).x, Marker(1).y) == kMarker; }));
    EXPECT_NE(ClientPixel(main, Marker(0).x, Marker(0).y), kMarker);
    EXPECT_TRUE(PixelIs(main, w - 100, 215, kPanel));  // the start tab's cards are gone
    // Away from the tabs, up in the margin: the page has painted with the cursor there
    // once the blob under it shows.
    const int before = GetRValue(ClientPixel(main, 600, 15));
    MoveCursorToClient(main, 600, 15);
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 15));
    ASSERT_TRUE(WaitFor([&] { return GetRValue(ClientPixel(main, 600, 15)) >= before + 5; }, 5000, 5));
    EXPECT_EQ(ClientPixel(main, Marker(1).x, Marker(1).y), kMarker);
    EXPECT_TRUE(HoverUntil(main, 272, 100, [&] { return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker; }));
}

TEST_F(OobePageTest, TabsFollowTheRealCursorNotTheMessagePoint) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    // The cursor over "日志", the message saying "协议".
    EXPECT_TRUE(WaitFor(
        [&] {
            MoveCursorToClient(main, 272, 100);
            PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(186, 100));
            return WaitFor([&] { return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker; }, 500, 5);
        },
        10000, 0));
    EXPECT_NE(ClientPixel(main, Marker(1).x, Marker(1).y), kMarker);
}

TEST_F(OobePageTest, BackgroundBlobFollowsTheRealCursor) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PixelIs(main, w - 278, h - 118, kCardFace));
    // The top margin shows the blurred background; a white blob under the cursor lightens
    // it. No message is sent: the painter reads the cursor at each paint of timer 10.
    auto red = [&] { return static_cast<int>(GetRValue(ClientPixel(main, 600, 15))); };
    int away = red();
    for (int round = 0; round < 3; ++round) {
        int under = 0;
        MoveCursorToClient(main, 600, 15);
        EXPECT_TRUE(WaitFor([&] { return (under = red()) - away >= 5; }, 5000, 5)) << round;
        MoveCursorToClient(main, 600, 450);
        EXPECT_TRUE(WaitFor([&] { return under - (away = red()) >= 5; }, 5000, 5)) << round;
    }
}

TEST_F(OobePageTest, StartButtonLeavesForTheHomePageFromAnyTab) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(HoverUntil(main, 272, 100, [&] { return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker; }));
    // The home page's background in the default palette, beside its row of tiles.
    EXPECT_TRUE(ClickUntil(main, w - 180, h - 100, [&] { return ClientPixel(main, 300, 400) == RGB(38, 41, 54); }));
    EXPECT_NE(ClientPixel(main, w - 278, h - 118), kCardFace);
}

TEST_F(OobePageTest, CloseMarkHidesTheWindowToTheTray) {
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(ClickUntil(main, w - 20, 20, [&] { return !IsWindowVisible(main); }));
    EXPECT_TRUE(program.Running());
    PostMessageW(main, 1124, 101, WM_LBUTTONUP);  // the tray icon
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000));
    RaiseOnScreen(main);
    const bool faced = PixelIs(main, w - 278, h - 118, kCardFace, 5000);
    POINT at{w - 278, h - 118};
    ClientToScreen(main, &at);
    const WindowInfo over = Describe(WindowFromPoint(at));
    EXPECT_TRUE(faced) << std::hex << "pixel " << ClientPixel(main, w - 278, h - 118) << std::dec << ", under "
                       << std::string(over.className.begin(), over.className.end()) << " of process " << over.pid
                       << " (the program is " << program.Pid() << "), alpha " << static_cast<int>(Describe(main).alpha);
}

TEST_F(OobePageTest, PageFollowsTheDpiScale) {
    SetLogPixels(144);
    Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    const double s = 1.5;
    EXPECT_TRUE(PixelIs(main, Marker(0, s).x, Marker(0, s).y, kMarker));
    EXPECT_TRUE(PixelIs(main, w - static_cast<int>(280 * s) + 2, h - static_cast<int>(120 * s) + 2, kCardFace));
    EXPECT_TRUE(HoverUntil(main, static_cast<int>(186 * s), static_cast<int>(100 * s),
                           [&] { return ClientPixel(main, Marker(1, s).x, Marker(1, s).y) == kMarker; }));
}

// The links, in the program's own main window made in this process, where the shell
// call is recorded instead of starting a browser.
class OobeLinkTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterOobePage();
        gOobeTab = 0;
        main = pagetest::ShowMainWindowOn(pv::kPageOobe);
        size = pagetest::ClientSizeOf(main);
    }
    void TearDown() override {
        gOobeTab = 0;
        gCurrentPage = gPreviousPage = pv::kPageOobe;
        pagetest::HideMainWindow();
    }
    // A click with the real cursor on (x, y): the page reads the cursor, not the message.
    void Click(int x, int y) {
        MoveCursorToClient(main, x, y);
        SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Clicks until the shell is asked once more (the shared display's cursor may move).
    bool ClickOpens(pagetest::RecordedShell& shell, int x, int y) {
        const size_t before = shell.calls.size();
        for (int attempt = 0; attempt < 5 && shell.calls.size() == before; ++attempt) Click(x, y);
        return shell.calls.size() == before + 1;
    }

    HWND main = nullptr;
    SIZE size{};
};

TEST_F(OobeLinkTest, StartTabCardsOpenTheirPagesInTheBrowser) {
    pagetest::RecordedShell shell;
    const struct {
        int x, y;
        std::wstring address;
    } cards[] = {
        {static_cast<int>(size.cx) - 200, 230, pv::DocumentationAddress(L"/oobe/pavolet/")},  // tutorial
        {140, 370, pv::SupportPageAddress()},                                                // support
        {290, 370, pv::DocumentationAddress(L"/")},                                           // documentation
    };
    for (const auto& card : cards) {
        ASSERT_TRUE(ClickOpens(shell, card.x, card.y)) << card.x << "," << card.y;
        EXPECT_EQ(shell.calls.back().file, card.address);
        EXPECT_EQ(shell.calls.back().verb, L"open");
        EXPECT_EQ(shell.calls.back().owner, main);
        EXPECT_EQ(shell.calls.back().show, SW_SHOW);
    }
    // A failing shell changes nothing on the page.
    shell.answer = 2;
    ASSERT_TRUE(ClickOpens(shell, 140, 370));
    EXPECT_EQ(gCurrentPage, pv::kPageOobe);
    EXPECT_EQ(gOobeTab, 0);
}

TEST_F(OobeLinkTest, CardsExistOnTheStartTabOnly) {
    pagetest::RecordedShell shell;
    for (int tab : {1, 2}) {
        gOobeTab = tab;
        for (int i = 0; i < 3; ++i) {
            Click(static_cast<int>(size.cx) - 200, 230);
            Click(140, 370);
        }
        EXPECT_TRUE(shell.calls.empty()) << tab;
        EXPECT_EQ(gOobeTab, tab);
    }
}

TEST_F(OobeLinkTest, StartButtonStopsTheRepaintTimerAndGoesHome) {
    SetTimer(main, pv::kTimerRepaint, 10, nullptr);
    gOobeTab = 1;
    for (int attempt = 0; attempt < 5 && gCurrentPage == pv::kPageOobe; ++attempt)
        Click(static_cast<int>(size.cx) - 180, static_cast<int>(size.cy) - 100);
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    EXPECT_FALSE(KillTimer(main, pv::kTimerRepaint));  // already stopped
    pagetest::PumpUntil([] { return gPreviousPage == pv::kPageInit; }, 2000);
}

}  // namespace
