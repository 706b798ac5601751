#include <gtest/gtest.h>

#include <windows.h>

#include "shell/pages/about_page.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/title_bar.h"
#include "shell/web_hosts.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/windows/page_transitions.h"

using pagetest::Blend;
using pagetest::Near;

namespace {

constexpr COLORREF kUnder = 0x404040;  // what the window showed before the page came in
constexpr wchar_t kBlankPage[] = L"BlankForAboutTest";

// The about page slid in over a window of one colour, in the program's own main window.
class AboutPageTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterAboutPage();
        main = pagetest::ShowMainWindowOn(kBlankPage);
        size = pagetest::ClientSizeOf(main);
        {
            HDC dc = GetDC(main);
            HBRUSH brush = CreateSolidBrush(kUnder);
            RECT all{0, 0, size.cx, size.cy};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            ReleaseDC(main, dc);
        }
        if (gAboutBackdrop) DeleteObject(gAboutBackdrop);
        gAboutBackdrop = nullptr;
        gAboutBackdropValid = 0;
        gAboutVersionClicks = 0;
        for (int row = 2; row < kAboutRowCount; ++row) gAboutEntries[row].visible = 0;
        ShowAbout();
        veil = Blend(kUnder, 0x332A25, 180);
    }
    void TearDown() override {
        gCurrentPage = gPreviousPage = kBlankPage;
        gMouseClicked = 0;
        pagetest::HideMainWindow();
    }
    void ShowAbout() {
        pv::SwitchPage(pv::kPageAbout);
        InvalidateRect(main, nullptr, TRUE);
        ASSERT_TRUE(pagetest::PumpUntil([] { return gPreviousPage == pv::kPageAbout; }));
        ASSERT_TRUE(pagetest::Settle(main));
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    // A click whose message says (x, y) while the real cursor rests elsewhere.
    void ClickAtMessagePoint(int x, int y, POINT cursorInClient = {5, 300}) {
        pvtest::MoveCursorToClient(main, cursorInClient.x, cursorInClient.y);
        SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pagetest::Settle(main);
    }

    HWND main = nullptr;
    SIZE size{};
    COLORREF veil = 0;
};

TEST_F(AboutPageTest, PaintsTheBlurredPageUnderItsVeilsAndButtons) {
    const int w = size.cx, h = size.cy, t = gTitleOffset;
    EXPECT_TRUE(Near(Pixel(900, 300), veil)) << std::hex << Pixel(900, 300);
    EXPECT_TRUE(Near(Pixel(35, t + 110), Blend(veil, pv::PaletteText(), 50)));
    // "返回" over the bottom band; "Github" of the first row over the bar.
    EXPECT_TRUE(Near(Pixel(w - 155, h - 75), Blend(Blend(veil, 0x150C07, 50), 0x9CBC1A, 150)));
    EXPECT_TRUE(Near(Pixel(283, t + 115), Blend(Blend(veil, pv::PaletteText(), 50), 0xFFA658, 150)));
    // The contributors' rows are hidden: nothing where their buttons would be.
    EXPECT_TRUE(Near(Pixel(523, t + 195), veil));
}

TEST_F(AboutPageTest, FifthClickOnTheVersionRevealsTheHiddenRows) {
    const int w = size.cx, h = size.cy, t = gTitleOffset;
    for (int i = 0; i < 4; ++i) ClickAtMessagePoint(w / 2, h - 100);
    ASSERT_TRUE(pagetest::Settle(main));
    EXPECT_EQ(gAboutVersionClicks, 4);
    EXPECT_TRUE(Near(Pixel(523, t + 195), veil));
    EXPECT_EQ(gAboutEntries[2].visible, 0);
    ClickAtMessagePoint(w / 2, h - 100);
    // Row 3's "Github" appears; rows 3 to 6 are shown.
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(523, t + 195), Blend(veil, 0xFFA658, 150)); }));
    for (const AboutEntry& e : gAboutEntries) EXPECT_EQ(e.visible, 1);
    EXPECT_EQ(gMouseClicked, 0);
}

TEST_F(AboutPageTest, ButtonsOpenTheirAddressesWithTheMainWindowAsOwner) {
    const int t = gTitleOffset;
    pagetest::RecordedShell shell;
    // Hovering opens nothing; a hidden row's button is not there.
    pvtest::MoveCursorToClient(main, 300, t + 123);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(300, t + 123));
    ClickAtMessagePoint(540, t + 203);
    EXPECT_TRUE(shell.calls.empty());

    ClickAtMessagePoint(300, t + 123);  // row 1, "Github"
    ClickAtMessagePoint(400, t + 123);  // row 1, the donation button
    ClickAtMessagePoint(540, t + 163);  // row 2, "转到页面" after its subtitle
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_EQ(shell.calls[0].file, pv::CodeHostingAddress(L"/pavolet-team"));
    EXPECT_EQ(shell.calls[1].file, pv::SupportPageAddress());
    EXPECT_EQ(shell.calls[2].file, pv::ProjectSiteAddress());
    for (const pagetest::ShellCall& call : shell.calls) {
        EXPECT_EQ(call.owner, gMainWindow);
        EXPECT_EQ(call.verb, L"open");
        EXPECT_EQ(call.show, SW_SHOW);
    }
}

TEST_F(AboutPageTest, BackGoesHomeAtTheMessagePointAndTheBackdropIsKept) {
    const int w = size.cx, h = size.cy;
    const HBITMAP backdrop = gAboutBackdrop;
    ASSERT_NE(backdrop, nullptr);
    // The real cursor on "返回" is not a click there; the message point is.
    ClickAtMessagePoint(600, 300, {w - 90, h - 60});
    EXPECT_EQ(gCurrentPage, pv::kPageAbout);
    ClickAtMessagePoint(w - 90, h - 60);
    EXPECT_EQ(gCurrentPage, pv::kPageInit);
    pagetest::PumpUntil([] { return gPreviousPage == pv::kPageInit; });
    // A later visit shows the same blurred image.
    ShowAbout();
    EXPECT_EQ(gAboutBackdrop, backdrop);
}

TEST(AboutRowButtons, FollowTheSubtitleAndSkipMissingLinks) {
    int count = 0;
    auto row1 = pv::AboutRowButtons(0, 40, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(row1[0].x, 280);
    EXPECT_EQ(row1[0].y, 152);
    EXPECT_EQ(row1[1].x, 380);
    EXPECT_STREQ(row1[0].label, L"Github");
    auto row2 = pv::AboutRowButtons(1, 40, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(row2[0].x, 520);  // after the subtitle
    EXPECT_EQ(row2[0].y, 192);
    EXPECT_STREQ(row2[0].label, L"转到页面");
    pv::AboutRowButtons(5, 40, count);
    EXPECT_EQ(count, 0);
    pv::AboutRowButtons(6, 40, count);
    EXPECT_EQ(count, 0);
}

}  // namespace
