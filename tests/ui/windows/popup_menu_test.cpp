/*
 * Opens real popup menus at the cursor and checks their placement, painting, row hits, fading and
 * closing. A descriptor built by the helpers goes to ShowPopupMenu, which returns at once and
 * leaves the window in gPopupMenuWindow and the descriptor in gPopupMenu. Much of the behaviour
 * depends on the real cursor, so the tests place it before they open a menu or send a mouse
 * message. Where timing matters they hold the cursor while pumping, or stop the fade timer and
 * send its ticks by hand. Teardown closes leftover menus before the next test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/backdrop_snapshot.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/window_animations.h"

namespace {

constexpr wchar_t kMenuClass[] = L"Pavolet.iContainerctl";

using pvtest::PumpUntil;

// Keeps the cursor at a screen point while waiting (other programs on the display may move it).
bool HoldCursorUntil(int x, int y, const std::function<bool()>& done, int timeoutMs = 3000) {
    // The cursor is set again on each poll. The result is false on a timeout; some callers ignore
    // it and use the call as a timed wait.
    return PumpUntil([&] {
        pvtest::SetCursorAndSettle(x, y);
        return done();
    }, timeoutMs);
}
// The menu's fade timer (10 ms): the tests stop it and send its ticks themselves.
constexpr UINT_PTR kMenuFadeTimer = 1;

// A screen-sized wallpaper snapshot: blue left of x 500, red from there on.
class TestBackdrop {
public:
    // Installs itself as the global backdrop for the lifetime of the object, so a menu painted
    // meanwhile shows these colours.
    TestBackdrop() : previous_(gBackdropDc) {
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
        // compatible with that would lose the colours.
        bitmap_ = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200)), red = CreateSolidBrush(RGB(200, 0, 0));
        RECT left{0, 0, 500, h}, right{500, 0, w, h};
        FillRect(dc_, &left, blue);
        FillRect(dc_, &right, red);
        DeleteObject(blue);
        DeleteObject(red);
        gBackdropDc = dc_;
    }
    ~TestBackdrop() {
        // The global goes back first so that nothing paints from a DC about to be deleted. The old
        // bitmap is then selected again, since a bitmap still selected into a DC cannot be
        // deleted.
        gBackdropDc = previous_;
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

private:
    HDC previous_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// An ordinary window that can take the activation from a menu.
HWND MakeOtherWindow() {
    // The static runs the registration once per process; registering the same class name a second
    // time would fail.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"PavoletMenuTestOther";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // Placed at x 1200 to 1400 and y 700 to 850, clear of the menus opened near (400, 300), so a
    // click on it is a click outside the menu.
    return CreateWindowExW(0, L"PavoletMenuTestOther", L"other", WS_POPUP | WS_VISIBLE, 1200, 700, 200, 150, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Texts start at index 1 because entry 0 is not a row. The list must be shorter than kSlots, as
// the index is not checked.
PopupMenuDescriptor Rows(std::initializer_list<const wchar_t*> texts) {
    PopupMenuDescriptor d;
    int i = 1;
    for (const wchar_t* text : texts) d.itemTexts[i++] = text;
    return d;
}

HWND OpenAt(int x, int y, PopupMenuDescriptor d, HWND parent = nullptr) {
    // The cursor must be in place first, because the menu takes its position from it.
    pvtest::SetCursorAndSettle(x, y);
    ShowPopupMenu(parent, std::move(d));
    return gPopupMenuWindow;
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

int Alpha(HWND hwnd) {
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    // The -1 also covers a window that is already gone, so it can never be mistaken for an
    // expected alpha.
    if (!GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) return -1;
    return alpha;
}

// What the menu shows, read back from its own window DC after a paint.
struct Snapshot {
    // The canvas is sized first through the static helpers. UpdateWindow then forces a pending
    // paint, so the copy does not show stale content.
    explicit Snapshot(HWND hwnd) : canvas(Width(hwnd), Height(hwnd)) {
        UpdateWindow(hwnd);
        HDC dc = GetDC(hwnd);
        BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, dc, 0, 0, SRCCOPY);
        ReleaseDC(hwnd, dc);
    }
    static int Width(HWND hwnd) {
        RECT c{};
        GetClientRect(hwnd, &c);
        return c.right;
    }
    static int Height(HWND hwnd) {
        RECT c{};
        GetClientRect(hwnd, &c);
        return c.bottom;
    }
    // The brightest red channel in a band of rows: the colour of the text drawn there.
    int BrightestRed(int top, int bottom) const {
        int best = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < canvas.width; ++x) best = std::max(best, static_cast<int>(GetRValue(canvas.At(x, y))));
        return best;
    }
    uitest::Canvas canvas;
};

void ExpectColourNear(COLORREF actual, int r, int g, int b, int tolerance = 3) {
    // A failure prints the colour in hex with blue first: RGB(48, 51, 64) appears as 403330.
    EXPECT_TRUE(pvtest::ColourNear(actual, RGB(r, g, b), tolerance)) << std::hex << actual;
}

class PopupMenuTest : public testing::Test {
protected:
    void SetUp() override {
        gDpiScale = 1.0;
        // The palette starts from its defaults, since the tests compare with fixed tone values.
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        gMouseClicked = gMouseHovered = gMouseDown = 0;
        calls.clear();
    }
    void TearDown() override {
        // Searches by class until none is left, because a test that loops over cases can leave
        // several menus open while the global handle knows just the latest.
        for (HWND menu; (menu = FindWindowW(kMenuClass, nullptr)) != nullptr;) {
            gPopupMenu.closeMode = kMenuShadowed;  // no fade on the way out
            DestroyWindow(menu);
        }
        for (HWND w : others) DestroyWindow(w);
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
        gDpiScale = 1.0;
    }

    // A menu whose rows record their number when clicked.
    PopupMenuDescriptor RecordingRows(std::initializer_list<const wchar_t*> texts) {
        PopupMenuDescriptor d = Rows(texts);
        // Each slot gets an action, including entry 0 and rows without text, so a wrong hit shows
        // up as a number in the list instead of passing unnoticed.
        for (int i = 0; i < PopupMenuDescriptor::kSlots; ++i)
            d.itemCallbacks[i] = [this, i] {
                calls.push_back(i);
                return 0;
            };
        return d;
    }

    // The window is recorded so that teardown destroys it after the menus.
    HWND Other() {
        others.push_back(MakeOtherWindow());
        return others.back();
    }

    std::vector<int> calls;
    std::vector<HWND> others;
};

TEST_F(PopupMenuTest, OpensAtTheCursorAsABorderlessTopmostToolWindowAndReturnsAtOnce) {
    HWND owner = Other();
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.height = 150;
    d.offsetX = 10;
    d.offsetY = 20;
    HWND menu = OpenAt(400, 300, d, owner);
    ASSERT_TRUE(IsWindow(menu));

    const pvtest::WindowInfo info = pvtest::Describe(menu);
    EXPECT_EQ(info.className, kMenuClass);
    EXPECT_EQ(info.title, L"Pavolet_hiContainer_legacy");
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.owner, owner);
    // The menu sits 2 px right of the cursor before offsets: 400 + 2 + 10 = 412. There is no such
    // gap vertically: 300 + 20 = 320.
    EXPECT_EQ(info.rect.left, 412);
    EXPECT_EQ(info.rect.top, 320);
    EXPECT_EQ(info.rect.right, 612);
    EXPECT_EQ(info.rect.bottom, 470);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(info.exStyle & WS_EX_LAYERED);
    EXPECT_FALSE(info.exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(info.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));

    // Starts at a value other than the expected 0, so the check proves that the call filled it in.
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(menu, &key, &alpha, &flags));
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(alpha, 255);
    // With the colour key flag set and key 0, pure black pixels are transparent.
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));

    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, and it reports ERROR when the window has none,
    // which would mean square corners.
    ASSERT_NE(GetWindowRgn(menu, region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "rounded corners";
    EXPECT_TRUE(PtInRegion(region, 100, 75));
    DeleteObject(region);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(PopupMenuTest, TheSizeComesFromTheRowsTheDefaultsAndTheScale) {
    // The fields run rows, height, width. In the last case width 150 x 1.5 = 225 and height 200 x
    // 1.5 = 300; zero or negative sizes fall back to 128 by 160.
    const struct { int rows, height, width; double scale; int expectedWidth, expectedHeight; } cases[] = {
        {1, 300, 0, 1.0, 128, 45},    // one row: always 45 high
        {0, 0, 90, 1.0, 90, 45},      // no row
        {2, 0, 0, 1.0, 128, 160},     // the defaults
        {2, -4, -4, 1.0, 128, 160},
        {3, 200, 150, 1.5, 225, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.width << "x" << c.height << " at " << c.scale);
        gDpiScale = c.scale;
        PopupMenuDescriptor d;
        for (int i = 1; i <= c.rows; ++i) d.itemTexts[i] = L"Row";
        d.height = c.height;
        d.width = c.width;
        d.closeMode = kMenuPlain;
        HWND menu = OpenAt(300, 200, d);
        const RECT r = WindowRect(menu);
        EXPECT_EQ(r.right - r.left, c.expectedWidth);
        EXPECT_EQ(r.bottom - r.top, c.expectedHeight);
    }
}

TEST_F(PopupMenuTest, NearTheBottomRightCornerTheScaledMenuIsMovedToFitTheScreen) {
    gDpiScale = 1.5;
    const int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN), fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.height = 100;
    // At scale 1.5 the menu is 300 by 150, but the cursor leaves it 50 by 40. It is pulled back to
    // fit, and the usual 2 px gap is still added to the left edge.
    HWND menu = OpenAt(fullWidth - 50, fullHeight - 40, d);
    const RECT r = WindowRect(menu);
    EXPECT_EQ(r.left, fullWidth - 300 + 2);
    EXPECT_EQ(r.top, fullHeight - 150);
    EXPECT_EQ(r.bottom, fullHeight);
}

TEST_F(PopupMenuTest, ClickingARowRunsItsActionBeforeTheMenuCloses) {
    // With a title row i starts at 36 i; without one 32 px higher.
    const struct { const wchar_t* title; int clickY; int row; } cases[] = {
        {L"Title", 36 * 2 + 15, 2},
        {L"", 36 - 32 + 15, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        calls.clear();
        PopupMenuDescriptor d = RecordingRows({L"One", L"Two", L"Three"});
        d.title = c.title;
        d.closeMode = kMenuShadowed;
        HWND menu = nullptr;
        bool openDuringAction = false;
        // The menu handle is captured by reference because it is assigned after this action has
        // been stored. The action records whether the menu was still open, which fixes the order
        // of running and closing.
        d.itemCallbacks[c.row] = [&, row = c.row] {
            openDuringAction = IsWindow(menu) && IsWindowVisible(menu);
            calls.push_back(row);
            return 0;
        };
        menu = OpenAt(400, 300, d);
        ASSERT_TRUE(IsWindow(menu));
        const RECT r = WindowRect(menu);
        // With a title the click is at y 87, inside row 2, which starts at 72. Without one it is
        // at y 19, inside row 1, which starts at 4.
        pvtest::ClickScreen(r.left + 40, r.top + c.clickY);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu); }));
        // Comparing the whole list also catches an action that runs twice or a neighbouring row
        // that runs too.
        EXPECT_EQ(calls, std::vector<int>{c.row});
        EXPECT_TRUE(openDuringAction);
        EXPECT_EQ(gMouseClicked, 0);
    }
}

TEST_F(PopupMenuTest, RowsRunUpTo127AndNeitherEntryZeroNorRowsAfterAnEmptyTextExist) {
    PopupMenuDescriptor d = RecordingRows({});
    for (int i = 0; i < PopupMenuDescriptor::kSlots; ++i) d.itemTexts[i] = L"Row";
    d.title = L"Title";
    // Tall enough for the last row: the height is 4648, and row 127 starts at 4572.
    d.height = 36 * 128 + 40;
    d.closeMode = kMenuShadowed;
    HWND menu = OpenAt(300, 0, d);
    ASSERT_TRUE(IsWindow(menu));
    // Entry 0 would sit in the title band.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 15));
    EXPECT_TRUE(IsWindow(menu));
    // Sent straight to the window, so the hit does not depend on which part of this very tall menu
    // is on the screen.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 36 * 127 + 15));
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_EQ(calls, std::vector<int>{127});

    calls.clear();
    PopupMenuDescriptor gap = RecordingRows({L"One", L"Two", L"", L"Four"});
    gap.closeMode = kMenuShadowed;
    menu = OpenAt(300, 200, gap);
    // This is y 127, where the fourth row would be. The empty third text ends the list, so the
    // click neither runs an action nor closes the menu.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 36 * 4 - 32 + 15));
    EXPECT_TRUE(IsWindow(menu));
    EXPECT_TRUE(calls.empty());
}

TEST_F(PopupMenuTest, PaintsTheBackdropAtItsScreenPositionUnderATintWithTitleAndRows) {
    TestBackdrop backdrop;
    PopupMenuDescriptor d = Rows({L"Row one", L"Row two"});
    d.title = L"Title";
    d.width = 200;
    d.height = 120;
    d.closeMode = kMenuShadowed;
    // The menu spans x 400 to 600; the backdrop turns from blue to red at x 500.
    HWND menu = OpenAt(398, 200, d);
    // The colour samples rely on this edge: client x 50 is screen x 450, over blue, and client x
    // 150 is screen x 550, over red.
    ASSERT_EQ(WindowRect(menu).left, 400);
    const Snapshot shot(menu);
    // tone10 (48, 51, 64) at alpha 200 over the backdrop.
    ExpectColourNear(shot.canvas.At(50, 112), 38, 40, 93);
    // Over red the red channel is 48 x 200/255 + 200 x 55/255, about 81. Over blue the same share
    // of 43 goes to the blue channel instead: 50 + 43 = 93.
    ExpectColourNear(shot.canvas.At(150, 112), 81, 40, 50);
    // The title in tone30 (68, 71, 84) lifted by 80, the rows in the text colour.
    EXPECT_NEAR(shot.BrightestRed(2, 34), 148, 4);
    // Under a title row 1 starts at y 36, so this band holds its text and none of the title.
    EXPECT_NEAR(shot.BrightestRed(40, 70), 244, 4);

    gBackdropDc = nullptr;
    // The global changed behind the window's back. Without the invalidation UpdateWindow would
    // have nothing to paint and the old picture would be read.
    InvalidateRect(menu, nullptr, FALSE);
    const Snapshot plain(menu);
    // Without a backdrop the tint lies over black, leaving 200/255 of each channel: 48 becomes 38,
    // 51 becomes 40 and 64 becomes 50.
    ExpectColourNear(plain.canvas.At(50, 112), 38, 40, 50);
}

TEST_F(PopupMenuTest, HoveringARowDrawsItsHighlightAndLeavingTheRowsClearsIt) {
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.closeMode = kMenuShadowed;
    HWND menu = OpenAt(400, 300, d);
    const RECT r = WindowRect(menu);
    // The sample is inside row 1 but far right of its short text, so it shows background or
    // highlight and no glyph.
    const COLORREF before = Snapshot(menu).canvas.At(180, 30);

    // Row 1 without a title: y 4 to 34; the highlight is tone30 (68, 71, 84).
    pvtest::SetCursorAndSettle(r.left + 100, r.top + 20);
    // The message names the same point as the real cursor, so the result is the same whichever of
    // the two the menu consults.
    SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(100, 20));
    EXPECT_EQ(gMouseHovered, 1);
    ExpectColourNear(Snapshot(menu).canvas.At(180, 30), 68, 71, 84, 6);

    // Between the rows.
    pvtest::SetCursorAndSettle(r.left + 100, r.top + 37);
    // Row 1 ends at y 34 and row 2 starts at 40, so y 37 belongs to neither.
    SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(100, 37));
    EXPECT_EQ(gMouseHovered, 0);
    EXPECT_EQ(Snapshot(menu).canvas.At(180, 30), before);
}

TEST_F(PopupMenuTest, TheDistanceFadeFollowsTheCursorAndClosesTheMenuNearItsEnd) {
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.height = 160;
    HWND menu = OpenAt(400, 300, d);  // x 402 to 602, y 300 to 460
    pvtest::SetCursorAndSettle(500, 380);
    // The cursor visits the menu first, so that the positions below count as leaving it.
    SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(98, 80));
    // The factor 255 / 60 is an integer division and gives 4, not 4.25: at a distance of 20 the
    // alpha is 40 x 4 = 160, at 15 it is 180 and at 45 it is 60.
    const struct { int x, y, alpha; } steps[] = {
        {602 + 30, 380, 120},  // (60 - 30) x (255 / 60)
        {402 - 20, 380, 160},
        {500, 300 - 15, 180},
        {500, 460 + 45, 60},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        EXPECT_TRUE(HoldCursorUntil(s.x, s.y, [&] { return Alpha(menu) == s.alpha; }));
    }
    // At a distance of 59 the alpha would be 1 x 4, and the menu closes there without waiting for
    // 0.
    EXPECT_TRUE(HoldCursorUntil(602 + 59, 380, [&] { return !IsWindow(menu); }));  // alpha 4
}

TEST_F(PopupMenuTest, OnlyCloseMode1FadesBeforeTheCursorFirstEnters) {
    // The menu opens 2 px right of the cursor: alpha (60 - 2) x 4 once the fade runs.
    const struct { int mode, alpha; } cases[] = {{kMenuFadeAfterLeave, 255}, {kMenuFadeAtOnce, 232}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        PopupMenuDescriptor d = Rows({L"One", L"Two"});
        d.closeMode = c.mode;
        HWND menu = OpenAt(400, 300, d);
        // A tick of the fade timer, when one runs, with the cursor where it opened the menu.
        pvtest::SetCursorAndSettle(400, 300);
        // KillTimer succeeds if the timer was running, so it both tells whether the fade has begun
        // and stops real ticks from interfering. One tick is then sent by hand.
        const bool fading = KillTimer(menu, kMenuFadeTimer) != FALSE;
        ASSERT_TRUE(!fading || pvtest::FireTimer(menu, kMenuFadeTimer));
        EXPECT_EQ(Alpha(menu), c.alpha);
    }
}

TEST_F(PopupMenuTest, CloseMode2FadesInAndClosesOnlyWellOutsideAfterASecond) {
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.closeMode = kMenuLeaveCloses;
    // An arbitrary start value that the fade-in has to overwrite, so the 255 below cannot be left
    // over from an earlier menu.
    gLayeredAlpha = 7;
    HWND menu = OpenAt(400, 300, d);  // x 402 to 602
    ASSERT_TRUE(IsWindow(menu));
    EXPECT_EQ(gLayeredAlpha, 255) << "the fade-in ran";
    EXPECT_EQ(Alpha(menu), 255);
    // Milliseconds since the menu was created, measured on the same clock as the menu's own
    // timestamp.
    auto sinceCreation = [] { return (std::clock() - gPopupMenuCreatedAt) * 1000 / CLOCKS_PER_SEC; };

    // 100 px is beyond the fade distance of 60, so here the elapsed time alone keeps the menu
    // open. Stopping at 800 ms leaves a margin before the second is up.
    HoldCursorUntil(602 + 100, 380, [&] { return sinceCreation() >= 800; });
    EXPECT_TRUE(IsWindow(menu)) << "not before a second has passed";
    // Now the second has passed, but 40 px is still within the distance. The last step meets both
    // conditions and closes the menu.
    HoldCursorUntil(602 + 40, 380, [&] { return sinceCreation() >= 1400; });
    EXPECT_TRUE(IsWindow(menu)) << "within the fade distance";
    EXPECT_TRUE(HoldCursorUntil(602 + 100, 380, [&] { return !IsWindow(menu); }));
}

TEST_F(PopupMenuTest, AShadowedMenuGetsItsShadowAndIgnoresTheCursor) {
    PopupMenuDescriptor d = Rows({L"One", L"Two"});
    d.width = 200;
    d.height = 100;
    d.closeMode = kMenuShadowed;
    HWND menu = OpenAt(400, 300, d);
    // Checked before the lookup, because indexing the map with a missing key would add an empty
    // entry.
    ASSERT_EQ(gShadowWindows.count(menu), 1u);
    const pvtest::WindowInfo shadow = pvtest::Describe(gShadowWindows[menu]);
    EXPECT_TRUE(shadow.visible);
    EXPECT_EQ(shadow.owner, menu);
    // Size 8, offsets 5 at scale 1.
    const RECT r = WindowRect(menu);
    // The offset of 5 less the size of 8 puts the shadow 3 px up and to the left. It extends the
    // menu by 8 on each side: 200 + 16 = 216 and 100 + 16 = 116.
    EXPECT_EQ(shadow.rect.left, r.left + 5 - 8);
    EXPECT_EQ(shadow.rect.top, r.top + 5 - 8);
    EXPECT_EQ(shadow.rect.right - shadow.rect.left, 216);
    EXPECT_EQ(shadow.rect.bottom - shadow.rect.top, 116);

    pvtest::SetCursorAndSettle(r.left + 50, r.top + 50);
    SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    // The cursor leaves: the leave starts the fade timer, whose ticks leave this menu alone.
    ASSERT_TRUE(HoldCursorUntil(1500, 900, [&] { return KillTimer(menu, kMenuFadeTimer) != FALSE; }));
    // Several ticks are sent with the cursor far away; a menu in a fading mode would have closed
    // by now.
    ASSERT_TRUE(pvtest::FireTimer(menu, kMenuFadeTimer, 10));
    EXPECT_TRUE(IsWindow(menu));

    // A real click elsewhere takes the activation.
    HWND other = Other();
    pvtest::ClickScreen(1300, 750);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu); }));
    // Uses the handle saved in the earlier description, so the check does not need the map entry
    // to survive the menu.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(shadow.hwnd); })) << "destroyed by its own message";
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(PopupMenuTest, DeactivationFadesTheMenuOutExceptInCloseMode3) {
    const struct { int mode; BYTE alphaAfter; } cases[] = {
        {kMenuShadowed, 77},  // untouched: no fade
        {kMenuPlain, 0},
        {kMenuFadeAfterLeave, 0},
    };
    HWND other = Other();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        PopupMenuDescriptor d = Rows({L"One", L"Two"});
        d.closeMode = c.mode;
        HWND menu = OpenAt(400, 300, d);
        // The menu must hold the activation first, or bringing the other window forward would not
        // deactivate it.
        ASSERT_EQ(GetActiveWindow(), menu);
        // A marker value: a fade-out runs the global down to 0, while a menu closed without one
        // leaves 77 in place.
        gLayeredAlpha = 77;
        SetForegroundWindow(other);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu); }));
        EXPECT_EQ(gLayeredAlpha, c.alphaAfter);
    }
}

// A weak pointer observes the action's captured state without keeping it alive. It is global so
// that the action can consult it without relying on its own captures.
std::weak_ptr<int> gFirstActionState;
bool gFirstActionStateAlive = false;

TEST_F(PopupMenuTest, ARowWhoseActionOpensAnotherMenuRunsToItsEndAndOnlyTheFirstMenuCloses) {
    PopupMenuDescriptor first = Rows({L"Open"});
    HWND firstMenu = nullptr;
    bool firstOpenDuringAction = false;
    auto state = std::make_shared<int>(41);
    gFirstActionState = state;
    first.itemCallbacks[1] = [state, &firstMenu, &firstOpenDuringAction] {
        firstOpenDuringAction = IsWindow(firstMenu);
        // Opening the second menu replaces the global descriptor that held this action. The call
        // has to run on a copy, or the captures would be destroyed while it is still executing.
        ShowPopupMenu(nullptr, Rows({L"Second", L"Menu"}));
        // The action's own captures must still be there after the menus changed.
        gFirstActionStateAlive = !gFirstActionState.expired();
        // Uses the capture after the replacement, so the action is really exercised to its end.
        ++*state;
        return 0;
    };
    firstMenu = OpenAt(400, 300, std::move(first));
    // Together with the move above this drops the test's own reference, leaving the menu's side as
    // the sole owner of the state.
    state.reset();
    const RECT r = WindowRect(firstMenu);
    pvtest::SetCursorAndSettle(r.left + 40, r.top + 20);
    // Sending is synchronous, so the action has run and the first menu is closed when this
    // returns.
    SendMessageW(firstMenu, WM_LBUTTONUP, 0, MAKELPARAM(40, 20));

    EXPECT_TRUE(firstOpenDuringAction);
    EXPECT_TRUE(gFirstActionStateAlive);
    EXPECT_FALSE(IsWindow(firstMenu));
    ASSERT_TRUE(IsWindow(gPopupMenuWindow));
    EXPECT_NE(gPopupMenuWindow, firstMenu);
    // Closing the first menu must not clear the global descriptor, which by now belongs to the
    // second.
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"Second");
    EXPECT_TRUE(gFirstActionState.expired()) << "the copy was released after the call";
}

TEST_F(PopupMenuTest, FaultyDescriptorsGetDefaultsInsteadOfCrashing) {
    // A fade distance of 0 would divide by zero: the default 60 is used.
    PopupMenuDescriptor zero = Rows({L"One", L"Two"});
    zero.width = 200;
    zero.fadeDistance = 0;
    HWND menu = OpenAt(400, 300, zero);
    pvtest::SetCursorAndSettle(500, 380);
    SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(98, 80));
    // 30 px outside with the default distance gives (60 - 30) x 4 = 120, the same as for a
    // descriptor that never set it.
    EXPECT_TRUE(HoldCursorUntil(602 + 30, 380, [&] { return Alpha(menu) == 120; }));

    // An empty action, a null text and vectors cut short.
    PopupMenuDescriptor odd = Rows({L"One", nullptr, L"Three"});
    // Calling an empty std::function throws, so the click on this row has to skip the call and
    // still close the menu.
    odd.itemCallbacks[1] = nullptr;
    odd.title = nullptr;
    odd.closeMode = kMenuShadowed;
    menu = OpenAt(400, 300, odd);
    EXPECT_EQ(WindowRect(menu).bottom - WindowRect(menu).top, 45) << "the null text ends the list";
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 20));
    EXPECT_FALSE(IsWindow(menu));

    PopupMenuDescriptor shortLists = RecordingRows({L"One", L"Two", L"Three"});
    // Entries 0 to 2 keep their text but only 0 and 1 keep an action, so row 2 can be shown and
    // clicked with nothing to run.
    shortLists.itemTexts.resize(3);
    shortLists.itemCallbacks.resize(2);
    shortLists.closeMode = kMenuShadowed;
    menu = OpenAt(400, 300, shortLists);
    // The snapshot forces a paint, so drawing also has to respect the shortened lists.
    Snapshot paint(menu);
    // This is y 55, inside row 2, which starts at 40 without a title.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 36 * 2 - 32 + 15));
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_TRUE(calls.empty()) << "row 2 has no action left";
}

}  // namespace
