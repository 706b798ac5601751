/*
 * Checks how panels pass mouse, key and text events to their child controls, place added controls
 * in a grid and let them go again. Recorder controls write each call into one shared list and
 * answer with a chosen number: -1 passes the event to the next control, while answers such as 0 or
 * 7 end the walk and become the panel's result. Adding a control writes to the same list, so tests
 * that add controls and then compare the list clear it in between. The fixture resets the list and
 * the global scale for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/window_test_util.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/dpi_scale.h"

namespace {

using Kestrix::tarnel::D2DDCKestrixPanel;
using Kestrix::tarnel::D2DKestrixPanel;
using Kestrix::tarnel::KestrixControl;
using Kestrix::tarnel::KestrixPanel;

// Shared by all recorders, so one list shows the order of calls across several controls.
std::vector<std::wstring> gCalls;

// Records what reaches it and answers with a chosen result.
class Recorder : public KestrixControl {
public:
    // A result of -1 makes the recorder decline events; other values make it the control that
    // answers.
    Recorder(std::wstring recorderName, int answer) : name(std::move(recorderName)), result(answer) {}
    int OnMouse(POINT, int kind) override { return Note(L"mouse" + std::to_wstring(kind)); }
    int OnKey(POINT, int kind, int key) override {
        return Note(L"key" + std::to_wstring(kind) + L":" + std::to_wstring(key));
    }
    int OnText(POINT, int, std::wstring typed) override { return Note(L"text:" + typed); }
    // Runs during Add and logs the rectangle and parent as they are at that moment, so both must
    // be set beforehand to show up. The self pointer is compared with this object and not stored,
    // as a stored one would keep the control alive for ever.
    void Create(HWND, ID2D1RenderTarget*, std::shared_ptr<Recorder> self) {
        gCalls.push_back(name + L" create at " + std::to_wstring(x) + L"," + std::to_wstring(y) +
                         (parent ? L" parented" : L""));
        createdWithSelf = self.get() == this;
    }
    // Reads result at the time of the call, so a test can change a control's answer between two
    // dispatches.
    int Note(const std::wstring& what) {
        gCalls.push_back(name + L" " + what);
        return result;
    }
    std::wstring name;
    int result;
    bool createdWithSelf = false;
};

// The rectangle is set before the control meets a panel; a panel with a layout mode may replace it
// in Add.
std::shared_ptr<Recorder> Make(const wchar_t* name, int result, int x, int y, int cx, int cy) {
    auto control = std::make_shared<Recorder>(name, result);
    control->SetRect(x, y, cx, cy);
    return control;
}

class TarnelPanelTest : public testing::Test {
protected:
    // The scale is a global that hit testing reads. It is reset before and after each test, so a
    // test that leaves it at 1.5 cannot shift the rectangles of the next one.
    void SetUp() override {
        gCalls.clear();
        gDpiScale = 1.0;
    }
    void TearDown() override {
        gDpiScale = 1.0;
        if (window) DestroyWindow(window);
    }
    HWND window = nullptr;
};

// The point (20, 20) lies in both rectangles, 0 to 50 and 10 to 60, so the order of asking
// decides. The upper control declines with -1 and the lower one's 7 becomes the panel's result.
TEST_F(TarnelPanelTest, LastAddedIsAskedFirstAndMinusOnePassesTheEventOn) {
    D2DKestrixPanel panel;
    auto lower = Make(L"lower", 7, 0, 0, 50, 50);
    auto upper = Make(L"upper", -1, 10, 10, 50, 50);
    panel.Add(lower);
    panel.Add(upper);
    EXPECT_TRUE(upper->createdWithSelf);
    EXPECT_EQ(upper->parent, &panel);
    EXPECT_EQ(panel.children.size(), 2u);
    EXPECT_EQ(panel.children[0], lower);  // kept in the order added
    gCalls.clear();

    EXPECT_EQ(panel.DispatchMouse({20, 20}, 0), 7);
    EXPECT_EQ(gCalls, (std::vector<std::wstring>{L"upper mouse0", L"lower mouse0"}));

    gCalls.clear();
    // 0 counts as an answer, so the walk stops at the upper control and the lower one is not
    // asked.
    upper->result = 0;
    EXPECT_EQ(panel.DispatchKey({20, 20}, 6, 65), 0);
    EXPECT_EQ(gCalls, (std::vector<std::wstring>{L"upper key6:65"}));

    gCalls.clear();
    // Outside both rectangles no handler runs at all, and the result is the same -1 as when every
    // control declines.
    EXPECT_EQ(panel.DispatchMouse({200, 200}, 4), -1);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(TarnelPanelTest, EmptyPanelsGiveMinusOne) {
    KestrixPanel base;
    D2DKestrixPanel d2d;
    D2DDCKestrixPanel dc;
    EXPECT_EQ(base.DispatchMouse({0, 0}, 0), -1);
    EXPECT_EQ(base.DispatchNotify(), -1);
    EXPECT_EQ(d2d.DispatchMouse({0, 0}, 0), -1);
    EXPECT_EQ(d2d.DispatchKey({0, 0}, 6, 13), -1);
    EXPECT_EQ(dc.DispatchMouse({0, 0}, 0), -1);
    EXPECT_EQ(dc.DispatchKey({0, 0}, 6, 13), -1);
    EXPECT_EQ(dc.DispatchText({0, 0}, 8, L"a"), -1);
}

// The point is outside all three rectangles, yet the controls are asked. The second answers 3, so
// the third gets no call. Notify gives -1 even with children present.
TEST_F(TarnelPanelTest, BasePanelAsksEveryChildFirstToLastWithoutHitTesting) {
    KestrixPanel panel;
    auto first = Make(L"first", -1, 0, 0, 1, 1);
    auto second = Make(L"second", 3, 500, 500, 1, 1);
    auto third = Make(L"third", 4, 900, 900, 1, 1);
    // Filled directly instead of through Add, so no create entries reach the list and it needs no
    // clearing.
    panel.children = {first, second, third};
    EXPECT_EQ(panel.DispatchMouse({-50, -50}, 4), 3);
    EXPECT_EQ(gCalls, (std::vector<std::wstring>{L"first mouse4", L"second mouse4"}));
    EXPECT_EQ(panel.DispatchNotify(), -1);
}

TEST_F(TarnelPanelTest, HoveredAndPressedAfterMovesButtonUpsAndLeaves) {
    D2DKestrixPanel panel;
    auto a = Make(L"a", 0, 0, 0, 10, 10);
    auto b = Make(L"b", 0, 20, 0, 10, 10);
    panel.Add(a);
    panel.Add(b);
    struct Step {
        int type;
        BYTE pressedAfter;
    };
    // A move over no control: hovered cleared everywhere, pressed kept; 1 and 5 clear pressed.
    for (Step step : {Step{4, 1}, Step{0, 1}, Step{2, 1}, Step{1, 0}, Step{5, 0}}) {
        // Both flags are set again before each step, so that each event type is judged alone and
        // not by what the previous one left behind.
        for (auto& c : {a, b}) c->hovered = 1, c->pressed = 1;
        EXPECT_EQ(panel.DispatchMouse({100, 100}, step.type), -1);
        for (auto& c : {a, b}) {
            EXPECT_EQ(c->hovered, 0) << step.type;
            EXPECT_EQ(c->pressed, step.pressedAfter) << step.type;
        }
    }
}

// Hit and miss per dispatch at scales 1 and 1.5; the controls sit at (10, 10, 20, 20).
TEST_F(TarnelPanelTest, HitRectanglesPerDispatchAndScale) {
    struct Case {
        double scale;
        POINT point;
        bool mouse, key, dcMouse, dcKey;  // the DC panel's offset is (0, 100)
    };
    const Case cases[] = {
        {1.0, {10, 10}, true, true, true, false},
        {1.0, {29, 29}, true, true, true, false},
        {1.0, {30, 30}, false, false, false, false},
        {1.0, {9, 20}, false, false, false, false},
        {1.0, {15, 115}, false, false, false, true},
        {1.5, {44, 44}, true, true, false, false},  // 15..45 scaled; 9..28 unit-rounded
        {1.5, {46, 46}, false, false, false, false},
        {1.5, {14, 20}, false, false, true, false},
        {1.5, {10, 115}, false, false, false, true},  // moved: (9, 109) to (28, 129)
    };
    for (const Case& c : cases) {
        // Set before the panels are built and filled, so that everything in the case runs under
        // one scale.
        gDpiScale = c.scale;
        D2DKestrixPanel panel;
        D2DDCKestrixPanel dc;
        dc.offsetY = 100;
        panel.Add(Make(L"p", 0, 10, 10, 20, 20));
        dc.Add(Make(L"d", 0, 10, 10, 20, 20));
        const auto label = testing::Message() << "scale " << c.scale << " at " << c.point.x << "," << c.point.y;
        // The controls answer 0 and a miss gives -1, so comparing with 0 tells a hit from a miss.
        EXPECT_EQ(panel.DispatchMouse(c.point, 4) == 0, c.mouse) << label;
        EXPECT_EQ(panel.DispatchKey(c.point, 6, 65) == 0, c.key) << label;
        EXPECT_EQ(dc.DispatchMouse(c.point, 4) == 0, c.dcMouse) << label;
        EXPECT_EQ(dc.DispatchKey(c.point, 6, 65) == 0, c.dcKey) << label;
        EXPECT_EQ(dc.DispatchText(c.point, 8, L"x") == 0, c.dcKey) << label;
    }
}

// Taking the value also resets it, so one request is not served twice.
TEST_F(TarnelPanelTest, TakeRefreshGivesTheValueOnce) {
    D2DKestrixPanel panel;
    panel.SetRefresh(-18);
    EXPECT_EQ(panel.TakeRefresh(), -18);
    EXPECT_EQ(panel.TakeRefresh(), 0);
}

TEST_F(TarnelPanelTest, PlaceInGridPerMode) {
    window = uitest::MakeTestWindow(400, 300);
    RECT client{};
    GetClientRect(window, &client);
    // The expected positions below are worked out from a client width of 400, so another width
    // would make them meaningless.
    ASSERT_EQ(client.right, 400);
    struct Case {
        int mode, left, top, width, height, gap;
        std::vector<RECT> expected;  // left, top, width, height of the first five controls
    };
    // Mode 1 steps by width plus gap: from 10 with a pitch of 100, three cells fit into 400 and
    // the fourth control starts a row at 5 + 40 + 10 = 55. Mode 2 ignores the given width of 7 and
    // uses a quarter of the client width, four to a row. Mode 3 centres the row.
    const Case cases[] = {
        {1, 10, 5, 90, 40, 10, {{10, 5, 90, 40}, {110, 5, 90, 40}, {210, 5, 90, 40}, {10, 55, 90, 40}, {110, 55, 90, 40}}},
        {2, 0, 0, 7, 30, 0, {{0, 0, 100, 30}, {100, 0, 100, 30}, {200, 0, 100, 30}, {300, 0, 100, 30}, {0, 30, 100, 30}}},
        // Three to a row, centred: 200 + c * 130 + 5 - (3 * 130 + 10) / 2.
        {3, 5, 8, 110, 20, 20, {{5, 8, 110, 20}, {135, 8, 110, 20}, {265, 8, 110, 20}, {5, 48, 110, 20}, {135, 48, 110, 20}}},
        // Narrower than one cell: one to a row.
        {1, 0, 0, 500, 10, 0, {{0, 0, 500, 10}, {0, 10, 500, 10}, {0, 20, 500, 10}, {0, 30, 500, 10}, {0, 40, 500, 10}}},
        // A pitch of 0 places one per row as well.
        {1, 3, 0, 0, 10, 0, {{3, 0, 0, 10}, {3, 10, 0, 10}, {3, 20, 0, 10}, {3, 30, 0, 10}, {3, 40, 0, 10}}},
        // Mode 0 leaves the control's own rectangle.
        {0, 0, 0, 50, 50, 0, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        D2DKestrixPanel panel;
        // Attached before any control is added, because the rows are fitted to this window's
        // width.
        panel.Attach(window, nullptr);
        panel.layoutMode = c.mode;
        panel.layoutLeft = c.left;
        panel.layoutTop = c.top;
        panel.cellWidth = c.width;
        panel.cellHeight = c.height;
        panel.cellGap = c.gap;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            auto control = Make(L"c", 0, 1, 2, 3, 4);
            // Add does the placing, from the number of controls already there, so the rectangle
            // can be checked straight away.
            panel.Add(control);
            const RECT& e = c.expected[i];
            EXPECT_EQ(control->x, e.left) << "mode " << c.mode << " #" << i;
            EXPECT_EQ(control->y, e.top) << "mode " << c.mode << " #" << i;
            EXPECT_EQ(control->cx, e.right) << "mode " << c.mode << " #" << i;
            EXPECT_EQ(control->cy, e.bottom) << "mode " << c.mode << " #" << i;
        }
    }
}

TEST_F(TarnelPanelTest, AttachLetsGoOfTheLastPaintsControls) {
    D2DKestrixPanel panel;
    D2DDCKestrixPanel dc;
    // Weak pointers watch the controls without keeping them alive.
    std::weak_ptr<Recorder> kept;
    std::weak_ptr<Recorder> keptDc;
    {
        auto control = Make(L"a", 0, 0, 0, 5, 5);
        auto other = Make(L"b", 0, 0, 0, 5, 5);
        kept = control;
        keptDc = other;
        panel.Add(control);
        dc.Add(other);
    }
    // The shared pointers of the inner block are gone, so the panel alone keeps the control alive
    // until Attach.
    EXPECT_FALSE(kept.expired());
    panel.Attach(nullptr, nullptr);
    dc.Attach(nullptr, nullptr);
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(keptDc.expired());
    EXPECT_TRUE(panel.children.empty());
}

// A handler that re-attaches its panel (a paint inside a wait) does not break the walk.
TEST_F(TarnelPanelTest, AHandlerThatReattachesThePanelKeepsItsControlAlive) {
    D2DKestrixPanel panel;
    class Repainter : public Recorder {
    public:
        using Recorder::Recorder;
        int OnMouse(POINT point, int kind) override {
            // The cast holds because this class is only ever added to a D2DKestrixPanel. Attach
            // empties the child list while the panel is still walking it.
            static_cast<D2DKestrixPanel*>(parent)->Attach(nullptr, nullptr);
            // Still uses this object's name and result after the panel has dropped it, which works
            // only if the walk holds its own reference.
            return Recorder::OnMouse(point, kind);
        }
    };
    auto lower = Make(L"lower", 5, 0, 0, 10, 10);
    auto upper = std::make_shared<Repainter>(L"upper", -1);
    upper->SetRect(0, 0, 10, 10);
    panel.Add(lower);
    panel.Add(upper);
    // Leaves the panel as the only owner, so that Attach inside the handler would otherwise
    // destroy both controls.
    lower.reset();
    upper.reset();
    gCalls.clear();
    EXPECT_EQ(panel.DispatchMouse({5, 5}, 1), 5);
    EXPECT_EQ(gCalls, (std::vector<std::wstring>{L"upper mouse1", L"lower mouse1"}));
}

// Covers the defaults a derived control inherits: the rectangle setters mark the control as
// positioned, null text keeps the old text, Attach leaves the text "NULL", and the event handlers
// decline with -1.
TEST_F(TarnelPanelTest, BaseControlSlots) {
    KestrixControl control;
    EXPECT_EQ(control.SetRect(10, 20, 30, 40), 0);
    EXPECT_EQ(control.positioned, 1);
    EXPECT_EQ(control.GetRect().x, 10);
    EXPECT_EQ(control.GetRect().cy, 40);

    KestrixControl other;
    other.SetTextAndRect(1, 2, 3, 4, L"kept", 0);
    EXPECT_EQ(other.positioned, 1);
    EXPECT_EQ(other.cx, 0);  // flag 0: the rectangle stays
    EXPECT_STREQ(other.text, L"kept");
    other.SetTextAndRect(1, 2, 3, 4, nullptr, 1);
    EXPECT_EQ(other.cx, 3);
    EXPECT_STREQ(other.text, L"kept");

    KestrixControl attached;
    attached.Attach(control);
    EXPECT_STREQ(attached.text, L"NULL");
    EXPECT_EQ(control.OnMouse({0, 0}, 0), -1);
    EXPECT_EQ(control.OnKey({0, 0}, 6, 0), -1);
    EXPECT_EQ(control.OnText({0, 0}, 8, L""), -1);
}

// At 1.5 the rectangle runs from 15 up to but not including 45 on both axes: 44 is inside, 45 and
// 14 are not.
TEST_F(TarnelPanelTest, IsPointInScaledRect) {
    gDpiScale = 1.5;
    EXPECT_EQ(IsPointInScaledRect({15, 15}, 10, 10, 20, 20), 1);
    EXPECT_EQ(IsPointInScaledRect({44, 44}, 10, 10, 20, 20), 1);
    EXPECT_EQ(IsPointInScaledRect({45, 30}, 10, 10, 20, 20), 0);
    EXPECT_EQ(IsPointInScaledRect({14, 30}, 10, 10, 20, 20), 0);
}

}  // namespace
