// The loopback server's winsock2.h must come before windows.h.
#include "support/loopback_server.h"

#include "shell/pages/creators_panel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "shell/sponsors.h"
#include "shell/web_hosts.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/codepage.h"
#include "ui/windows/tarnel_window.h"

namespace {

using pvtest::HttpReply;
using pvtest::LoopbackServer;
using uitest::PumpUntil;

// COLORREF holds blue in the high byte and red in the low one, so 0x388DF0 is red 0xF0, green
// 0x8D, blue 0x38. Each channel may differ by the tolerance on its own; the bytes are widened to
// int first, so a negative difference does not wrap.
bool Near(COLORREF a, COLORREF b, int tolerance = 6) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The sponsors tests wait with PumpUntil, so this runs on the test's own thread while they wait.
LRESULT CALLBACK StandInMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == pv::kMsgWebTextReady) return TakePostedWebText(wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr int kWidth = 1150, kHeight = 620;

// A stand-in for the main window that takes the fetched texts as the real one does,
// and the loopback server as the web service.
class CreatorsPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDrawingFactories());
        gDpiScale = 1.0;
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        savedHosts_ = pv::gWebHostSettings;
        // A list left by an earlier test would satisfy a wait for the fetched text before anything
        // was fetched.
        gAllSponsorsText.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = StandInMainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"CreatorsStandInMain";
        // From the second test on, the class already exists and this call fails; the window is
        // then made from the first registration, so only the window is checked.
        RegisterClassW(&wc);
        // A borderless popup at 0,0: its client area is the full kWidth by kHeight, and client and
        // screen coordinates are the same.
        main = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth,
                               kHeight, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(main, nullptr);
        // The cards follow the cursor: at the main window's left edge their base is 175.
        pvtest::SetCursorAndSettle(0, 700);
    }
    void TearDown() override {
        // Tests that close the panel themselves leave none here.
        if (HWND panel = CreatorsPanelWindow()) DestroyWindow(panel);
        DestroyWindow(main);
        pv::gWebHostSettings = savedHosts_;
        gCreatorsShowSponsors = 0;
        gAllSponsorsText.clear();
    }
    // The flag is set before the panel opens: 0 is the way in from the badge, 1 the one for
    // sponsors. UpdateWindow makes the first paint happen before any pixel is read.
    HWND Open(BYTE sponsors) {
        gCreatorsShowSponsors = sponsors;
        OpenCreatorsPanel(main);
        HWND panel = CreatorsPanelWindow();
        EXPECT_NE(panel, nullptr);
        if (panel) UpdateWindow(panel);
        return panel;
    }
    // Reads again for up to 3 seconds while messages are pumped, as a paint may reach the screen
    // late.
    bool Shows(HWND panel, int x, int y, COLORREF colour) {
        return PumpUntil([&] { return Near(pvtest::ClientPixel(panel, x, y), colour); }, 3000);
    }

    HWND main = nullptr;

private:
    pv::WebHostSettings savedHosts_;
};

TEST_F(CreatorsPanelTest, FromTheBadgeItCoversTheMainWindowWithTheCardsAndFetchesNothing) {
    LoopbackServer server(HttpReply("200 OK", "{}"), 4, std::chrono::seconds(10));
    // No request is expected, but one that was sent would be recorded here instead of going to the
    // real host.
    pv::gWebHostSettings.apiHost = server.Host();
    HWND panel = Open(0);
    ASSERT_NE(panel, nullptr);
    const pvtest::WindowInfo w = pvtest::Describe(panel);
    EXPECT_EQ(w.className, L"Pavolet.Class.Tarnel.Sub.Creators");
    EXPECT_EQ(w.title, L"Creators");
    EXPECT_EQ(w.parent, main);
    EXPECT_EQ(w.client.right, kWidth);
    EXPECT_EQ(w.client.bottom, kHeight);
    RECT onScreen{};
    GetWindowRect(panel, &onScreen);
    EXPECT_EQ(onScreen.left, 0);
    EXPECT_EQ(onScreen.top, 0);

    // Each card's accent band, with the cursor at x 0: base 175, the second row 1.1 times it.
    const struct {
        int x, y;
        COLORREF accent;
    } bands[] = {{145, 120, 0xFB8BA3}, {430, 120, 0xFBB158}, {675, 120, 0x388DF0}, {940, 120, 0xFFD982},
                 {212, 275, 0x4E5FEB}, {457, 275, 0xD5C675}, {722, 275, 0xB67527}, {967, 275, 0x5CA6EB}};
    // Each band is read 20 to the right of its x, so the first one at 165,120.
    for (const auto& band : bands)
        EXPECT_TRUE(Shows(panel, band.x + 20, band.y, band.accent)) << band.x << "," << band.y << " " << std::hex << pvtest::ClientPixel(panel, band.x + 20, band.y);
    EXPECT_TRUE(Shows(panel, 30, 45, pv::PaletteTone10()));  // "返回"
    EXPECT_TRUE(Shows(panel, 5, 300, pv::PaletteColor()));
    // A single read is enough, since the checks above have already waited for the panel's paint.
    EXPECT_FALSE(Near(pvtest::ClientPixel(panel, 150, 45), 0xC85C6C));  // no "支持一下"
    // A fetch would be started at the opening, on a thread that says nothing when it is
    // left out: give one the time to reach the server.
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CreatorsPanelTest, ForSponsorsItFetchesTheListOnceShowsItAndBackClosesThePanel) {
    const std::string json = pv::WideToUtf8(LR"({"sponsors":["小明","A\u0026B"]})");
    LoopbackServer server(HttpReply("200 OK", json), 4, std::chrono::seconds(10));
    pv::gWebHostSettings.apiHost = server.Host();
    HWND panel = Open(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PumpUntil([] { return gAllSponsorsText == L"小明\nA&B"; }));
    // Must stop the test on failure, because the next line takes the first request.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(pvtest::RequestTarget(server.Requests()[0]), "/sponsors/all");
    EXPECT_TRUE(Shows(panel, 150, 45, 0xC85C6C));  // "支持一下"

    // Text appears where the list is once the list is in.
    auto listHasInk = [&] {
        // One pixel row is scanned across the list; any pixel more than 20 off the background in
        // some channel counts as text.
        for (int x = 25; x < 120; ++x)
            if (!Near(pvtest::ClientPixel(panel, x, 420), pv::PaletteColor(), 20)) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(listHasInk, 3000));

    pvtest::ClickClient(panel, 75, 60);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(panel); }));
    EXPECT_EQ(CreatorsPanelWindow(), nullptr);
}

TEST_F(CreatorsPanelTest, AListArrivingAfterThePanelClosedIsKeptForTheNextOpening) {
    // Declared before the server, so it outlives the answer that reads it from the server's side.
    // While it is false a reply is held back, for 8 seconds at most.
    std::atomic<bool> release{false};
    LoopbackServer server(LoopbackServer::Answer([&](const std::string&) {
                              pvtest::WaitFor([&] { return release.load(); }, 8000);
                              return HttpReply("200 OK", R"({"sponsors":["late"]})");
                          }),
                          4, std::chrono::seconds(15));
    pv::gWebHostSettings.apiHost = server.Host();
    HWND panel = Open(1);
    ASSERT_NE(panel, nullptr);
    // The reply is still held here, so the text can only arrive with the panel gone; the main
    // window remains to take it.
    DestroyWindow(panel);
    release = true;
    EXPECT_TRUE(PumpUntil([] { return gAllSponsorsText == L"late"; }, 8000));
    EXPECT_EQ(CreatorsPanelWindow(), nullptr);

    // The next opening shows it at once, while its own fetch is still out.
    release = false;
    panel = Open(1);
    ASSERT_NE(panel, nullptr);
    auto listHasInk = [&] {
        // "late" is a short name, so the scan stops at column 59.
        for (int x = 25; x < 60; ++x)
            if (!Near(pvtest::ClientPixel(panel, x, 420), pv::PaletteColor(), 20)) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(listHasInk, 3000));
    // Lets the held reply go now instead of after its 8 seconds.
    release = true;
}

}  // namespace
