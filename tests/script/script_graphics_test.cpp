/*
 * Calls the script drawing methods through real script text and reads back the pixels they leave.
 * The fixture wraps a canvas as the global g and makes a script window w, which the window methods
 * take as their first argument. Tests paint the canvas in a known colour first, so both what was
 * drawn and what was left alone can be checked. The last test draws on a shown window and reads
 * the screen instead, which needs message pumping and waiting.
 */
#include "script/script_graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/script_test_util.h"
#include "script/script_window.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/palette.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);      // 0x0000FF as a script writes it
constexpr COLORREF kGreen = RGB(0, 255, 0);    // 0x00FF00
constexpr COLORREF kBlue = RGB(0, 0, 255);     // 0xFF0000
// A COLORREF holds blue, green, red from the high byte down, so 0x9CBC1A is red 0x1A, green 0xBC,
// blue 0x9C.
constexpr COLORREF kAccent = 0x9CBC1A;
constexpr COLORREF kAccentText = 0xF4F4F4;
constexpr COLORREF kHoverBar = 0xC85C6C;

// Makes a host value visible to script text under a global name, replacing what the name held
// before.
void SetGlobal(const wchar_t* name, JsValueRef value) {
    gJsrt.JsSetProperty(gScriptRuntime.global, pv::PropertyId(name), value, true);
}

// A 200 x 100 black canvas as `g`, and a never-shown 200 x 100 script window as `w`.
class ScriptGraphics : public scripttest::ScriptTest {
protected:
    // The base set-up comes first because the calls after it need a running script context.
    void SetUp() override {
        ScriptTest::SetUp();
        SetGlobal(L"g", CreateGraphicsObject(canvas_.dc, false));
        RunOk(L"var w = gdi.Window(); w.setBorderless(); w.rect = new gdi.Rect(1300, 600, 1500, 700);");
        // The script gives the handle as a signed 32-bit number; going through intptr_t extends
        // its sign to the full pointer width.
        window_ = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stol(Eval(L"w.handle()"))));
    }
    void TearDown() override { DestroyWindow(window_); }

    // Counts pixels of exactly this colour. Right and bottom are exclusive, so {0, 0, 200, 40}
    // looks at 8000 pixels.
    int Count(COLORREF colour, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += canvas_.At(x, y) == colour;
        return n;
    }

    // Built with the fixture object, so its DC exists by the time SetUp wraps it.
    uitest::Canvas canvas_{200, 100};
    HWND window_ = nullptr;
};

TEST_F(ScriptGraphics, CallsAndThePixelsTheyGive) {
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const wchar_t* call;
        std::vector<Pixel> pixels;
    };
    // Pixels are picked in pairs just inside and just outside an edge. The hover bar shows why: a
    // box at y 40 with height 20 ends at row 59, and since row 55 is coloured but row 54 is not,
    // the bar is the bottom 5 rows.
    const Case cases[] = {
        // Right and bottom: a 10 x 10 square.
        {L"g.fillRect(10, 10, 20, 20, 0x0000FF, 0)", {{10, 10, kRed}, {19, 19, kRed}, {20, 20, kBlack}, {9, 10, kBlack}}},
        // Width and height: 20 x 20, outline and fill in the one colour.
        {L"g.drawRect(10, 10, 20, 20, 0x00FF00, 0)", {{10, 10, kGreen}, {20, 20, kGreen}, {29, 29, kGreen}, {32, 32, kBlack}}},
        {L"g.drawButton(w, 'OK', 40, 0, 60, 30)", {{41, 1, kAccent}, {98, 28, kAccent}, {100, 15, kBlack}}},
        {L"g.drawButtonHover(w, 0, 40, 50, 20)", {{0, 59, kHoverBar}, {49, 55, kHoverBar}, {0, 54, kBlack}, {50, 59, kBlack}}},
        // A value that is not a number reads as 0.
        {L"g.fillRect('left', null, 5, 5, 0xFF0000, 0)", {{0, 0, kBlue}, {4, 4, kBlue}, {5, 5, kBlack}}},
    };
    for (const Case& c : cases) {
        // Cases overlap, so each starts from black; otherwise an earlier shape could satisfy a
        // later check.
        uitest::Fill(canvas_.dc, 200, 100, kBlack);
        EXPECT_EQ(Eval(c.call), L"true") << testing::PrintToString(c.call);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(canvas_.At(p.x, p.y), p.colour) << testing::PrintToString(c.call) << " at " << p.x << "," << p.y;
    }
    // The button's and the string's texts are drawn inside their boxes only.
    uitest::Fill(canvas_.dc, 200, 100, kBlack);
    RunOk(L"g.drawButton(w, 'OK', 40, 0, 60, 30); g.drawString('Hi', 0xFFFFFF, 0, 50, 100, 40);");
    // Glyph shapes depend on the font and its smoothing, so the test asks for some pixels in the
    // pure text colour, not for a number of them.
    EXPECT_GT(Count(kAccentText, {40, 0, 100, 30}), 0);
    EXPECT_GT(Count(RGB(255, 255, 255), {0, 50, 100, 90}), 0);
    // This area lies right of the string's box, which ends at x 99, and below the button, which
    // ends at row 29.
    EXPECT_EQ(Count(RGB(255, 255, 255), {100, 30, 200, 100}), 0);
}

TEST_F(ScriptGraphics, WindowMethodsPaintForTheirWindow) {
    uitest::Fill(canvas_.dc, 200, 100, kBlue);
    // The window's client area is 200 x 100: the theme background covers it all.
    EXPECT_EQ(Eval(L"g.fillBgTheme(w)"), L"true");
    EXPECT_EQ(canvas_.At(0, 0), pv::PaletteColor());
    EXPECT_EQ(canvas_.At(199, 99), pv::PaletteColor());

    // The document at (100, 50), over what the DC held there.
    uitest::Fill(canvas_.dc, 200, 100, kBlue);
    EXPECT_EQ(Eval(L"g.drawKxs(w, 'Rect{x(0),y(0),cx(10),cy(10),Color(\"RGB(255,0,0)\")}', 100, 50, 20, 20)"), L"true");
    EXPECT_EQ(canvas_.At(100, 50), kRed);
    EXPECT_EQ(canvas_.At(109, 59), kRed);
    EXPECT_EQ(canvas_.At(110, 60), kBlue);
    EXPECT_EQ(canvas_.At(99, 49), kBlue);
    // The 10 x 10 rectangle gives exactly 100 red pixels, so nothing is drawn twice at another
    // place, although the box given is 20 x 20.
    EXPECT_EQ(Count(kRed, {0, 0, 200, 100}), 100);

    // The title strip along the top of the window's width.
    uitest::Fill(canvas_.dc, 200, 100, kBlue);
    EXPECT_EQ(Eval(L"g.drawTitleBar(w)"), L"true");
    EXPECT_EQ(canvas_.At(100, 50), kBlue);
    // Fewer than 8000 blue pixels means the strip drew something in the top 40 rows, without
    // fixing its look or height.
    EXPECT_LT(Count(kBlue, {0, 0, 200, 40}), 200 * 40);
    // A plain object satisfies the argument count but is no window, so the error is a TypeError.
    EXPECT_EQ(Eval(L"(function () { try { g.drawTitleBar({}); } catch (e) { return e.name; } })()"), L"TypeError");
}

TEST_F(ScriptGraphics, TooFewArgumentsRaiseTheirErrorAndDrawNothing) {
    struct Case {
        const wchar_t* call;
        const wchar_t* error;
    };
    // Each call is one argument short of what its method needs, and the message is compared to the
    // letter.
    const Case cases[] = {
        {L"g.drawString('text', 0xFFFFFF, 0, 0, 100)", L"Error: needs 6 argument."},
        {L"g.drawRect(0, 0, 50, 50, 0xFFFFFF)", L"Error: needs 6 argument."},
        {L"g.fillRect(0, 0, 50, 50, 0xFFFFFF)", L"Error: needs 6 argument."},
        {L"g.drawButton(w, 'OK', 0, 0, 50)", L"Error: needs 6 argument."},
        {L"g.drawButtonHover(w, 0, 0, 50)", L"Error: needs 5 argument."},
        {L"g.drawTitleBar()", L"Error: needs 1 argument."},
        {L"g.fillBgTheme()", L"Error: needs 1 argument."},
        {L"g.drawKxs(w, 'Rect{x(0),y(0),cx(9),cy(9),Color(\"RGB(255,0,0)\")}', 0, 0, 50)", L"Error: needs 6 argument."},
    };
    uitest::Fill(canvas_.dc, 200, 100, kBlack);
    for (const Case& c : cases) {
        // The function wrapper turns the exception into a string result, so no exception is left
        // pending for the next case.
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { return ") + c.call + L"; } catch (e) { return String(e); } })()"),
                  c.error)
            << testing::PrintToString(c.call);
    }
    // The canvas is not refilled between cases, so this one count covers the whole table.
    EXPECT_EQ(Count(kBlack, {0, 0, 200, 100}), 200 * 100);
}

TEST_F(ScriptGraphics, TheConstructorAndTheHandle) {
    // The first has no argument, the second has one but lacks new; both get the same message.
    const wchar_t* refused[] = {L"new gdi.Graphics()", L"gdi.Graphics(pavolet.gwin)"};
    for (const wchar_t* call : refused)
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { ") + call + L"; } catch (e) { return String(e); } })()"),
                  L"TypeError: Graphics constructor needs 1 parameter!");
    EXPECT_EQ(Eval(L"(function () { try { new win.Graphics({}); } catch (e) { return e.name; } })()"), L"TypeError");

    RunOk(L"var made = new kxs.Graphics(pavolet.gwin);");
    // The && chain yields its last operand only if the comparisons before it hold, so "0" proves
    // them as well as the high half.
    EXPECT_EQ(Eval(L"made.handle() !== 0 && made.handle() === made.handle_low() && made.handle_high()"), L"0");
    EXPECT_EQ(Eval(L"g.handle()"), std::to_wstring(static_cast<int>(reinterpret_cast<std::intptr_t>(canvas_.dc))));
}

// A script can keep the graphics object after its paint. Once EndGraphicsPaint has run, drawing
// gives false and the handle reads 0, although the canvas DC itself still exists here.
TEST_F(ScriptGraphics, APaintsGraphicsDrawsNothingOnceItsPaintIsOver) {
    JsValueRef paint = CreateGraphicsObject(canvas_.dc, false);
    SetGlobal(L"late", paint);
    EndGraphicsPaint(paint);
    uitest::Fill(canvas_.dc, 200, 100, kBlack);
    EXPECT_EQ(Eval(L"[late.fillRect(0, 0, 50, 50, 0xFFFFFF, 0), late.handle()].join()"), L"false,0");
    EXPECT_EQ(canvas_.At(10, 10), kBlack);
}

TEST_F(ScriptGraphics, DrawsOnAShownScriptWindow) {
    RunOk(L"w.show(4);");
    // Drawn once the window shows its own background, which would cover it otherwise.
    const auto showsEverywhere = [&](COLORREF colour) {
        return pvtest::WaitFor([&] {
            MSG msg;
            while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            // Two points near opposite corners must match, so a partly painted window does not
            // pass.
            return pvtest::ClientPixel(window_, 10, 10) == colour && pvtest::ClientPixel(window_, 190, 90) == colour;
        });
    };
    ASSERT_TRUE(showsEverywhere(pv::PaletteColor()));
    EXPECT_EQ(Eval(L"w.createGraphics().fillRect(0, 0, 200, 100, 0x00FF00, 0)"), L"true");
    // The system brings a window DC's drawing to the screen in its own time.
    EXPECT_TRUE(showsEverywhere(kGreen));
}

}  // namespace
