/*
 * Drives KestrixControl and its container against a real popup window, the real cursor and
 * in-memory canvases, then compares pixels, globals and return values. The click model lives in
 * process-wide globals, which a test sets before it asks a control or container and reads back
 * afterwards. Hover effects are drawn by a thread straight into the window, so a test waits on the
 * thread's handle before it reads a pixel. Steps that depend on the cursor may be run again, which
 * is why they set up globals and window contents inside the repeated part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../windows/popup_test_util.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/controls/kestrix_control.h"
#include "ui/windows/page_transitions.h"

namespace {

using Kestrix::KestrixControl;
using popuptest::PumpUntil;

// Far enough apart for one pixel to tell backdrop, face and hover effect from each other. The
// mouse-down case expects the hover colour 40 higher per channel: 30, 180, 60 becomes 70, 220,
// 100.
constexpr COLORREF kWindowColour = RGB(0, 0, 200);
constexpr COLORREF kFill = RGB(200, 40, 40);
constexpr COLORREF kHover = RGB(30, 180, 60);

KestrixControlStyle Style(COLORREF fill = kFill, COLORREF hover = kHover) {
    KestrixControlStyle s;
    s.fillColor = fill;
    s.hoverColor = hover;
    s.textColor = RGB(255, 255, 255);
    return s;
}

// Inclusive bounds of the differing pixels. The start values are inverted so that the first pixel
// found replaces all four; left 10 and right 12 give a width of 3. With nothing found Width() is
// -100000, so it means something only when Any() holds.
struct Ink {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    bool Any() const { return right >= 0; }
};

// Where the canvas differs from its background inside (x, y, w, h).
Ink InkIn(const uitest::Canvas& canvas, int x, int y, int w, int h, COLORREF background) {
    Ink ink;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (canvas.At(px, py) != background) {
                ink.left = std::min(ink.left, px);
                ink.right = std::max(ink.right, px);
                ink.top = std::min(ink.top, py);
                ink.bottom = std::max(ink.bottom, py);
            }
    return ink;
}

// Draws outside WM_PAINT, so it neither creates nor clears an update region; the hover tests rely
// on that when they read what a thread invalidated. The oversized fill is clipped to the client
// area.
void PaintWindow(HWND hwnd, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    uitest::Fill(dc, 2000, 2000, colour);
    ReleaseDC(hwnd, dc);
}

// A pixel as the window's own DC holds it: what the hover threads drew there, whatever
// other programs on the display put over the window.
COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 2) { return pvtest::ColourNear(a, b, tolerance); }

// A null handle means that no hover thread was started. ASSERT_EQ returns from this helper alone,
// so after a timeout the test is marked failed but its caller still goes on to the next statement.
void WaitForHover(const KestrixControl& c) {
    if (c.hoverThread) {
        ASSERT_EQ(WaitForSingleObject(c.hoverThread, 5000), WAIT_OBJECT_0);
    }
}

// A visible test window made without WS_VISIBLE: Wine destroys such windows without a
// two-second wait.
HWND MakeShownWindow(int width, int height) {
    HWND hwnd = uitest::MakeTestWindow(width, height, WS_POPUP);
    // Away from where other test windows tend to sit, since real clicks go to whatever is on top.
    SetWindowPos(hwnd, HWND_TOPMOST, 1380, 620, width, height, SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

// Other programs on the shared display may move the cursor; a run during which it moved
// is run again.
template <class Run>
auto WhileCursorStays(POINT screen, Run run) {
    // Makes at most ten runs, attempts 0 to 9; the tenth result is returned even if the cursor
    // moved, so the loop ends. Whatever `run` counts or changes has to be set anew inside it,
    // since an abandoned run leaves its effects behind.
    for (int attempt = 0;; ++attempt) {
        pvtest::SetCursorAndSettle(screen.x, screen.y);
        auto seen = run();
        POINT now{};
        GetCursorPos(&now);
        if ((now.x == screen.x && now.y == screen.y) || attempt == 9) return seen;
    }
}

// Gives each test a 400 by 300 window in a known colour and the click model's globals at rest.
// Equal current and previous pages stand for no page switch; a hover test makes them differ to
// imitate one.
class ControlTest : public testing::Test {
protected:
    void SetUp() override {
        gMouseDown = gMouseClicked = gMouseHovered = gStopAnimations = 0;
        gButtonPressedDrawn = 0;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        window = MakeShownWindow(400, 300);
        PaintWindow(window, kWindowColour);
    }
    void TearDown() override {
        pvtest::SetCursorAndSettle(5, 5);
        DestroyWindow(window);
        gMouseDown = gMouseClicked = gMouseHovered = gStopAnimations = 0;
        gCurrentPage = gPreviousPage = pv::kPageInit;
    }
    void CursorAt(int x, int y) { pvtest::MoveCursorToClient(window, x, y); }
    POINT ScreenPoint(POINT client) {
        ClientToScreen(window, &client);
        return client;
    }
    // The window is filled in by hand because Define does not take one. No DC is set, so a button
    // made here that shows up on a canvas was drawn through a container's DC.
    KestrixControl Button(int x, int y, int cx, int cy, std::function<void()> click = {}) {
        KestrixControl c;
        c.Define(L"Button", x, y, cx, cy, std::move(click), L"", Style());
        c.window = window;
        return c;
    }

    HWND window = nullptr;
};

TEST_F(ControlTest, APositionedControlKeepsItsPlaceAndTextWhileClickAndStyleFollowEachDefinition) {
    int firstClicks = 0, secondClicks = 0;
    KestrixControl c;
    // A rectangle given to Define does not count as positioning; SetRect raises the flag. From
    // then on a new definition brings its type, style and click function, but not its place 5, 6,
    // 7, 8 or its text.
    c.Define(L"Button", 1, 2, 3, 4, [&] { ++firstClicks; }, L"first", Style(RGB(1, 1, 1)));
    EXPECT_EQ(c.positioned, 0);
    c.SetRect(10, 20, 30, 40);
    EXPECT_EQ(c.positioned, 1);
    uitest::Canvas canvas(100, 100);
    c.DefineAndDraw(L"Text", window, canvas.dc, 5, 6, 7, 8, [&] { ++secondClicks; }, L"second", Style(RGB(2, 2, 2)));
    EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_STREQ(c.text, L"first");
    EXPECT_STREQ(c.type, L"Text");
    EXPECT_EQ(c.style.fillColor, RGB(2, 2, 2));
    EXPECT_EQ(c.window, window);
    EXPECT_EQ(c.dc, canvas.dc);

    KestrixControl copy = c;  // a copy carries its own click function
    copy.onClick();
    c.onClick();
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 2);
}

TEST_F(ControlTest, SetTextAndRectStoresOnlyWhatItIsGiven) {
    struct Case {
        const wchar_t* text;
        int flag;
        const wchar_t* expectText;
        int expectX;
    } cases[] = {
        {nullptr, 0, L"old", 1},
        {L"new", 0, L"new", 1},
        {nullptr, 1, L"old", 50},
        {L"new", 1, L"new", 50},
    };
    // A null text leaves the old one and flag 0 leaves the old rectangle, yet positioned becomes 1
    // in all four cases, even where nothing was stored. The old sides are all 1 and the new ones
    // all 50, so one expected number serves for both x and cy.
    for (const Case& k : cases) {
        KestrixControl c;
        c.Define(L"Button", 1, 1, 1, 1, {}, L"old");
        c.SetTextAndRect(50, 50, 50, 50, k.text, k.flag);
        EXPECT_EQ(c.positioned, 1);
        EXPECT_STREQ(c.text, k.expectText);
        EXPECT_EQ(c.x, k.expectX);
        EXPECT_EQ(c.cy, k.expectX);
    }
}

TEST_F(ControlTest, AttachTakesWindowDcAndTypeAndNamesAnUnsetText) {
    uitest::Canvas canvas(10, 10);
    KestrixControl source;
    source.DefineAndDraw(L"Nothing", window, canvas.dc, 0, 0, 1, 1);
    KestrixControl target;
    target.text = nullptr;
    target.Attach(source);
    EXPECT_EQ(target.window, window);
    EXPECT_EQ(target.dc, canvas.dc);
    EXPECT_STREQ(target.type, L"Nothing");
    EXPECT_STREQ(target.text, L"NULL");
    target.text = L"kept";
    target.Attach(source);
    EXPECT_STREQ(target.text, L"kept");
}

TEST_F(ControlTest, ButtonFacesAreSolidUnlessBothGradientColoursAreSet) {
    struct Case {
        COLORREF from, to;
        bool gradient;
    } cases[] = {{0, 0, false}, {RGB(0, 0, 255), 0, false}, {0, RGB(0, 0, 255), false},
                 {RGB(0, 0, 255), RGB(255, 255, 0), true}};
    // A colour of 0 counts as unset, so black cannot be one end of a gradient, and a single colour
    // leaves the solid fill.
    for (const Case& k : cases) {
        uitest::Canvas canvas(200, 100);
        KestrixControlStyle s = Style();
        s.gradientFrom = k.from;
        s.gradientTo = k.to;
        KestrixControl c;
        c.DefineAndDraw(L"Button", window, canvas.dc, 10, 10, 180, 60, {}, L"", s);
        const COLORREF top = canvas.At(100, 12), bottom = canvas.At(100, 66);  // angle 0 runs downwards
        if (k.gradient) {
            EXPECT_NE(top, bottom);
            EXPECT_NE(top, kFill);
        } else {
            EXPECT_EQ(top, kFill);
            EXPECT_EQ(bottom, kFill);
        }
        EXPECT_EQ(canvas.At(9, 40), RGB(0, 0, 0));  // nothing outside the rectangle
    }
}

TEST_F(ControlTest, ButtonTextIsSixteenPixelsBelowAHeightOf24AndEighteenFrom24) {
    auto inkWidth = [&](int cy) {
        uitest::Canvas canvas(400, 60);
        KestrixControl c;
        c.DefineAndDraw(L"Button", window, canvas.dc, 0, 0, 400, cy, {}, L"MMMMMMMMMMMM", Style());
        return InkIn(canvas, 0, 0, 400, cy, kFill).Width();
    };
    const int at23 = inkWidth(23), at24 = inkWidth(24), at40 = inkWidth(40);
    // The full ratio 18 / 16 would add an eighth; asking for more than a sixteenth puts the limit
    // halfway. A width of 160 at 16 pixels should become about 180 and has to exceed 170.
    EXPECT_GT(at24, at23 + at23 / 16);  // 18 / 16 wider, give or take a pixel of hinting
    EXPECT_EQ(at24, at40);
}

TEST_F(ControlTest, TextTypesUseTheStyleFontSizeCentredOrFromTheLeft) {
    auto ink = [&](const wchar_t* type, int size) {
        uitest::Canvas canvas(400, 80);
        KestrixControlStyle s = Style();
        s.fontSize = size;
        KestrixControl c;
        c.DefineAndDraw(type, window, canvas.dc, 20, 10, 360, 60, {}, L"HHHH", s);
        return InkIn(canvas, 0, 0, 400, 80, RGB(0, 0, 0));
    };
    // The rectangle spans x 20 to 380 and y 10 to 70, so its centre is 200, 40. Twice the font
    // size must give more than one and a half times the width.
    const Ink centred = ink(L"Text", 18), left = ink(L"LeftText", 18), big = ink(L"Text", 36);
    ASSERT_TRUE(centred.Any() && left.Any());
    EXPECT_LE(left.left, 24);
    EXPECT_NEAR((centred.left + centred.right) / 2, 200, 3);
    EXPECT_NEAR((left.top + left.bottom) / 2, 40, 3);  // vertically centred in both modes
    EXPECT_GT(big.Width(), centred.Width() * 3 / 2);

    for (const wchar_t* type : {L"Other", static_cast<const wchar_t*>(nullptr)})
        EXPECT_FALSE(ink(type, 18).Any());
}

TEST_F(ControlTest, Button2IsARoundedFaceCopiedInsideItsRectangle) {
    uitest::Canvas canvas(200, 100);
    uitest::Fill(canvas.dc, 200, 100, kWindowColour);
    KestrixControl c;
    // With x 20 and cx 120 the copy covers columns 21 to 135: 21 + 115 = 136 is the first column
    // left alone. The backdrop has to be there before the draw, since the corners take their
    // colour from it.
    c.DefineAndDraw(L"Button2", window, canvas.dc, 20, 20, 120, 50, {}, L"", Style());
    EXPECT_EQ(canvas.At(80, 45), kFill);
    EXPECT_TRUE(Near(canvas.At(22, 22), kWindowColour, 40));  // a rounded corner shows the backdrop
    EXPECT_EQ(canvas.At(20, 45), kWindowColour);                // copied from x + 1 ...
    EXPECT_EQ(canvas.At(136, 45), kWindowColour);               // ... cx - 5 wide
    EXPECT_EQ(canvas.At(80, 66), kWindowColour);                // and cy - 5 high
    EXPECT_NE(canvas.At(80, 64), kWindowColour);
}

TEST_F(ControlTest, HandleMouseTakesAPendingClickOnlyUnderTheCursor) {
    struct Seen {
        int result, clicks, clicked, down, hovered;
        bool thread;
    };
    // The rectangle covers x 50 to 149 and y 50 to 89, so 150 misses and 149, 89 is the last pixel
    // that hits. A miss or a stop returns -1 and leaves the click pending; a hit clears both mouse
    // flags and starts the hover, even when there is no function to call.
    struct Case {
        const char* name;
        POINT cursor;
        int stop, down;
        bool hasClick;
        Seen expected;
    } cases[] = {
        // the right edge is outside: the rectangle is half-open
        {"outside", {150, 60}, 0, 0, true, {-1, 0, 1, 0, 0, false}},
        {"page switch under way", {50, 50}, 1, 1, true, {-1, 0, 1, 1, 0, false}},
        {"click", {50, 50}, 0, 1, true, {0, 1, 0, 0, 1, true}},
        {"click without a function", {149, 89}, 0, 0, false, {0, 0, 0, 0, 1, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Seen seen = WhileCursorStays(ScreenPoint(k.cursor), [&] {
            int clicks = 0;
            KestrixControl c = Button(50, 50, 100, 40);
            if (k.hasClick) c.onClick = [&] { ++clicks; };
            // Set inside the repeated part because a hit consumes them; a retry without them would
            // find no click.
            gMouseClicked = 1;
            gMouseHovered = 0;
            gStopAnimations = k.stop;
            gMouseDown = k.down;
            const int result = c.HandleMouse();
            WaitForHover(c);
            const Seen s{result, clicks, gMouseClicked, gMouseDown, gMouseHovered, c.hoverThread != nullptr};
            // Once taken, the click is gone: a second pass only hovers.
            if (result == 0 && (c.HandleMouse() != 0 || clicks != s.clicks)) return Seen{};
            // If the second pass went wrong, an all-zero Seen has been returned instead. Its
            // hovered and thread fields match neither of the hit cases, so the comparisons below
            // fail.
            return s;
        });
        EXPECT_EQ(seen.result, k.expected.result);
        EXPECT_EQ(seen.clicks, k.expected.clicks);
        EXPECT_EQ(seen.clicked, k.expected.clicked);
        EXPECT_EQ(seen.down, k.expected.down);
        EXPECT_EQ(seen.hovered, k.expected.hovered);
        EXPECT_EQ(seen.thread, k.expected.thread);
    }
}

TEST_F(ControlTest, TheHoverBarGrowsAlongTheBottomWhileTheCursorStays) {
    struct Case {
        int mouseDown;
        COLORREF colour;
    } cases[] = {{0, kHover}, {1, RGB(70, 220, 100)}};
    // The bar covers x 50 to 149 and the bottom five rows, y 85 to 89. The first five probes sit
    // on its corners and lower middle; the last three sit just above, below and to the right,
    // where nothing may be drawn.
    const POINT probes[] = {{50, 89}, {100, 89}, {149, 89}, {50, 85}, {149, 85}, {100, 84}, {100, 90}, {150, 89}};
    for (const Case& k : cases) {
        const std::vector<COLORREF> seen = WhileCursorStays(ScreenPoint({100, 60}), [&] {
            PaintWindow(window, kWindowColour);
            KestrixControl c = Button(50, 50, 100, 40);
            gMouseDown = k.mouseDown;
            c.StartHoverAnimation();
            WaitForHover(c);
            std::vector<COLORREF> pixels;
            for (POINT p : probes) pixels.push_back(WindowPixel(window, p.x, p.y));
            return pixels;
        });
        const COLORREF b = k.colour, w = kWindowColour;
        EXPECT_EQ(seen, (std::vector<COLORREF>{b, b, b, b, b, w, w, w})) << k.mouseDown;
    }
}

TEST_F(ControlTest, TheHoverEndsWhenTheCursorLeavesThePageChangesOrAnimationsStop) {
    // The three ways to end early differ in what gets repainted: leaving invalidates the control's
    // own rectangle, a page switch the whole client area, a stop nothing.
    struct Case {
        const char* name;
        POINT cursor;
        bool pageSwitch;
        int stop;
        RECT invalid;  // what the thread asks to repaint; empty: nothing
    } cases[] = {
        {"cursor outside", {300, 250}, false, 0, {50, 50, 150, 90}},
        {"page switch", {100, 60}, true, 0, {0, 0, 400, 300}},
        {"stopped", {100, 60}, false, 1, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        struct Seen {
            ULONGLONG took;
            RECT invalid;
            COLORREF bar;
        };
        const Seen seen = WhileCursorStays(ScreenPoint(k.cursor), [&] {
            PaintWindow(window, kWindowColour);
            // Empties the update region, so that the rectangle read after the wait is what the
            // hover thread asked for and not a leftover from showing the window.
            ValidateRect(window, nullptr);
            if (k.pageSwitch) gCurrentPage = pv::kPageListPanel;
            gStopAnimations = k.stop;
            KestrixControl c = Button(50, 50, 100, 40);
            // A full animation of 21 frames at 10 ms takes 210 ms; the limit of 150 ms leaves room
            // for slow scheduling and still tells an early end from a completed one.
            const ULONGLONG start = GetTickCount64();
            c.StartHoverAnimation();
            WaitForHover(c);
            Seen s{GetTickCount64() - start, {}, WindowPixel(window, 100, 89)};
            GetUpdateRect(window, &s.invalid, FALSE);
            gCurrentPage = gPreviousPage;
            gStopAnimations = 0;
            return s;
        });
        EXPECT_LT(seen.took, 150u);  // well before 21 frames of 10 ms
        EXPECT_TRUE(EqualRect(&seen.invalid, &k.invalid));
        EXPECT_EQ(seen.bar, kWindowColour);
    }
}

TEST_F(ControlTest, Button2HoverDrawsThePressedFaceOncePerPress) {
    // (51, 75) lies on the face only when it is grown by the press.
    struct Seen {
        BYTE pressedDrawn[3];
        COLORREF centre[3];
        COLORREF edge[3];
    };
    const Seen seen = WhileCursorStays(ScreenPoint({100, 70}), [&] {
        Seen s{};
        KestrixControl c;
        c.Define(L"Button2", 50, 50, 120, 50, {}, L"", Style());
        c.window = window;
        gButtonPressedDrawn = 0;
        // First pass: the flag is 0, so the pressed face is drawn and the flag goes to 1. Second
        // pass: still down with the flag at 1, so nothing is drawn and the fresh backdrop stays.
        // Third pass: the button is up, which draws the ordinary hover face and puts the flag back
        // to 0.
        const int down[3] = {1, 1, 0};  // press, the same press again, release
        for (int i = 0; i < 3; ++i) {
            PaintWindow(window, kWindowColour);
            gMouseDown = down[i];
            c.StartHoverAnimation();
            WaitForHover(c);
            s.pressedDrawn[i] = gButtonPressedDrawn;
            s.centre[i] = WindowPixel(window, 110, 75);
            s.edge[i] = WindowPixel(window, 51, 75);
        }
        return s;
    });
    EXPECT_EQ((std::vector<int>(seen.pressedDrawn, seen.pressedDrawn + 3)), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(seen.centre[0], kHover);
    EXPECT_EQ(seen.edge[0], kHover);
    EXPECT_EQ(seen.centre[1], kWindowColour);  // drawn once per press
    EXPECT_EQ(seen.centre[2], kHover);
    EXPECT_EQ(seen.edge[2], kWindowColour);
}

// A control owned by its caller that notes each time it is asked.
struct CountingControl : KestrixControl {
    int asked = 0;
    int answer = -1;
    int HandleMouse() override {
        ++asked;
        return answer;
    }
    int placed = 0;
    // Counts and then forwards, so the rectangle and the positioned flag really change while a
    // test can still see how often the virtual call was made.
    int SetRect(int px, int py, int pcx, int pcy) override {
        ++placed;
        return KestrixControl::SetRect(px, py, pcx, pcy);
    }
};

TEST_F(ControlTest, DispatchAsksPlainControlsThenReferencedOnesAndOneClickRunsOnce) {
    struct Case {
        const char* name;
        POINT cursor;
        int refAnswer;
        int result, firstClicks, secondClicks;
    } cases[] = {
        // the referenced control is asked too, and its answer replaces the plain one's
        {"both hit", {20, 20}, 7, 7, 1, 0},
        {"plain hit", {20, 20}, -1, 0, 1, 0},
        {"nothing hit", {300, 200}, -1, -1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        struct Seen {
            int result, first, second, asked;
        };
        const Seen seen = WhileCursorStays(ScreenPoint(k.cursor), [&] {
            Seen s{0, 0, 0, 0};
            KestrixControlContainer container;
            container.Reset(window, nullptr);
            container.controls.push_back(Button(10, 10, 100, 40, [&] { ++s.first; }));
            container.controls.push_back(Button(10, 10, 100, 40, [&] { ++s.second; }));
            CountingControl ref;
            ref.answer = k.refAnswer;
            // The container keeps the address, so the control has to stay alive until Dispatch has
            // returned. It counts calls without looking at the cursor, which is how the last case
            // still sees it asked once.
            container.controlRefs.push_back(&ref);
            gMouseClicked = 1;
            gMouseHovered = 1;  // no hover threads here
            s.result = container.Dispatch();
            s.asked = ref.asked;
            return s;
        });
        EXPECT_EQ(seen.result, k.result);
        EXPECT_EQ(seen.first, k.firstClicks);
        EXPECT_EQ(seen.second, k.secondClicks);
        EXPECT_EQ(seen.asked, 1);
    }
}

TEST_F(ControlTest, GroupsAreDispatchedOnlyWhenThereAreAtLeastTwo) {
    struct Seen {
        int result[2];
        int clicks[3];
        COLORREF drawn[2][2];
    };
    const Seen seen = WhileCursorStays(ScreenPoint({20, 20}), [&] {
        Seen s{};
        uitest::Canvas canvas(400, 300);
        KestrixControlContainer container;
        container.Reset(window, canvas.dc);
        KestrixControlGroup a, b;
        a.controls.push_back(Button(10, 10, 100, 40, [&] { ++s.clicks[0]; }));
        a.controls.push_back(Button(10, 10, 100, 40, [&] { ++s.clicks[1]; }));
        b.controls.push_back(Button(200, 10, 100, 40, [&] { ++s.clicks[2]; }));
        gMouseHovered = 1;
        for (int round = 0; round < 2; ++round) {
            // The first round holds one group and the second adds the other, while the click
            // counts run over both. The single click belongs to the second round, as the first
            // ignores its group.
            container.groups.push_back(round == 0 ? a : b);
            gMouseClicked = 1;
            s.result[round] = container.Dispatch();
            s.drawn[round][0] = canvas.At(20, 20);
            s.drawn[round][1] = canvas.At(210, 20);
        }
        return s;
    });
    const COLORREF none = RGB(0, 0, 0);
    // One group: ignored entirely.
    EXPECT_EQ(seen.drawn[0][0], none);
    EXPECT_EQ(seen.result[0], -1);
    // Two: each member is drawn, then asked; the first hit ends its group, the next group
    // is still visited, and group results do not reach the caller.
    EXPECT_EQ(seen.result[1], -1);
    EXPECT_EQ((std::vector<int>(seen.clicks, seen.clicks + 3)), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(seen.drawn[1][0], kFill);
    EXPECT_EQ(seen.drawn[1][1], kFill);
}

// A window that hosts one button the way every page does: defined at each paint, the
// container reset there, the click model on button-up.
struct Host {
    // Static because a window procedure has no object to work on. The state therefore outlives the
    // window, and the test has to reset it.
    static inline KestrixControlContainer container;
    static inline int clicks = 0;
    static inline bool aliveThroughCallback = true;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            container.Reset(hwnd, dc);
            // Both closures of one paint share this token. Once WM_PAINT returns, the copies in
            // the container keep it alive, so it expires when those closures are gone and nothing
            // else holds one.
            auto held = std::make_shared<int>(1);
            KestrixControl button;
            for (int i = 0; i < 2; ++i) {  // two overlapping buttons: only the first may run
                button.RedrawOn(container.window, container.dc, [] {
                    KestrixControl c;
                    c.Define(L"Button", 40, 40, 120, 40, {}, L"", Style());
                    return c;
                }());
                button.onClick = [hwnd, held] {
                    ++clicks;
                    // Taken into a local before the repaint, because the repaint may destroy the
                    // closure and the captured `held` with it. The local stays readable and tells
                    // whether the closure survived its own call.
                    const std::weak_ptr<int> mine = held;  // only closures of this paint hold it
                    // The click repaints at once, which resets the container.
                    InvalidateRect(hwnd, nullptr, FALSE);
                    // UpdateWindow sends WM_PAINT straight to Proc, so the container is reset
                    // while Dispatch and this callback are still on the stack. A paint left to the
                    // message loop would come too late to test that.
                    UpdateWindow(hwnd);
                    aliveThroughCallback = aliveThroughCallback && !mine.expired();
                };
                container.controls.push_back(button);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            // A miss while the hover flag is still set means that the cursor has left: the flag is
            // cleared so the next entry can animate, and the repaint removes what the hover drew.
            if (container.Dispatch() == -1 && gMouseHovered == 1) {
                gMouseHovered = 0;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONDOWN:
            gMouseDown = 1;
            SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            // The click flag is raised just for the one move sent here, which is dispatched before
            // SendMessageW returns. Clearing it afterwards keeps a click on empty ground from
            // firing when the cursor later reaches a button.
            gMouseClicked = 1;
            SendMessageW(hwnd, WM_MOUSEMOVE, wParam, lParam);
            gMouseClicked = 0;
            gMouseDown = 0;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }
};

TEST_F(ControlTest, AUserClickRunsTheButtonOnceEvenWhenItsCallbackRepaints) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Host::Proc));
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    ASSERT_EQ(Host::container.controls.size(), 2u);
    EXPECT_EQ(WindowPixel(window, 100, 60), kFill);

    const POINT at = ScreenPoint({100, 60});
    WhileCursorStays(at, [&] {
        Host::clicks = 0;
        Host::aliveThroughCallback = true;
        pvtest::ClickScreen(at.x, at.y);
        // Waiting ends at the first click; the further pump gives a wrongly repeated click the
        // chance to be counted before the comparison with 1.
        PumpUntil([] { return Host::clicks >= 1; });
        EXPECT_TRUE(pvtest::PumpPosted());  // what the click posted has been handled too
        return 0;
    });
    EXPECT_EQ(Host::clicks, 1);
    EXPECT_TRUE(Host::aliveThroughCallback);
    EXPECT_EQ(gMouseClicked, 0);
    EXPECT_EQ(Host::container.controls.size(), 2u);  // repainted during the click
    // The cursor leaves while Host still handles messages. After that the procedure is replaced
    // and the static container emptied, as its buttons hold the handle of a window about to be
    // destroyed.
    pvtest::SetCursorAndSettle(5, 5);
    PumpUntil([] { return false; }, 300);  // lets the hover thread see the cursor leave
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    Host::container.Reset(nullptr, nullptr);
}

struct GridCase {
    const char* name;
    int mode, width, left, top, cellWidth, cellHeight, gap, already;
    RECT cell;  // left, top, width, height
    int cellWidthAfter;
};

TEST_F(ControlTest, PlaceInGridGivesTheNextControlItsCell) {
    // `already` is the new control's index, counted from 0. Index 6 with four to a row is row 1,
    // column 2: x = 30 + 2 * 100 = 230, y = 30 + 60 = 90. Mode 2 takes a quarter of the window,
    // 400 / 4 = 100, and stores it as the cell width. A window of 50 has no room for a pitch of
    // 100 and gets one cell per row, so index 2 lands at y = 120. Without a cell size the result
    // is all zeros.
    const GridCase cases[] = {
        // pitch 100, four to a row: the fifth control starts row 1
        {"fixed, fifth", 1, 400, 0, 30, 90, 50, 10, 4, {0, 90, 90, 50}, 90},
        {"fixed, with origin", 1, 430, 30, 30, 90, 50, 10, 6, {230, 90, 90, 50}, 90},
        {"quarter width", 2, 400, 0, 0, 0, 50, 0, 5, {100, 50, 100, 50}, 100},
        // k = 4, rows centred: x = 200 + 100 - (400 + 5) / 2
        {"centred", 3, 400, 0, 20, 90, 50, 10, 1, {98, 20, 90, 50}, 90},
        {"narrower than a cell", 1, 50, 0, 0, 90, 50, 10, 2, {0, 120, 90, 50}, 90},
        {"no cell size", 1, 400, 0, 0, 0, 0, 0, 3, {0, 0, 0, 0}, 0},
    };
    for (const GridCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The window gets the case's width first, since cells per row, centring and the quarter
        // width depend on it. A WS_POPUP window has no frame, so this is the client width as well.
        SetWindowPos(window, nullptr, 0, 0, k.width, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        KestrixControlContainer container;
        container.ResetWithLayout(window, nullptr, k.mode, k.left, k.top, k.cellWidth, k.cellHeight, k.gap);
        CountingControl others[8];
        // The number of entries decides the cell: these controls are never placed themselves, and
        // `next` is not in the list when the call is made.
        for (int i = 0; i < k.already; ++i) container.controlRefs.push_back(&others[i]);
        CountingControl next;
        container.PlaceInGrid(&next);
        EXPECT_EQ(next.placed, 1);
        EXPECT_EQ(next.positioned, 1);
        EXPECT_EQ((std::vector<int>{next.x, next.y, next.cx, next.cy}),
                  (std::vector<int>{k.cell.left, k.cell.top, k.cell.right, k.cell.bottom}));
        EXPECT_EQ(container.cellWidth, k.cellWidthAfter);
    }

    KestrixControlContainer none;  // no grid mode: the control stays where it is
    none.Reset(window, nullptr);
    CountingControl still;
    none.PlaceInGrid(&still);
    EXPECT_EQ(still.placed, 0);
    EXPECT_EQ(still.positioned, 0);
}

}  // namespace
