#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "in_process_main_window.h"
#include "shell/pages/init2_grid.h"
#include "shell/pages/init2_page.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/page_transitions.h"

namespace {

constexpr COLORREF kSquare = 0xD19884;

TEST(Init2Grid, ColumnsStepEveryFourHundredPixelsFromAClientWidthOf660) {
    struct Case {
        int clientWidth;
        int columns;
    };
    const Case cases[] = {{300, 1},  {659, 1},  {660, 2},  {1039, 2}, {1040, 3}, {1439, 3}, {1440, 4},
                          {1839, 4}, {1840, 5}, {2239, 5}, {2240, 6}, {2639, 6}};
    for (const Case& c : cases) EXPECT_EQ(Init2GridFor(c.clientWidth, 1).columns, c.columns) << c.clientWidth;
    // Wider than six columns need keeps what it had.
    EXPECT_EQ(Init2GridFor(2640, 6).columns, 6);
    EXPECT_EQ(Init2GridFor(3000, 2).columns, 2);
    EXPECT_EQ(Init2GridFor(660, 1).cellWidth, 12 + 260 - 25 + 1);
}

// The page on the main window made in this process, as "Pavolet.panel:Init2" shows it.
class Init2Page : public testing::Test {
protected:
    void SetUp() override {
        RegisterInit2Page();
        gInit2Notifications.clear();
        main = pagetest::ShowMainWindowOn(pv::kPageInit2);
    }
    void TearDown() override {
        gInit2Notifications.clear();
        gCurrentPage = gPreviousPage = pv::kPageInit;
        pagetest::HideMainWindow();
    }
    bool WaitPixel(int x, int y, COLORREF colour, int tolerance = 6) {
        return pagetest::PumpUntil([&] {
            InvalidateRect(main, nullptr, FALSE);
            return pagetest::Near(pvtest::ClientPixel(main, x, y), colour, tolerance);
        });
    }
    HWND main = nullptr;
};

TEST_F(Init2Page, TheSlateTheWelcomeBarsSquareAndTheFirstBlockAreWhereTheyBelong) {
    EXPECT_TRUE(WaitPixel(50, 300, pv::PaletteTone10()));
    EXPECT_TRUE(WaitPixel(8, 300, pv::PaletteColor()));
    // The welcome bar at 80, its square 13 in from the left and the top.
    EXPECT_TRUE(WaitPixel(115 + 13 + 24, 80 + 13 + 24, kSquare));
    EXPECT_TRUE(WaitPixel(115 + 5, 80 + 37, pv::PaletteTone10()));
    // With the two bars the blocks start at 270: the body, then the title band.
    EXPECT_TRUE(WaitPixel(140, 300, kSquare));
    EXPECT_TRUE(WaitPixel(140, 270 + 260 - 20, pv::PaletteTone10()));
}

TEST_F(Init2Page, AnAddedNotificationIsTheThirdBarAndMovesTheBlocksDownBy95) {
    ASSERT_TRUE(WaitPixel(120, 300, kSquare));
    AddNotificationFromAnswer(main, L"一行\n两行");
    ASSERT_EQ(gInit2Notifications.size(), 1u);
    EXPECT_EQ(gInit2Notifications[0]->title, L"通知");
    EXPECT_EQ(gInit2Notifications[0]->text, L"一行\n两行");
    EXPECT_TRUE(WaitPixel(120, 300, pv::PaletteTone10()));
    EXPECT_TRUE(WaitPixel(140, 300 + 95, kSquare));
    // Once it has slid in (a step per paint), its square sits where the other bars' do.
    EXPECT_TRUE(pagetest::PumpUntil([&] {
        InvalidateRect(main, nullptr, FALSE);
        return gInit2Notifications[0]->entering == 0;
    }));
    EXPECT_TRUE(WaitPixel(115 + 13 + 24, 270 + 13 + 24, kSquare));

    // An empty or cancelled answer gives a blank; three lines give the tip and nothing more.
    AddNotificationFromAnswer(main, L"zny!CEYO");
    ASSERT_EQ(gInit2Notifications.size(), 2u);
    EXPECT_EQ(gInit2Notifications[0]->text, L" ");
    AddNotificationFromAnswer(main, L"a\nb\nc");
    EXPECT_EQ(gInit2Notifications.size(), 2u);
    EXPECT_TRUE(pv::IsCurrentPage(pv::kPageTipPanel));
}

TEST_F(Init2Page, TheDemoBarAsksForTheTextAndTheWelcomeBarLeadsBackHome) {
    std::thread answer([] {
        if (!pvtest::WaitFor([] { return gEditControl != nullptr && IsWindowVisible(gEditDialog); })) return;
        SetWindowTextW(gEditControl, L"你好");
        RECT r{};
        GetClientRect(gEditDialog, &r);
        pvtest::ClickClient(gEditDialog, r.right - 70, r.bottom - 28);
    });
    pvtest::ClickClient(main, 600, 80 + 95 + 37);
    EXPECT_TRUE(pagetest::PumpUntil([] { return gInit2Notifications.size() == 1; }, 10000));
    answer.join();
    ASSERT_EQ(gInit2Notifications.size(), 1u);
    EXPECT_EQ(gInit2Notifications[0]->text, L"你好");

    // Left while its hover runs, the page gives its share of the repaint timer's count back.
    pvtest::MoveCursorToClient(main, 600, 80 + 37);
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 80 + 37));
    NewUINotification* welcome = nullptr;
    ASSERT_TRUE(pagetest::PumpUntil([&] {
        welcome = static_cast<NewUINotification*>(gInit2Container.controlRefs.at(1));
        return welcome->frame > 0 && welcome->frame < 10;
    }));
    ASSERT_EQ(welcome->animating, 1);
    const int held = gAnimationCount;
    // Sent, the click is handled before the next paint sets the previous page to the new one.
    ASSERT_TRUE(pvtest::SendClickClient(main, 600, 80 + 37));
    EXPECT_TRUE(pv::IsCurrentPage(pv::kPageInit));
    EXPECT_EQ(gPreviousPage, pv::kPageInit2);
    EXPECT_EQ(welcome->animating, 0);
    EXPECT_LT(gAnimationCount, held);
}

}  // namespace
