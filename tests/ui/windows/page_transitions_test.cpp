/*
 * Paints pages through the transition and cache code into off-screen canvases and checks the
 * resulting pixels and the global page state. The fixture's painter counts its calls, which tells
 * a fresh rendering from a copy out of the cache. A page switch is pending while the current and
 * previous page pointers differ, and a finished transition makes them equal. The last test covers
 * how page names are compared, by text or by pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

namespace {

constexpr wchar_t kOtherPage[] = L"Other";
// Differs from black, which an untouched canvas shows, so a sample tells whether anything was
// drawn.
constexpr COLORREF kPageColour = RGB(10, 200, 30);

class PageTransitionTest : public testing::Test {
protected:
    void SetUp() override {
        window = uitest::MakeTestWindow(800, 500);
        gMainWindow = window;
        // Equal pointers mean that no switch is pending, and the dirty flag of 1 makes the first
        // paint render the page.
        gCurrentPage = gPreviousPage = pv::kPageInit;
        gPageDirty = 1;
        gTransitionState = 0;
        painted = 0;
    }
    void TearDown() override {
        DestroyWindow(window);
        gMainWindow = nullptr;
    }
    // The returned painter captures the fixture, so it must not be kept beyond the test.
    PagePainter Painter() {
        return [this](HWND, HDC dc) {
            ++painted;
            uitest::Fill(dc, 800, 500, kPageColour);
        };
    }

    HWND window = nullptr;
    int painted = 0;
};

// Walks the dirty flag through its values: 1 renders and shows the page, 0 copies the cached
// picture, and 2 renders into the cache without touching the target. Rendering brings the flag
// back to 0.
TEST_F(PageTransitionTest, UnchangedPageIsCopiedFromTheCache) {
    uitest::Canvas screen(800, 500);
    PaintPageWithTransition(window, screen.dc, Painter(), 3, 0);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(gPageDirty, 0);
    EXPECT_EQ(screen.At(400, 250), kPageColour);

    uitest::Canvas again(800, 500);
    PaintPageWithTransition(window, again.dc, Painter(), 3, 0);
    PaintPageWithTransition(window, again.dc, Painter(), 3, 0);
    EXPECT_EQ(painted, 1);  // the cache, not the painter
    EXPECT_EQ(again.At(10, 10), kPageColour);

    gPageDirty = 2;  // re-render into the cache only
    uitest::Canvas untouched(800, 500);
    PaintPageWithTransition(window, untouched.dc, Painter(), 3, 0);
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(untouched.At(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(gPageDirty, 0);
}

TEST_F(PageTransitionTest, CacheModeTwoAlwaysRepaints) {
    uitest::Canvas screen(800, 500);
    // With cache mode 0 a clean flag would allow a copy from the cache; mode 2 has to call the
    // painter both times regardless.
    gPageDirty = 0;
    PaintPageWithTransition(window, screen.dc, Painter(), 2, 2);
    PaintPageWithTransition(window, screen.dc, Painter(), 2, 2);
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(screen.At(799, 499), kPageColour);
}

TEST_F(PageTransitionTest, EachTransitionEndsOnTheNewPageAndRecordsIt) {
    for (int type : {0, 2, 3, 104}) {
        // Resets both pointers on each pass, since the previous transition recorded the new page
        // and would leave nothing to switch.
        gCurrentPage = gPreviousPage = pv::kPageInit;
        pv::SwitchPage(kOtherPage);
        ASSERT_EQ(gPreviousPage, pv::kPageInit);
        uitest::Canvas screen(800, 500);
        painted = 0;
        PaintPageWithTransition(window, screen.dc, Painter(), type, 0);
        // The page is rendered once however many steps the transition draws from that picture.
        EXPECT_EQ(painted, 1) << type;
        EXPECT_EQ(gPreviousPage, gCurrentPage) << type;
        // The flag is 1 afterwards, so the next ordinary paint renders the page again rather than
        // trusting the cache.
        EXPECT_EQ(gPageDirty, 1) << type;
        EXPECT_EQ(gTransitionState, 0) << type;
        EXPECT_EQ(screen.At(400, 250), kPageColour) << type;
        EXPECT_EQ(screen.At(0, 0), kPageColour) << type;
    }
    // The fade asks the window to keep repainting on timer 10.
    EXPECT_TRUE(KillTimer(window, pv::kTimerRepaint));
}

// An unhandled type must still record the page; otherwise the switch would stay pending on each
// following paint.
TEST_F(PageTransitionTest, UnknownTransitionDrawsNothingButRecordsThePage) {
    pv::SwitchPage(kOtherPage);
    uitest::Canvas screen(800, 500);
    PaintPageWithTransition(window, screen.dc, Painter(), 7, 0);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(screen.At(400, 250), RGB(0, 0, 0));
    EXPECT_EQ(gPreviousPage, kOtherPage);
}

TEST_F(PageTransitionTest, TransitionStateOneOnlyBlits) {
    pv::SwitchPage(kOtherPage);
    gTransitionState = 1;
    uitest::Canvas screen(800, 500);
    // State 1 puts the page on the target at once, returns -1 and falls back to 0.
    EXPECT_EQ(PaintWithTransition(window, screen.dc, Painter(), 3), -1);
    EXPECT_EQ(gTransitionState, 0);
    EXPECT_EQ(screen.At(1, 1), kPageColour);
    // In state 5 the threaded variant returns 0 and leaves its target alone, so a fresh canvas is
    // needed to see it.
    gTransitionState = 5;
    uitest::Canvas blank(800, 500);
    EXPECT_EQ(PaintWithThreadedTransition(window, blank.dc, Painter()), 0);
    EXPECT_EQ(blank.At(1, 1), RGB(0, 0, 0));
}

TEST_F(PageTransitionTest, ZoomFadeGrowsFromTheMiddle) {
    uitest::Canvas page(800, 500);
    uitest::Fill(page.dc, 800, 500, kPageColour);
    uitest::Canvas screen(800, 500);
    ZoomFade(screen.dc, page.dc, 0, 0, 800, 500);
    EXPECT_EQ(screen.At(0, 0), kPageColour);  // the last step covers everything at full alpha
    EXPECT_EQ(screen.At(400, 250), kPageColour);
}

TEST_F(PageTransitionTest, FadeBlendBuildsUpToThePage) {
    uitest::Canvas page(800, 500);
    uitest::Fill(page.dc, 800, 500, kPageColour);
    uitest::Canvas screen(800, 500);
    FadeBlend(screen.dc, page.dc, 30, 0, 0, 800, 500);
    // The blend has finished when the call returns, and it must end on the exact page colour, not
    // merely close to it.
    EXPECT_EQ(screen.At(700, 400), kPageColour);
}

TEST(PageIdentity, NamesMatchByTextLiteralsAndSwitchesByPointer) {
    const wchar_t* const kept = gCurrentPage;
    // The same text at another address. The current page is held as a pointer, so this string has
    // to outlive its use as a page.
    const std::wstring copy = pv::kPageListPanel;
    pv::SwitchPage(copy.c_str());
    // A page of the list page's name from elsewhere is that page by name, not the list page.
    EXPECT_TRUE(pv::IsCurrentPage(pv::kPageListPanel));
    EXPECT_FALSE(pv::IsCurrentPageLiteral(pv::kPageListPanel));
    EXPECT_FALSE(pv::IsCurrentPage(pv::kPageViewPanel));
    EXPECT_TRUE(pv::IsPageSwitchPending());
    // The previous page is now the copy and the current one the literal: equal text, different
    // pointers, so a switch is pending. Switching to the literal once more makes both pointers
    // equal and ends that.
    pv::SwitchPage(pv::kPageListPanel);
    EXPECT_TRUE(pv::IsCurrentPageLiteral(pv::kPageListPanel));
    EXPECT_TRUE(pv::IsPageSwitchPending());  // the same name, another text
    pv::SwitchPage(pv::kPageListPanel);
    EXPECT_FALSE(pv::IsPageSwitchPending());
    // Without a current page the comparison by name must answer false instead of reading through
    // null.
    gCurrentPage = nullptr;
    EXPECT_FALSE(pv::IsCurrentPage(pv::kPageInit));
    // Restores the globals, which other tests in the same process share.
    gCurrentPage = gPreviousPage = kept;
}

}  // namespace
