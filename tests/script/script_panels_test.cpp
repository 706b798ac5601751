/*
 * Follows script panels from registration to the screen: a script registers an object, a page
 * switch selects it by name, and painting or mouse messages on the main window then call its
 * methods. Most checks switch the page, force a paint and wait for the panel's colour on the
 * screen; others call the paint and mouse functions directly to see their results. The page names,
 * the panel list and the repaint timer are shared by the process, so the fixture resets them
 * around each test. The last test covers KxsPanel, which paints a tree loaded from text on a
 * canvas.
 */
#include "script/script_panels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/script_graphics.h"
#include "script/script_test_util.h"
#include "shell/launch_router.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A panel that fills the page with the colour (a script COLORREF) and counts its paints.
std::wstring PanelText(const std::wstring& nameMember, const std::wstring& colour, const std::wstring& extra = L"") {
    // The caller gives the whole naming member, such as "id: 'IdPage'", so tests can use name, id
    // or panelId. onPaint returns what fillRect gives, which tells the host that the page was
    // painted, and 4000 x 4000 is meant to exceed the page.
    return L"{ " + nameMember + L", paints: 0, " + extra + (extra.empty() ? L"" : L", ") +
           L"onPaint: function (w, g) { this.paints++; this.lastWindow = w.handle();"
           L" return g.fillRect(0, 0, 4000, 4000, " + colour + L", 0); } }";
}

class ScriptPanels : public scripttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        main_ = scripttest::MainWindow();
        pv::SwitchPage(pv::kPageInit);
        // With both names equal, no transition is left over from an earlier test when this one
        // starts.
        gPreviousPage = gCurrentPage;
    }
    void TearDown() override {
        // The list holds a counted reference to each panel, so it is released before the entry is
        // dropped.
        for (JsValueRef panel : gScriptPanels) gJsrt.JsRelease(panel, nullptr);
        gScriptPanels.clear();
        // A panel of type 104 may have left its repaint timer running.
        KillTimer(main_, pv::kTimerRepaint);
        pv::SwitchPage(pv::kPageInit);
        gPreviousPage = gCurrentPage;
    }

    // Paints the main window now and waits until the screen shows the colour mid-page.
    bool PageShows(COLORREF colour) {
        // UpdateWindow sends the paint at once; the wait after it covers the delay until the
        // screen shows the result.
        InvalidateRect(main_, nullptr, FALSE);
        UpdateWindow(main_);
        return pvtest::WaitFor([&] {
            Pump();
            return pvtest::ClientPixel(main_, 600, 400) == colour;
        });
    }
    // The null window takes messages for every window of this thread, timers included.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    HWND main_ = nullptr;
};

TEST_F(ScriptPanels, ARegisteredPanelPaintsItsPageOnceSwitchedTo) {
    RunOk(L"var green = " + PanelText(L"name: 'ScriptPage'", L"0x00FF00") + L";"
          L"var twin = " + PanelText(L"name: 'ScriptPage'", L"0x0000FF") + L";"
          L"var byId = " + PanelText(L"id: 'IdPage'", L"0xFF0000") + L";"
          L"var registered = [pavolet.regPanel(green), pv.registerPanel(twin), pavolet.regPanel(byId),"
          L"                  pavolet.regPanel({ title: 'no name' }), pavolet.regPanel()].join();"
          L"pavolet.switchPanel('ScriptPage');");
    // The first three each have a usable name or id, and a repeated name is accepted. The object
    // without either and the call without an argument give false.
    EXPECT_EQ(Eval(L"registered"), L"true,true,true,false,false");
    // Of two panels with one name the first paints.
    EXPECT_TRUE(PageShows(kGreen));
    EXPECT_EQ(Eval(L"[twin.paints, green.lastWindow === pavolet.gwin.handle()].join()"), L"0,true");

    // The launch command's page switch: a panel known by its id only.
    LaunchRequest request{L"Pavolet.panel:IdPage", main_};
    RunLaunchCommand(request);
    // The script colour 0xFF0000 is blue, as the high byte of a COLORREF is blue.
    EXPECT_TRUE(PageShows(kBlue));
    EXPECT_EQ(Eval(L"green.paints > 0 && byId.paints > 0"), L"true");
}

TEST_F(ScriptPanels, UnregisteringTheShownPanelGoesBackToInit) {
    RunOk(L"var shown = " + PanelText(L"panelId: 'Shown'", L"0x00FF00") + L";"
          L"var other = " + PanelText(L"name: 'Other'", L"0x0000FF") + L";"
          L"pavolet.regPanel(shown); pavolet.regPanel(other); pavolet.switchPanel('Shown');");
    EXPECT_TRUE(PageShows(kGreen));
    // Removing a panel that was never registered still gives true; only the call without an
    // argument gives false. The shown page stays, since neither object is the panel on it.
    EXPECT_EQ(Eval(L"[pavolet.unregPanel(other), pv.uregPanel({ name: 'never registered' }),"
                   L" pavolet.unregisterPanel()].join()"),
              L"true,true,false");
    EXPECT_STREQ(gCurrentPage, L"Shown");
    EXPECT_EQ(gScriptPanels.size(), 1u);
    EXPECT_EQ(Eval(L"pavolet.unregPanel(shown)"), L"true");
    EXPECT_STREQ(gCurrentPage, L"Init");
    EXPECT_TRUE(gScriptPanels.empty());
    // The count is remembered after the removal, so an increase could come only from the paint
    // forced next.
    const int paints = std::stoi(Eval(L"shown.paints"));
    InvalidateRect(main_, nullptr, FALSE);
    UpdateWindow(main_);
    EXPECT_EQ(Eval(L"shown.paints"), std::to_wstring(paints));
}

TEST_F(ScriptPanels, EveryTransitionTypePaintsThePage) {
    struct Case {
        const wchar_t* animation;  // the member as written, or null for none
        COLORREF colour;
        const wchar_t* scriptColour;
    };
    // Neighbouring cases differ in colour, so the wait cannot succeed on pixels left by the page
    // before. Type 104 comes last because the checks after the loop need its page still shown.
    const Case cases[] = {
        {L"0", kGreen, L"0x00FF00"}, {L"1", kBlue, L"0xFF0000"}, {L"2", kRed, L"0x0000FF"},
        {L"3", kGreen, L"0x00FF00"}, {L"4", kBlue, L"0xFF0000"}, {nullptr, kRed, L"0x0000FF"},
        {L"104", kGreen, L"0x00FF00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring name = L"Animated" + std::to_wstring(n++);
        // An empty text makes PanelText leave the member out, which tests the default and not a
        // null value.
        const std::wstring extra = c.animation ? std::wstring(L"animation: ") + c.animation : L"";
        // The global panel is replaced in each round, but earlier panels stay registered. After
        // the loop it refers to the type 104 panel.
        RunOk(L"var panel = " + PanelText(L"name: '" + name + L"'", c.scriptColour, extra) + L";"
              L"pavolet.regPanel(panel); pavolet.switchPanel('" + name + L"');");
        EXPECT_TRUE(PageShows(c.colour)) << testing::PrintToString(name);
        // Once in, the page is current: later paints are plain.
        EXPECT_EQ(gPreviousPage, gCurrentPage);
        // PageShows pumps messages while it waits, which gives a timed transition the chance to
        // finish before this is read.
        EXPECT_EQ(gTransitionState, 0);
    }
    // Type 104 keeps repainting while its page is shown ...
    RunOk(L"var before = panel.paints;");
    // No paint is requested here, so three more paints have to come from the page's own repeated
    // repainting.
    EXPECT_TRUE(pvtest::WaitFor([] {
        Pump();
        return Eval(L"panel.paints >= before + 3") == L"true";
    }));
    // ... and stops once another page is.
    RunOk(L"pavolet.switchPanel('NoPanelHere');");
    InvalidateRect(main_, nullptr, FALSE);
    UpdateWindow(main_);
    // KillTimer gives FALSE when there is no such timer, so this shows that the timer was already
    // gone after the paint of the other page.
    EXPECT_FALSE(KillTimer(main_, pv::kTimerRepaint));
}

TEST_F(ScriptPanels, AnUnknownTypeOrAThrowingOnPaintLeavesThePageToTheWindow) {
    uitest::Canvas canvas(200, 100);
    // Three ways to a false result: a type that is not handled, an onPaint that throws, and one
    // that draws but returns undefined.
    RunOk(L"var odd = " + PanelText(L"name: 'Odd'", L"0x00FF00", L"animation: 7") + L";"
          L"var failing = { name: 'Failing', onPaint: function () { throw new Error('paint broke'); } };"
          L"var quiet = " + PanelText(L"name: 'Quiet'", L"0x00FF00") + L";"
          L"quiet.onPaint = function (w, g) { g.fillRect(0, 0, 10, 10, 0xFF, 0); };"
          L"pavolet.regPanel(odd); pavolet.regPanel(failing); pavolet.regPanel(quiet);");
    const wchar_t* pages[] = {L"Odd", L"Failing", L"Quiet"};
    scripttest::DebugOutputCapture output;
    for (const wchar_t* page : pages) {
        pv::SwitchPage(page);
        // Called directly with the canvas DC, so the result can be read; false leaves the page to
        // the window's own painting.
        EXPECT_FALSE(PaintScriptPanel(main_, canvas.dc)) << testing::PrintToString(page);
    }
    // The unknown type and the throwing panel drew nothing; the quiet one painted but said false.
    EXPECT_EQ(Eval(L"odd.paints"), L"0");
    EXPECT_NE(output.Text().find(L"paint broke"), std::wstring::npos);
    EXPECT_EQ(Eval(L"typeof pavolet"), L"object");  // nothing left pending
    pv::SwitchPage(L"Nothing registered");
    EXPECT_FALSE(PaintScriptPanel(main_, canvas.dc));
}

TEST_F(ScriptPanels, MouseMovesReachTheShownPanel) {
    RunOk(L"var answer = 0, seen = [];"
          L"var mover = { name: 'Mover', onMouseEvent: function (w) { seen.push(w.handle()); return answer; } };"
          L"pavolet.regPanel(mover); pavolet.switchPanel('Mover');");
    SendMessageW(main_, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
    // SendMessageW returns only after the window procedure has finished, so the single call is
    // already recorded.
    EXPECT_EQ(Eval(L"seen.length === 1 && seen[0] === pavolet.gwin.handle()"), L"true");
    struct Case {
        const wchar_t* answer;
        int result;
    };
    // Numbers are cut to whole ones, so 3.7 gives 3. A string or undefined is no number and gives
    // -1, the same result as a throw or a page without a panel.
    const Case cases[] = {{L"0", 0}, {L"3.7", 3}, {L"'0'", -1}, {L"undefined", -1}};
    for (const Case& c : cases) {
        RunOk(std::wstring(L"answer = ") + c.answer + L";");
        EXPECT_EQ(DispatchScriptPanelMouse(main_), c.result) << testing::PrintToString(c.answer);
    }
    RunOk(L"mover.onMouseEvent = function () { throw 'moved badly'; };");
    EXPECT_EQ(DispatchScriptPanelMouse(main_), -1);
    pv::SwitchPage(L"NoMover");
    EXPECT_EQ(DispatchScriptPanelMouse(main_), -1);
}

TEST_F(ScriptPanels, AKxsPanelPaintsItsTree) {
    uitest::Canvas canvas(200, 100);
    RunOk(L"var tree = KxsPanel(); var empty = KxsPanel();");
    gJsrt.JsSetProperty(gScriptRuntime.global, pv::PropertyId(L"g"), CreateGraphicsObject(canvas.dc, false), true);
    // Before any load: nothing drawn, and true.
    uitest::Fill(canvas.dc, 200, 100, kBlue);
    // The join calls all three methods on a panel without a tree; the blue pixel below then proves
    // that paint drew nothing.
    EXPECT_EQ(Eval(L"[empty.paint(g), empty.hittest(), empty.setbind()].join()"), L"true,true,true");
    EXPECT_EQ(canvas.At(15, 15), kBlue);

    EXPECT_EQ(Eval(L"tree.load('Panel{x(0),y(0),cx(200),cy(100),Children([Rect{x(10),y(10),cx(50),cy(20),"
                   L"bg(Argb{a(255),r(255),g(0),b(0)})}])}')"),
              L"true");
    EXPECT_EQ(Eval(L"tree.paint(g)"), L"true");
    // The rectangle covers x 10 to 59 and y 10 to 29, so (15, 15) lies in it and (100, 80) shows
    // the panel's background.
    EXPECT_EQ(canvas.At(15, 15), kRed);
    EXPECT_EQ(canvas.At(100, 80), pv::PaletteColor());

    // Text that is no object tree: a script error, and the old tree is gone.
    const wchar_t* bad[] = {L"'Panel{x(\"abc'", L"'Panel{x(done)}'", L"'[1, 2]'", L"12"};
    // These are, in order, text cut off inside a string, a value that is a bare word, a list in
    // place of an object, and a number.
    for (const wchar_t* text : bad) {
        // The error's name and the result of the pattern test are joined, so "Errortrue" means an
        // Error whose message mentions KxsPanel load.
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { tree.load(") + text +
                       L"); return 'loaded'; } catch (e) { return e.name + (/KxsPanel load/.test(e.message)); } })()"),
                  L"Errortrue")
            << testing::PrintToString(text);
    }
    uitest::Fill(canvas.dc, 200, 100, kBlue);
    EXPECT_EQ(Eval(L"tree.paint(g)"), L"true");
    // The tree loaded earlier would paint red here. Blue shows that the failed loads dropped it,
    // though paint still gives true.
    EXPECT_EQ(canvas.At(15, 15), kBlue);
}

}  // namespace
