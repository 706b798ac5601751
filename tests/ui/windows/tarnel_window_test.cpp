/*
 * Creates real windows through TarnelWindow and checks their placement, shape, hit zones, mouse
 * handling and animation timer. Open fills in the host, creates the window and forces a first
 * paint, in which PaintHost attaches the panel and adds the controls in gButtons and gRecorder; a
 * test therefore fills these before calling Open. Messages sent afterwards travel through the
 * window to the panel and its controls. Results show in the recorded moves, the update region,
 * gAnimationCount and the button's own state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "popup_test_util.h"
#include "support/harness/harness.h"
#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_button.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/windows/tarnel_window.h"

namespace {

using Kestrix::tarnel::KestrixControl;
using Kestrix::tarnel::MakeTarnelButton;
using Kestrix::tarnel::TarnelButton;
using popuptest::PumpUntil;

// A control that only records the points of the moves it gets and answers 0.
class MoveRecorder : public KestrixControl {
public:
    int OnMouse(POINT point, int kind) override {
        // Kind 4 is a move, the same code the scaling test hands to DispatchMouse. Other kinds are
        // answered with 0 as well but leave no record.
        if (kind == 4) moves.push_back(point);
        return 0;
    }
    void Create(HWND, ID2D1RenderTarget*, std::shared_ptr<MoveRecorder>) {}
    std::vector<POINT> moves;
};

// What the paint function of the window under test shows.
TarnelWindow* gHost = nullptr;
// Added to the panel in this order at every PaintHost call.
std::vector<std::shared_ptr<TarnelButton>> gButtons;
std::shared_ptr<MoveRecorder> gRecorder;
int gPaints = 0;

void PaintHost(HWND hwnd, ID2D1RenderTarget* target) {
    ++gPaints;
    // Larger than the windows opened here, so pixels outside the controls read as RGB(240, 240,
    // 240).
    FillRectD2D(target, RGB(240, 240, 240), 0, 0, 2000, 2000, 1.0f);
    // The panel needs this paint's window and target before the controls are added to it.
    gHost->panel->Attach(hwnd, target);
    for (auto& button : gButtons) gHost->panel->Add(button);
    if (gRecorder) gHost->panel->Add(gRecorder);
}

int gSecondPaints = 0;
void PaintSecond(HWND, ID2D1RenderTarget*) { ++gSecondPaints; }

class TarnelWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Direct2D drawing starts with the first paint inside Open, so the factories come first.
        ASSERT_TRUE(CreateDrawingFactories());
        gDpiScale = 1.0;
        gPaints = gSecondPaints = 0;
        gButtons.clear();
        gRecorder.reset();
        // The count is shared by the whole process; each test starts from 0 and TearDown puts the
        // old value back.
        savedCount = gAnimationCount;
        gAnimationCount = 0;
    }
    void TearDown() override {
        // Destroying a window can lower gAnimationCount, so this comes before the saved count is
        // restored. Some tests have already closed their window, hence the IsWindow check.
        for (HWND w : made)
            if (IsWindow(w)) DestroyWindow(w);
        gButtons.clear();
        gRecorder.reset();
        gHost = nullptr;
        gDpiScale = 1.0;
        gAnimationCount = savedCount;
    }
    // A shown tarnel window of the class, painted by PaintHost.
    HWND Open(TarnelWindow& host, const wchar_t* className, int x = 100, int y = 100, int w = 300, int h = 200) {
        // Fields a test sets before Open, such as cornerRadius or frameMode, have to survive this
        // call.
        host.Init(x, y, w, h, className, L"tarnel test");
        host.hInstance = GetModuleHandleW(nullptr);
        // The default is 1, but this fixture makes no main window to notify.
        host.notifyMainWindow = 0;
        host.style = WS_POPUP;
        // Shows the window without activating it, which the deactivation test depends on.
        host.showCommand = SW_SHOWNOACTIVATE;
        host.paintFunction = PaintHost;
        gHost = &host;
        // A fatal ASSERT needs a void function, and Open returns a handle.
        EXPECT_EQ(host.Create(), 1);
        made.push_back(host.hwnd);
        // Paints at once instead of waiting for a message loop, so the controls are in the panel
        // when Open returns.
        UpdateWindow(host.hwnd);
        return host.hwnd;
    }
    // Passing FALSE and no rectangle only asks; the update region stays as it was until
    // ValidateRect or a paint clears it.
    static bool NeedsPaint(HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; }

    std::vector<HWND> made;
    int savedCount = 0;
};

TEST_F(TarnelWindowTest, DefaultsAndInitForcesYToZero) {
    TarnelWindow host;
    EXPECT_STREQ(host.title, L"Tarnel.Class.Unknown");
    EXPECT_STREQ(host.className, L"Tarnel.Unknown");
    EXPECT_EQ(host.backgroundColor, 0xF4F4F4u);
    EXPECT_EQ(host.width, 400);
    EXPECT_EQ(host.height, 200);
    EXPECT_EQ(host.notifyMainWindow, 1);
    EXPECT_EQ(host.requireMainWindow, 0);
    EXPECT_EQ(host.wndProc, TarnelWindowProc);
    ASSERT_NE(host.panel, nullptr);
    // Asks for y 20 and gets 0. The other tests count on this too: for a borderless window, screen
    // y equals client y.
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelInit", 10, 20, 300, 200);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(TarnelWindowTest, CornerRegionScalesWithTheCeilingOfTheDpiScale) {
    gDpiScale = 1.25;
    TarnelWindow host;
    // The scale 1.25 rounds up to 2, so the corner ellipse is 8 x 2 = 16 px wide, not 8 x 1.25 =
    // 10.
    host.cornerRadius = 8;
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelCorner");
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. The
    // copy belongs to the test and is deleted at the end.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(hwnd, region), ERROR);
    HRGN sixteen = CreateRoundRectRgn(0, 0, 301, 201, 16, 16);
    HRGN eight = CreateRoundRectRgn(0, 0, 301, 201, 8, 8);
    // The corner matches a 16-pixel ellipse point for point, and not an 8-pixel one.
    int sameAs16 = 0, sameAs8 = 0;
    // Compares the top-left 10 x 10 points, so 100 means full agreement. The 8-pixel region must
    // differ somewhere, or the comparison couldn't tell the two apart.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            sameAs16 += PtInRegion(region, x, y) == PtInRegion(sixteen, x, y);
            sameAs8 += PtInRegion(region, x, y) == PtInRegion(eight, x, y);
        }
    EXPECT_EQ(sameAs16, 100);
    EXPECT_LT(sameAs8, 100);
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 150, 1));
    for (HRGN r : {region, sixteen, eight}) DeleteObject(r);
}

TEST_F(TarnelWindowTest, CloseOnDeactivateClosesOnLossOfActivationNotOnTheActivatingClick) {
    TarnelWindow host;
    host.closeOnDeactivate = 1;
    // With y forced to 0 this covers 200..399 by 0..149, and the other window 600..799 by 0..149,
    // so the clicks at (300, 100) and (700, 50) each land in one of them.
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelDeactivate", 200, 300, 200, 150);
    TarnelWindow otherHost;
    otherHost.Init(600, 0, 200, 150, L"Pavolet.Test.TarnelOther", L"other");
    otherHost.hInstance = GetModuleHandleW(nullptr);
    otherHost.notifyMainWindow = 0;
    otherHost.style = WS_POPUP;
    ASSERT_EQ(otherHost.Create(), 1);
    made.push_back(otherHost.hwnd);
    // The other window must be active first, or the click below would change nothing. The window
    // under test has not been active yet, so it loses nothing here and stays open.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == otherHost.hwnd; }));
    // A real click on the window activates it (WA_CLICKACTIVE): it stays.
    pvtest::ClickScreen(300, 100);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == hwnd; }));
    EXPECT_TRUE(IsWindow(hwnd));
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_TRUE(IsWindow(hwnd));
    // Another window becomes active: it goes.
    pvtest::ClickScreen(700, 50);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
}

TEST_F(TarnelWindowTest, WheelStoresThePendingScrollAndMovesAtTheClientPoint) {
    TarnelWindow host;
    gRecorder = std::make_shared<MoveRecorder>();
    gRecorder->SetRect(0, 0, 300, 200);
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelWheel", 100, 100);
    // Clears what is left to paint, so that a later NeedsPaint can be put down to the wheel.
    ValidateRect(hwnd, nullptr);
    const LPARAM screen = MAKELPARAM(150, 140);  // client (50, 140)
    EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), screen), 1);
    EXPECT_EQ(host.panel->refresh, 18);
    EXPECT_TRUE(NeedsPaint(hwnd));
    ASSERT_EQ(gRecorder->moves.size(), 1u);
    EXPECT_EQ(gRecorder->moves[0].x, 50);
    EXPECT_EQ(gRecorder->moves[0].y, 140);
    // The 18 is still pending, as no paint has taken it. Getting -18 shows that a new turn
    // replaces the stored scroll; adding would give 0.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), screen);
    EXPECT_EQ(host.panel->TakeRefresh(), -18);
}

TEST_F(TarnelWindowTest, MovesRepaintOverEmptySpaceOnly) {
    TarnelWindow host;
    gRecorder = std::make_shared<MoveRecorder>();
    gRecorder->SetRect(0, 0, 100, 100);
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelMoves");
    ValidateRect(hwnd, nullptr);
    // Inside the recorder's 100 x 100 area, so a control answers. The next move, at (200, 150),
    // meets none and asks for a repaint.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    EXPECT_FALSE(NeedsPaint(hwnd));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
    EXPECT_TRUE(NeedsPaint(hwnd));
    ValidateRect(hwnd, nullptr);
    // A right click reaches the controls as a move, with the right-click flag set meanwhile.
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    // The earlier recorded move had y 50, so 30 can come only from the right click.
    EXPECT_EQ(gRecorder->moves.back().y, 30);
    EXPECT_EQ(gMouseRightClicked, 0);
}

TEST_F(TarnelWindowTest, OwnFrameHitZones) {
    TarnelWindow host;
    host.frameMode = 2;
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelFrame", 100, 100, 300, 200);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 199);  // all but the top pixel row
    // WM_NCHITTEST takes screen coordinates. The client area begins one row below the window's top
    // edge, so the offsets are added to its real origin.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    struct Case {
        int x, y;
        LRESULT code;
    };
    // The last two rows pin the right zone: 295 is still client and 296 is border, which makes it
    // 4 px wide. Corners win over the sides they touch.
    const Case cases[] = {{2, 2, HTTOPLEFT},      {297, 2, HTTOPRIGHT}, {2, 196, HTBOTTOMLEFT},
                          {297, 196, HTBOTTOMRIGHT}, {2, 100, HTLEFT},   {297, 100, HTRIGHT},
                          {150, 2, HTTOP},        {150, 196, HTBOTTOM}, {150, 100, HTCLIENT},
                          {5, 100, HTCLIENT},     {295, 100, HTCLIENT}, {296, 100, HTRIGHT}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + c.x, origin.y + c.y)), c.code)
            << c.x << "," << c.y;
}

TEST_F(TarnelWindowTest, TwoWindowsOfOneClassAreServedByTheLastInit) {
    TarnelWindow first;
    HWND hwnd = Open(first, L"Pavolet.Test.TarnelShared");
    TarnelWindow second;
    // Init alone takes over the class; this second host never creates a window, yet the first
    // host's window is painted through it.
    second.Init(0, 0, 100, 100, L"Pavolet.Test.TarnelShared", L"second");
    second.paintFunction = PaintSecond;
    const int paints = gPaints;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(gSecondPaints, 1);
    EXPECT_EQ(gPaints, paints);
}

TEST_F(TarnelWindowTest, AnimationTimerRunsOnlyWhileAControlMoves) {
    gAnimationCount = 4;  // another window's animations
    TarnelWindow host;
    auto button = MakeTarnelButton();
    button->Set(20, 20, 100, 40, L"", RGB(100, 100, 100), 15, 0, nullptr);
    gButtons.assign(1, button);
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelTimer");  // at (100, 0)
    // KillTimer fails when the window has no timer with that id, so it serves as a probe. It would
    // also stop a running timer, so it is used where none is expected.
    EXPECT_FALSE(KillTimer(hwnd, 11));  // at rest: no timer
    // The cursor stays over the button, or the leave tracking would end the hover.
    pvtest::SetCursorAndSettle(130, 30);
    // Client (30, 30) is screen (130, 30), right under the cursor, and lies inside the button's
    // 20..120 by 20..60.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    UpdateWindow(hwnd);
    EXPECT_EQ(gAnimationCount, 5);
    // The timer alone brings the hover to its end.
    EXPECT_TRUE(PumpUntil([&]() -> bool { return button->frame == 10 && button->animating == 0; }));
    // The window gives back its one running animation, 5 - 1, and the 4 of the others remain.
    EXPECT_EQ(gAnimationCount, 4);
    EXPECT_FALSE(KillTimer(hwnd, 11));
    EXPECT_FALSE(KillTimer(hwnd, 10));

    // Destroyed halfway: only this window's share is taken back.
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    // Leaving starts the hover's way back, which counts as running again and is cut short by the
    // destruction below.
    UpdateWindow(hwnd);
    EXPECT_EQ(gAnimationCount, 5);
    DestroyWindow(hwnd);
    EXPECT_EQ(gAnimationCount, 4);
    EXPECT_EQ(button->animating, 0);
}

TEST_F(TarnelWindowTest, DrawsInLogicalUnitsAtTheDpiScale) {
    gDpiScale = 1.5;
    TarnelWindow host;
    auto button = MakeTarnelButton();
    button->Set(20, 20, 100, 40, L"", RGB(200, 92, 108), 15, 0, nullptr);
    gButtons.assign(1, button);
    HWND hwnd = Open(host, L"Pavolet.Test.TarnelDpi", 100, 100, 300, 200);
    // The face spans 30..180 by 30..90 pixels; the panel hits it there too.
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ClientPixel(hwnd, 170, 80) == RGB(200, 92, 108); }, 3000));
    EXPECT_EQ(pvtest::ClientPixel(hwnd, 190, 80), RGB(240, 240, 240));
    // The panel takes pixels and compares in logical units: 170 / 1.5 is about 113, inside the
    // right edge at 120, while 185 / 1.5 is about 123 and hits nothing, hence -1.
    EXPECT_EQ(host.panel->DispatchMouse({170, 80}, 4), 0);
    EXPECT_EQ(host.panel->DispatchMouse({185, 80}, 4), -1);
}

}  // namespace
