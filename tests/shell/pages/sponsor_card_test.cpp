/*
 * Shows the gallery tab in a window of the test process and checks the sponsor card by its stored
 * position, by pixels and by what clicks on it cause. The fixture makes the card appear, then
 * records opened emitters in a vector through a handler hook. Tests that need the card's rows call
 * OpenSponsorCategory first, because the row coordinates come from the layout it computes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "shell/launch_router.h"
#include "shell/pages/gallery_layout.h"
#include "shell/pages/gallery_test_tab.h"
#include "shell/web_hosts.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"

using namespace gallerytest;
using pagetest::Near;

namespace {

constexpr COLORREF kSponsorPink = RGB(241, 188, 218);

class SponsorCardTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the tab is shown, so that the card exists for the check below. Row 2 of the
        // category brings this value to 0, and the card is then gone.
        gRandomSlot = 3;
        main = ShowGalleryTab();
        ASSERT_NE(gSponsorCard, nullptr);
        // The hook captures this fixture, so TearDown has to clear it before the object dies.
        // Storing the kind as a wstring copies the text, so the pointer need not outlive the call.
        gLaunchHandlers.openEmitter = [this](int, int, int, int, const wchar_t* kind) { emitters.push_back(kind); };
    }
    void TearDown() override {
        gLaunchHandlers.openEmitter = nullptr;
        gRandomSlot = 0;
        gCategoryOpen = 0;
        pvtest::SetCursorAndSettle(2, 2);
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(900, 600));
        PumpMessagesFor(100);  // teardown: the hover ends and its repaint goes before the next test
        pagetest::HideMainWindow();
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    void OpenSponsorCategory() {
        ASSERT_TRUE(ClickUntil(main, kSponsorX + 120, kCardY + 100, [] { return gCategoryOpen == 1; }));
        ASSERT_TRUE(pagetest::WaitForCategoryRows(main));
        const SIZE size = pagetest::ClientSizeOf(main);
        layout = pv::CategoryLayoutFor(size.cx, size.cy, gTitleOffset);
    }
    int RowLabelX() const { return layout.rowIndent + 330; }
    // Rows count from 1 and stand 80 pixels apart: row 1 is clicked 30 below cardTop, row 2 at
    // 110.
    int RowY(int row) const { return layout.cardTop + 80 * (row - 1) + 30; }

    HWND main = nullptr;
    std::vector<std::wstring> emitters;
    pv::CategoryLayout layout{};
};

TEST_F(SponsorCardTest, SitsInTheNextCellWithItsPinkPreview) {
    EXPECT_EQ(gSponsorCard->x, kSponsorX);
    EXPECT_EQ(gSponsorCard->y, kCardY);
    EXPECT_EQ(gSponsorCard->title, L"支持创作");
    // The preview's top-right corner is clear of its texts.
    EXPECT_TRUE(Near(Pixel(kSponsorX + kCardSide - 6, kCardY + 12), kSponsorPink, 6))
        << std::hex << Pixel(kSponsorX + kCardSide - 6, kCardY + 12);
    EXPECT_STREQ(pv::CategoryHeaderText(gSponsorCard->title), L"选项");
}

TEST_F(SponsorCardTest, DonationEntryShowsHeartsAndOpensTheDonationPage) {
    pagetest::RecordedShell shell;
    OpenSponsorCategory();
    EXPECT_EQ(gCategoryTitle, L"支持创作");
    // The wait ends on the recorded shell call. The exact counts below then show that the entry
    // fired one emitter and opened one page.
    ASSERT_TRUE(ClickUntil(main, RowLabelX(), RowY(1), [&] { return !shell.calls.empty(); }));
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(emitters[0], L"Love");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, pv::SupportPageAddress());
    EXPECT_EQ(shell.calls[0].owner, gMainWindow);
}

TEST_F(SponsorCardTest, HidingTheCellKeepsTheCardAwayForTheRun) {
    OpenSponsorCategory();
    ASSERT_TRUE(ClickUntil(main, RowLabelX(), RowY(2), [] { return gRandomSlot == 0; }));
    const SIZE size = pagetest::ClientSizeOf(main);
    ASSERT_TRUE(ClickUntil(main, size.cx - 20, gTitleOffset + 128, [] { return gCategoryOpen == 0; }));
    // The page's own background where the card was.
    EXPECT_TRUE(pagetest::PumpUntil(
        [&] { return Near(Pixel(kSponsorX + kCardSide / 2, kCardY + kCardSide / 2), pv::PaletteColor()); }, 2000));
    EXPECT_TRUE(Near(Pixel(kCardX + 120, kCardY + 120), kPreviewRed));
}

TEST_F(SponsorCardTest, WhileACategoryIsOpenTheCardsUnderItTakeNoClicks) {
    ASSERT_TRUE(ClickUntil(main, kCardX + 120, kCardY + 100, [] { return gCategoryOpen == 1; }));
    ASSERT_TRUE(pagetest::WaitForCategoryRows(main));
    // The sponsor card lies under the plain sheet here.
    for (int i = 0; i < 3; ++i) Click(main, kSponsorX + 120, kCardY + 110);
    ASSERT_TRUE(pagetest::Settle(main));
    EXPECT_EQ(gCategoryTitle, L"测试组件");
}

}  // namespace
