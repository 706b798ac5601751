#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "shell/main_window.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/pages/oobe_page.h"
#include "shell/web_hosts.h"
#include "support/harness/harness.h"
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
class OobePageTest : public testing::Test {
protected:
    void SetUp() override {
        KillAllPavolet();
        ResetDataFolder();
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        KillAllPavolet();
        shell.Stop();
        SetLogPixels(96);
    }
    HWND Start(const std::string& settings) {
        WriteBytes(SettingsPath(), settings);
        EXPECT_TRUE(program.Start());
        HWND main = program.WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        if (main) {
            EXPECT_TRUE(WaitFor([&] {
                WindowInfo w = Describe(main);
                return w.visible && w.hasAlpha && w.alpha == 255;
            }));
            RECT client{};
            GetClientRect(main, &client);
            w = client.right;
            h = client.bottom;
        }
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
                Sleep(60);
                return done();
            },
            5000, 0);
    }
    // Clicks (x, y) until `done` holds, for the same reason.
    static bool ClickUntil(HWND main, int x, int y, const std::function<bool()>& done) {
        return WaitFor(
            [&] {
                ClickClient(main, x, y);
                return WaitFor(done, 1500);
            },
            6000, 0);
    }
    static bool PixelIs(HWND main, int x, int y, COLORREF colour, int timeoutMs = 3000) {
        return WaitFor([&] { return ClientPixel(main, x, y) == colour; }, timeoutMs);
    }
    // Where the tab marker of tab i sits, at scale s.
    static POINT Marker(int tab, double s = 1.0) {
        return {static_cast<int>((tab * 86 + 75) * s) + static_cast<int>(25 * s), static_cast<int>(117 * s)};
    }

    DesktopShell shell;
    Program program;
    int w = 0;
    int h = 0;
};

TEST_F(OobePageTest, OlderSettingsOpenTheStartTab) {
    HWND main = Start(SettingsText(1016));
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
    HWND main = Start(SettingsText(1017));
    ASSERT_NE(main, nullptr);
    Sleep(500);
    EXPECT_NE(ClientPixel(main, w - 278, h - 118), kCardFace);
    EXPECT_NE(ClientPixel(main, Marker(0).x, Marker(0).y), kMarker);
}

TEST_F(OobePageTest, HoveringATabShowsItAndItStaysAfterTheCursorLeaves) {
    HWND main = Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PixelIs(main, Marker(0).x, Marker(0).y, kMarker));
    // "协议", no click.
    ASSERT_TRUE(HoverUntil(main, 186, 100, [&] { return ClientPixel(main, Marker(1).x, Marker(1).y) == kMarker; }));
    EXPECT_NE(ClientPixel(main, Marker(0).x, Marker(0).y), kMarker);
    EXPECT_TRUE(PixelIs(main, w - 100, 215, kPanel));  // the start tab's cards are gone
    MoveCursorToClient(main, 600, 500);
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 500));
    Sleep(300);
    EXPECT_EQ(ClientPixel(main, Marker(1).x, Marker(1).y), kMarker);
    EXPECT_TRUE(HoverUntil(main, 272, 100, [&] { return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker; }));
}

TEST_F(OobePageTest, TabsFollowTheRealCursorNotTheMessagePoint) {
    HWND main = Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    // The cursor over "日志", the message saying "协议".
    EXPECT_TRUE(WaitFor(
        [&] {
            MoveCursorToClient(main, 272, 100);
            PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(186, 100));
            Sleep(60);
            return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker;
        },
        5000, 0));
    EXPECT_NE(ClientPixel(main, Marker(1).x, Marker(1).y), kMarker);
}

TEST_F(OobePageTest, BackgroundBlobFollowsTheRealCursor) {
    HWND main = Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(PixelIs(main, w - 278, h - 118, kCardFace));
    // The top margin shows the blurred background; a white blob under the cursor lightens
    // it. No message is sent: the painter reads the cursor at each paint of timer 10.
    int lighter = 0;
    for (int round = 0; round < 6; ++round) {
        MoveCursorToClient(main, 600, 15);
        Sleep(150);
        const int underCursor = GetRValue(ClientPixel(main, 600, 15));
        MoveCursorToClient(main, 600, 450);
        Sleep(150);
        const int cursorAway = GetRValue(ClientPixel(main, 600, 15));
        if (underCursor - cursorAway >= 5) ++lighter;
    }
    EXPECT_GE(lighter, 4);
}

TEST_F(OobePageTest, StartButtonLeavesForTheHomePageFromAnyTab) {
    HWND main = Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(HoverUntil(main, 272, 100, [&] { return ClientPixel(main, Marker(2).x, Marker(2).y) == kMarker; }));
    // The home page's background in the default palette, beside its row of tiles.
    EXPECT_TRUE(ClickUntil(main, w - 180, h - 100, [&] { return ClientPixel(main, 300, 400) == RGB(38, 41, 54); }));
    EXPECT_NE(ClientPixel(main, w - 278, h - 118), kCardFace);
}

TEST_F(OobePageTest, CloseMarkHidesTheWindowToTheTray) {
    HWND main = Start(SettingsText(1016));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(ClickUntil(main, w - 20, 20, [&] { return !IsWindowVisible(main); }));
    EXPECT_TRUE(program.Running());
    PostMessageW(main, 1124, 101, WM_LBUTTONUP);  // the tray icon
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000));
    EXPECT_TRUE(PixelIs(main, w - 278, h - 118, kCardFace, 5000));
}

TEST_F(OobePageTest, PageFollowsTheDpiScale) {
    SetLogPixels(144);
    HWND main = Start(SettingsText(1016));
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
