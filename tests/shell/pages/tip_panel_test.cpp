/*
 * Tests the tip panel at two levels: its state and painting against a bare host window in this
 * process, and its look and buttons in the running program. TipPanelState points gMainWindow at
 * the host, whose window procedure receives posted tips and counts repaint timer ticks. It saves
 * the page globals and puts them back afterwards. TipPanelOnScreen starts the program with a
 * settings file from a newer version, which brings up a tip, and then reads pixels and clicks by
 * coordinates worked out in Box.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <thread>

#include "support/program_fixture.h"
#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "support/window_test_util.h"
#include "ui/messages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"

namespace {

int gRepaintTicks = 0;

// Stands in for the main window's routing of the posted tip and its timer 10.
LRESULT CALLBACK TipHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A posted tip is handled here, on the thread that owns the window, whichever thread asked for
    // it.
    if (message == pv::kMsgShowTipPanel) return ShowPostedTipPanel(wParam, lParam);
    if (message == WM_TIMER && wParam == pv::kTimerRepaint) ++gRepaintTicks;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND TipHostWindow() {
    // Made on the first call and shared by the later tests. It belongs to the thread that made it,
    // so that thread has to pump its messages.
    static HWND window = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TipHostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PavoletTipHostTest";
        RegisterClassW(&wc);
        return CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }();
    return window;
}

class TipPanelState : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion, because TearDown runs even when SetUp fails and would
        // otherwise restore nulls.
        savedMain = gMainWindow;
        savedCurrent = gCurrentPage;
        savedPrevious = gPreviousPage;
        gMainWindow = TipHostWindow();
        ASSERT_NE(gMainWindow, nullptr);
        gCurrentPage = gPreviousPage = pv::kPageInit;
    }
    void TearDown() override {
        // The timer belongs to the host window, so it is stopped while gMainWindow still names
        // that window.
        KillTimer(gMainWindow, pv::kTimerRepaint);
        gMainWindow = savedMain;
        gCurrentPage = savedCurrent;
        gPreviousPage = savedPrevious;
    }

    HWND savedMain = nullptr;
    const wchar_t* savedCurrent = nullptr;
    const wchar_t* savedPrevious = nullptr;
};

TEST_F(TipPanelState, ATipOverATipStillClosesToThePageBeforeTheFirst) {
    gCurrentPage = gPreviousPage = pv::kPageExtensions;
    ShowTipPanel(gMainWindow, L"第一", L"一");
    EXPECT_EQ(gCurrentPage, pv::kPageTipPanel);
    EXPECT_EQ(gPreviousPage, pv::kPageExtensions);
    // The tip page is current at this point. Were it recorded as the page to return to, closing
    // would lead back to a tip instead of the extensions page.
    ShowTipPanel(gMainWindow, L"第二", L"二");
    EXPECT_STREQ(gTipTitle, L"第二");
    EXPECT_STREQ(gTipText, L"二");
    EXPECT_EQ(gTipSnapshotTaken, 0);  // the second tip animates anew
    CloseTipPanel();
    EXPECT_EQ(gCurrentPage, pv::kPageExtensions);
    EXPECT_EQ(gPreviousPage, pv::kPageTipPanel);
}

TEST_F(TipPanelState, TheBoxEasesInOverTwentyPaintsAndThenStopsTheRepaintTimer) {
    ShowTipPanel(gMainWindow, L"提示", L"文字");
    uitest::Canvas canvas(400, 300);
    PaintTipPanel(gMainWindow, canvas.dc);
    EXPECT_NEAR(gTipAnimOffset, 100.05, 1e-9);
    // With the paint above, this makes 19. The timer must still tick then, and the twentieth paint
    // below ends the easing.
    for (int frame = 2; frame <= 19; ++frame) PaintTipPanel(gMainWindow, canvas.dc);
    gRepaintTicks = 0;
    pvtest::PumpUntil([] { return gRepaintTicks > 0; });
    EXPECT_GT(gRepaintTicks, 0);
    PaintTipPanel(gMainWindow, canvas.dc);
    EXPECT_EQ(gTipAnimCounter, 0);
    EXPECT_NEAR(gTipAnimOffset, 0.4, 1e-9);
    gRepaintTicks = 0;
    // KillTimer returns FALSE when there is no such timer, which shows that the last paint had
    // already stopped it.
    EXPECT_FALSE(KillTimer(gMainWindow, pv::kTimerRepaint));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_EQ(gRepaintTicks, 0);
    // The box stands at its size: 60 % by 34 % of 400 x 300, centred, grown by 0.4.
    EXPECT_TRUE(pvtest::Light(canvas.At(80, 100), 150));
    EXPECT_TRUE(pvtest::Light(canvas.At(317, 198), 150));
    EXPECT_FALSE(pvtest::Light(canvas.At(77, 100), 150));
    EXPECT_FALSE(pvtest::Light(canvas.At(200, 201), 150));
    CloseTipPanel();
}

TEST_F(TipPanelState, ATipAskedForOnAnotherThreadIsShownOnTheMainWindowsThread) {
    // The join comes before any pumping, so the request must be posted: a sent message would wait
    // for this thread while this thread waits for the join.
    std::thread([] { ShowTipPanel(nullptr, L"下载失败!", L"当前无法下载."); }).join();
    // Nothing has changed until the main window's thread takes the posted message.
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    pvtest::PumpUntil([] { return gCurrentPage == pv::kPageTipPanel; });
    EXPECT_EQ(gCurrentPage, pv::kPageTipPanel);
    EXPECT_STREQ(gTipTitle, L"下载失败!");
    EXPECT_STREQ(gTipText, L"当前无法下载.");
    CloseTipPanel();
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
}

}  // namespace

namespace {

class TipPanelOnScreen : public pvtest::ProgramTest {
protected:
    // The box of a client area W x H: 60 % by 34 %, centred.
    void Box() {
        // Sizes are cut to whole pixels before centring. A 1001 x 655 client gives a box of 600 x
        // 222 at 200, 216.
        bw = static_cast<int>(width * 0.6);
        bh = static_cast<int>(height * 0.34);
        bx = width / 2 - bw / 2;
        by = height / 2 - bh / 2;
    }
    bool TipShown() const { return pvtest::Light(Pixel(bx + 10, by + bh - 10), 150); }
    // The bar's colour must match exactly and the tip must be gone, so a page still covered by the
    // box does not count as home.
    bool HomeShown() const { return pvtest::ColourNear(Pixel(5, 400), pv::PaletteTone10(), 0) && !TipShown(); }

    int bx = 0, by = 0, bw = 0, bh = 0;
};

TEST_F(TipPanelOnScreen, ANewerSettingsFileShowsTheOldVersionTipAndCloseBringsHomeBack) {
    // One above the 1017 that the settings tests expect the program to write, so the file counts
    // as newer.
    Start(pvtest::SettingsText(1018));
    Box();
    ASSERT_TRUE(pvtest::WaitFor([&] { return TipShown(); }));
    EXPECT_FALSE(pvtest::Light(Pixel(bx - 30, by + 10), 100));  // the darkened page around it
    EXPECT_EQ(Pixel(bx + bw - 190, by + bh - 50), COLORREF(0xC85C6C));  // "关闭"
    pvtest::ClickClient(main, bx + bw - 190, by + bh - 45);
    EXPECT_TRUE(pvtest::WaitFor([&] { return HomeShown(); }));
}

TEST_F(TipPanelOnScreen, TheMenuIconOnTheTipOffersHome) {
    Start(pvtest::SettingsText(1018));
    Box();
    ASSERT_TRUE(pvtest::WaitFor([&] { return TipShown(); }));
    pvtest::ClickClient(main, 30, 20);
    std::optional<pvtest::WindowInfo> menu;
    ASSERT_TRUE(pvtest::WaitFor([&] {
        // The menu is a top-level window of its own and may not exist yet, so the lookup is
        // repeated and its result tested for a value before visible is read.
        menu = pvtest::FindTopLevel(L"Pavolet.iContainerctl", L"Pavolet_hiContainer_legacy", program.Pid());
        return menu && menu->visible;
    }));
    EXPECT_EQ(menu->client.right, 128);
    EXPECT_EQ(menu->client.bottom, 45);
    pvtest::ClickClient(menu->hwnd, 60, 20);  // "主页"
    EXPECT_TRUE(pvtest::WaitFor([&] { return HomeShown(); }));
}

}  // namespace
