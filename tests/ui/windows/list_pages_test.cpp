/*
 * Paints the list page and the card page into off-screen canvases and probes single pixels for
 * rows, cards, colours and the title hook. A real window is still needed, because the list page's
 * backdrop is a blurred copy of what that window shows. That copy is cached in gListPanelBackdrop
 * until ShowListPanel marks it invalid, so the order of PaintWindow, ShowListPanel and
 * PaintListPanel decides which picture a test sees. The pages, descriptors, transition state and
 * palette are globals too, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/drawing/palette.h"
#include "ui/windows/list_pages.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

namespace {

constexpr int kWidth = 900, kHeight = 720;
constexpr COLORREF kShown = RGB(0, 160, 0);  // what the window shows before the list page
constexpr COLORREF kMagenta = RGB(255, 0, 255);

bool Near(COLORREF a, COLORREF b, int tolerance) { return pvtest::ColourNear(a, b, tolerance); }

// Starts from a default palette, so nothing but the three channels differs between themes.
// UpdateThemePalette has to follow to bring the new channels into effect.
void SetBackground(int r, int g, int b) {
    gThemePalette = ThemePalette{};
    gThemePalette.colorR = r;
    gThemePalette.colorG = g;
    gThemePalette.colorB = b;
    UpdateThemePalette();
}

// Draws straight onto the window outside WM_PAINT, giving the backdrop a known picture to copy.
// The oversized fill is clipped to the client area, so it suits every window size used here.
void PaintWindow(HWND hwnd, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    uitest::Fill(dc, 2000, 2000, colour);
    ReleaseDC(hwnd, dc);
}

// Stands in for a title painter. No page uses magenta, so a magenta pixel at 450, 10 proves that
// the hook ran, and ran after the page was painted.
void FillTitle(HWND, HDC dc) {
    HBRUSH brush = CreateSolidBrush(kMagenta);
    RECT strip{0, 0, 2000, 40};
    FillRect(dc, &strip, brush);
    DeleteObject(brush);
}

// These painters fill from 0, 0, and the colour turns up at the card's own place, so a card
// painter works in coordinates relative to its card.
void CardRed(HWND, HDC dc) { uitest::Fill(dc, 240, 110, RGB(220, 0, 0)); }
void CardBlue(HWND, HDC dc) { uitest::Fill(dc, 240, 110, RGB(0, 0, 220)); }
void CardYellow(HWND, HDC dc) { uitest::Fill(dc, 240, 110, RGB(220, 220, 0)); }

// Whether some pixel of the area is light (texts are drawn in light colours on dark faces).
bool HasLightInk(const uitest::Canvas& c, int x, int y, int w, int h, COLORREF colour, int tolerance) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (Near(c.At(px, py), colour, tolerance)) return true;
    return false;
}

// Fills from entry 0, which the page never shows, so callers begin with a placeholder text. Only
// the pointers are stored: the texts must outlive the descriptor, as literals do. A default
// descriptor has 128 entries and the index is not checked against that.
ListPanelDescriptor Rows(std::initializer_list<const wchar_t*> texts) {
    ListPanelDescriptor d;
    int i = 0;
    for (const wchar_t* t : texts) d.itemTexts[i++] = t;
    return d;
}

class ListPagesTest : public testing::Test {
protected:
    void SetUp() override {
        SetBackground(38, 41, 54);
        window = uitest::MakeTestWindow(kWidth, kHeight, WS_POPUP);
        SetWindowPos(window, nullptr, 1000, 300, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        gMainWindow = window;
        PaintWindow(window, kShown);
        // Equal pages mean that no switch is under way. A test that wants a transition sets them
        // apart itself.
        gCurrentPage = gPreviousPage = pv::kPageListPanel;
        gTransitionState = 0;
        // Without this a test could be given the blurred picture cached by the one before it.
        gListPanelBackdrop.valid = false;
        gMainTitleBarPainter = nullptr;
    }
    void TearDown() override {
        DestroyWindow(window);
        gMainWindow = nullptr;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        // Fresh descriptors also release callbacks and painters that a test has stored.
        gListPanel = ListPanelDescriptor();
        gViewPanel = ViewPanelDescriptor();
        gMainTitleBarPainter = nullptr;
        SetBackground(38, 41, 54);
    }

    HWND window = nullptr;
};

TEST_F(ListPagesTest, DescriptorsStartWith128EmptyEntriesAndHarmlessDefaults) {
    const ListPanelDescriptor list;
    ASSERT_EQ(list.itemTexts.size(), 128u);
    ASSERT_EQ(list.itemCallbacks.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_STREQ(list.itemTexts[i], L"");
        // Unset entries hold a callable that returns 0, so a row can be run without first asking
        // whether it has an action.
        EXPECT_EQ(list.itemCallbacks[i](), 0);
    }
    EXPECT_EQ(list.color, pv::PaletteColor());
    EXPECT_EQ(list.extraPainter, nullptr);

    const ViewPanelDescriptor view;
    ASSERT_EQ(view.cardNames.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_STREQ(view.cardNames[i], L"");
        EXPECT_EQ(view.cardCallbacks[i](), 0);
        EXPECT_EQ(view.cardPainters[i], PaintDefaultViewCard);
    }
    EXPECT_EQ(view.color, pv::PaletteColor());
}

TEST_F(ListPagesTest, ShowListPanelSwitchesToThePageAndKeepsARunningActionAlive) {
    gCurrentPage = gPreviousPage = pv::kPageInit;
    // Clears the pending update region, so the one found later must come from ShowListPanel.
    ValidateRect(window, nullptr);
    auto token = std::make_shared<int>(1);
    // The weak pointer watches the closure's lifetime: it expires once every copy of the lambda,
    // and with it every token, is destroyed.
    std::weak_ptr<int> watch = token;
    bool aliveAfterSwitch = false;
    ListPanelDescriptor first = Rows({L"", L"next"});
    first.itemCallbacks[1] = [token, watch, &aliveAfterSwitch] {
        ShowListPanel(Rows({L"", L"second list"}));  // replaces the descriptor this action lives in
        aliveAfterSwitch = !watch.expired();
        return 0;
    };
    // From here on only copies of the lambda keep the token alive.
    token.reset();
    gListPanelBackdrop.valid = true;
    ShowListPanel(first);
    EXPECT_EQ(gCurrentPage, pv::kPageListPanel);
    EXPECT_EQ(gPreviousPage, pv::kPageInit);
    EXPECT_FALSE(gListPanelBackdrop.valid);
    EXPECT_STREQ(gListPanel.itemTexts[1], L"next");
    RECT invalid{};
    EXPECT_TRUE(GetUpdateRect(window, &invalid, FALSE));
    EXPECT_EQ(invalid.right, kWidth);

    first = ListPanelDescriptor();  // only the shown copy holds the action now
    // The action overwrites the descriptor that holds it while it is still running. Its captures
    // must survive until it returns, since it goes on to use watch and aliveAfterSwitch after the
    // switch.
    gListPanel.itemCallbacks[1]();
    EXPECT_TRUE(aliveAfterSwitch);
    EXPECT_STREQ(gListPanel.itemTexts[1], L"second list");
    EXPECT_EQ(gPreviousPage, pv::kPageListPanel);
}

TEST_F(ListPagesTest, RowsAreShownFromEntryOneUntilTheFirstEmptyText) {
    uitest::Canvas page(kWidth, kHeight), bare(kWidth, kHeight);
    PaintListPanel(Rows({L"zero", L"WWW", L"b", L"", L"d"}), window, page.dc);
    PaintListPanel(ListPanelDescriptor(), window, bare.dc);  // the same backdrop, no rows
    auto rowShown = [&](int row) {
        const RECT r = pv::ListRowRect(row, kWidth);
        // Both canvases have the same backdrop, so a difference at this point can only come from
        // the row's face.
        return page.At(450, r.top + 20) != bare.At(450, r.top + 20);
    };
    EXPECT_TRUE(rowShown(1));
    EXPECT_TRUE(rowShown(2));
    EXPECT_FALSE(rowShown(3));
    EXPECT_FALSE(rowShown(4));
    // Rows are 60 apart and row 1 starts at 120, so a row 0 would start at 60 and cover y 80.
    EXPECT_EQ(page.At(450, 80), bare.At(450, 80));  // entry 0 would be here
    EXPECT_TRUE(HasLightInk(page, 70, 125, 120, 24, pv::PaletteText(), 30));
    EXPECT_EQ(pv::ListRowRect(2, kWidth).left, 60);
    EXPECT_EQ(pv::ListRowRect(2, kWidth).right, kWidth - 60);
}

TEST_F(ListPagesTest, AFullListPaintsRow127AndNeverARow128) {
    ListPanelDescriptor d;
    d.itemTexts.assign(130, L"row");
    // The top of row 127: 120 + 60 * 126 = 7680. A row 128 would start at 7740, which puts the
    // second probe, at 7760, 20 pixels inside it.
    const int last = 120 + 60 * 126;
    uitest::Canvas page(kWidth, last + 120);
    PaintListPanel(d, window, page.dc);
    // The backdrop is only as high as the window, so down here the canvas stays black unless a row
    // is painted.
    EXPECT_NE(page.At(450, last + 20), RGB(0, 0, 0));
    EXPECT_EQ(page.At(450, last + 80), RGB(0, 0, 0));  // where a row 128 would be
}

TEST_F(ListPagesTest, TheBackdropIsTheBlurredPreviousPageStretchedOverTheClientAreaAndKeptOnResize) {
    uitest::Canvas page(kWidth, kHeight);
    PaintListPanel(ListPanelDescriptor(), window, page.dc);
    ASSERT_TRUE(gListPanelBackdrop.valid);
    // The handle is kept to show later that a resize reuses the same bitmap.
    const HBITMAP kept = gListPanelBackdrop.bitmap;
    EXPECT_EQ(gListPanelBackdrop.width, kWidth);
    EXPECT_EQ(gListPanelBackdrop.height, kHeight);
    EXPECT_TRUE(Near(page.At(450, 30), kShown, 4));  // above the tint the backdrop shows bare
    // Under the tint the backdrop reaches the bottom rows as well as the middle ones.
    EXPECT_TRUE(Near(page.At(20, kHeight - 20), page.At(20, 400), 3));

    PaintWindow(window, RGB(200, 0, 0));
    SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    uitest::Canvas larger(1000, 760);
    PaintListPanel(ListPanelDescriptor(), window, larger.dc);
    EXPECT_EQ(gListPanelBackdrop.bitmap, kept);  // not blurred again
    // The old picture stretched to the new size, its darker right edge with it.
    EXPECT_TRUE(Near(larger.At(500, 30), kShown, 4));
    // The width grows from 900 to 1000, so x 880 in the old picture lands at 880 * 10 / 9 = 977 in
    // the new one.
    EXPECT_TRUE(Near(larger.At(880 * 10 / 9, 30), page.At(880, 30), 2));
    EXPECT_FALSE(Near(page.At(880, 30), kShown, 4));

    ShowListPanel(ListPanelDescriptor());  // a new list blurs what the window shows now
    // ShowListPanel only marks the backdrop invalid. The blur is made by the next PaintListPanel,
    // which therefore picks up the red painted here.
    PaintWindow(window, RGB(200, 0, 0));
    uitest::Canvas fresh(1000, 760);
    PaintListPanel(ListPanelDescriptor(), window, fresh.dc);
    EXPECT_EQ(gListPanelBackdrop.width, 1000);
    EXPECT_TRUE(Near(fresh.At(500, 30), RGB(200, 0, 0), 4));
}

TEST_F(ListPagesTest, TheBackButtonFaceFollowsTheBackgroundAndTheGlyphsAreDrawnInPink) {
    struct Case {
        int r, g, b;
        COLORREF face;
    } cases[] = {
        {38, 41, 54, RGB(56, 59, 72)},     // dark: each channel down 12, then up 30
        {5, 0, 10, RGB(30, 30, 30)},       // no channel goes below 0
        {241, 242, 244, RGB(253, 254, 255)},  // light: up 12, at most 255
    };
    for (const Case& k : cases) {
        SetBackground(k.r, k.g, k.b);
        uitest::Canvas page(kWidth, kHeight);
        PaintListPanel(ListPanelDescriptor(), window, page.dc);
        EXPECT_TRUE(Near(page.At(165, 75), k.face, 1)) << k.r << " got " << std::hex << page.At(165, 75);
        // The two areas are searched separately, so ink in one cannot hide its absence in the
        // other. The wide tolerance allows for smoothed glyph edges.
        EXPECT_TRUE(HasLightInk(page, 61, 51, 40, 40, 0xFA8E9E, 40)) << k.r;
        EXPECT_TRUE(HasLightInk(page, 100, 60, 45, 30, 0xFA8E9E, 40)) << k.r;
    }
}

TEST_F(ListPagesTest, ViewCardsFillThreeColumnsRowByRow) {
    ViewPanelDescriptor d;
    d.color = RGB(10, 20, 30);
    const wchar_t* names[] = {L"", L"one", L"two", L"three", L"four"};
    // Card n sits in column (n - 1) % 3 and row (n - 1) / 3, so card 4 is the first of the second
    // row. At width 900 the columns start at 450 - 370 = 80, then 330 and 580, and the probes lie
    // 5 pixels inside. Card 3 keeps its default painter.
    for (int i = 1; i <= 4; ++i) d.cardNames[i] = names[i];
    d.cardPainters[1] = CardRed;
    d.cardPainters[2] = CardBlue;
    d.cardPainters[4] = CardYellow;
    uitest::Canvas page(kWidth, kHeight);
    PaintViewPanel(d, window, page.dc);

    // W / 2 + 250 c - 370 for the columns, 100 and 250 for the rows
    EXPECT_EQ(page.At(85, 105), RGB(220, 0, 0));
    EXPECT_EQ(page.At(335, 105), RGB(0, 0, 220));
    EXPECT_EQ(page.At(585, 105), COLORREF(0x5B524D));  // the default card painter
    EXPECT_EQ(page.At(85, 255), RGB(220, 220, 0));
    EXPECT_EQ(page.At(335, 255), RGB(10, 20, 30));  // no fifth card
    // Card 1 spans y 100 to 240 and its painted face ends at 210. The strip of 30 below holds the
    // name.
    EXPECT_EQ(page.At(82, 230), COLORREF(0x473E39));  // the card below its face
    EXPECT_TRUE(HasLightInk(page, 90, 210, 100, 24, 0xF4F4F4, 30));
    const RECT fourth = pv::ViewCardRect(4, kWidth);
    EXPECT_EQ(fourth.left, 80);
    EXPECT_EQ(fourth.top, 250);
    EXPECT_EQ(fourth.bottom, 390);

    d.cardNames[2] = L"";  // the first empty name ends the list
    uitest::Canvas shorter(kWidth, kHeight);
    PaintViewPanel(d, window, shorter.dc);
    EXPECT_EQ(shorter.At(85, 105), RGB(220, 0, 0));
    // Card 3 still has its name, yet it disappears together with card 2.
    EXPECT_EQ(shorter.At(585, 105), RGB(10, 20, 30));
}

TEST_F(ListPagesTest, TheViewHeaderAndBackBoxAreRaisedOnLightThemes) {
    struct Case {
        int r, g, b;
        int headerRaise, boxRaise;
    } cases[] = {{38, 41, 54, 0, 0}, {241, 242, 244, 40, 50}};
    for (const Case& k : cases) {
        SetBackground(k.r, k.g, k.b);
        // Read after SetBackground, because the expected colours are built on the tone of the
        // current theme.
        const COLORREF tone = pv::PaletteTone30();
        auto raised = [&](int by) {
            // Each channel stops at 255, as RGB keeps only the low byte and a larger sum would
            // wrap round to a dark value.
            return RGB(std::min(255, GetRValue(tone) + by), std::min(255, GetGValue(tone) + by),
                       std::min(255, GetBValue(tone) + by));
        };
        uitest::Canvas page(kWidth, kHeight);
        PaintViewPanel(ViewPanelDescriptor(), window, page.dc);
        EXPECT_EQ(page.At(500, 60), raised(k.headerRaise)) << k.r;
        EXPECT_EQ(page.At(3, 42), raised(k.boxRaise)) << k.r;
        EXPECT_EQ(page.At(0, 60), pv::PaletteColor()) << k.r;  // the bar starts at x 1
        EXPECT_TRUE(HasLightInk(page, 1, 40, 40, 40, pv::PaletteText(), 40)) << k.r;
    }
}

TEST_F(ListPagesTest, TheAnimatedPainterSlidesOnlyANewlyShownPage) {
    struct Case {
        const char* name;
        bool pageChanged;
        int mode, state;
        bool painted;
    } cases[] = {
        {"unchanged page, whatever the state", false, 0, 5, true},
        {"new page, slide", true, 0, 0, true},
        {"new page, second paint blits", true, 0, 1, true},
        {"new page, other state draws nothing", true, 0, 7, false},
        {"new page, mode 1 buffered", true, 1, 0, true},
    };
    const ListPanelDescriptor d = Rows({L"", L"row"});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gPreviousPage = k.pageChanged ? pv::kPageInit : pv::kPageListPanel;
        gCurrentPage = pv::kPageListPanel;
        gTransitionState = k.state;
        uitest::Canvas screen(kWidth, kHeight);
        PaintListPanelAnimated(screen.dc, window, FillTitle, k.mode, d);
        // Both globals are settled even when nothing was drawn. After state 7 the next paint
        // therefore meets an unchanged page, which is painted whatever the state.
        EXPECT_EQ(gPreviousPage, pv::kPageListPanel);
        EXPECT_EQ(gTransitionState, 0);
        EXPECT_EQ(screen.At(450, 10) == kMagenta, k.painted);  // the extra painter over the page
        EXPECT_EQ(screen.At(450, 300) != RGB(0, 0, 0), k.painted);
    }
}

TEST_F(ListPagesTest, TheMainWindowPaintsBothPagesWithTheTitleHook) {
    // PaintCurrentPage finds its painter by the current page, so the two pages are registered
    // before it is called.
    RegisterListPages();
    gViewPanel.cardNames[1] = L"card";
    gViewPanel.cardPainters[1] = CardRed;
    gListPanel = Rows({L"", L"row"});

    gCurrentPage = gPreviousPage = pv::kPageViewPanel;
    uitest::Canvas view(kWidth, kHeight);
    PaintCurrentPage(window, view.dc);
    EXPECT_EQ(view.At(85, 105), RGB(220, 0, 0));
    EXPECT_EQ(view.At(450, 10), pv::PaletteColor());  // no title painter yet: nothing over the page

    // Set after registration and still effective, so the hook is looked up at each paint and may
    // be null until then.
    gMainTitleBarPainter = FillTitle;
    gCurrentPage = gPreviousPage = pv::kPageListPanel;
    uitest::Canvas list(kWidth, kHeight), bare(kWidth, kHeight);
    PaintCurrentPage(window, list.dc);
    // Painted second, it reuses the backdrop made for the first canvas, which leaves the row as
    // the only difference at y 140.
    PaintListPanel(ListPanelDescriptor(), window, bare.dc);
    EXPECT_EQ(list.At(450, 10), kMagenta);
    EXPECT_NE(list.At(450, 140), bare.At(450, 140));  // row 1
}

}  // namespace
