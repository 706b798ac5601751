/*
 * Drives script windows from scripts and compares what they report with what the Win32 API says of
 * the same HWND. MakeWindow makes a window under the name of a script global and HandleOf fetches
 * its handle, so a test can act on it from either side. Windows and listeners outlive a test by
 * themselves, so TearDown destroys the recorded windows and empties the listener table before the
 * next one starts.
 */
#include "script/script_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "script/script_hooks.h"
#include "script/script_listeners.h"
#include "script/script_native_handle.h"
#include "script/script_test_util.h"
#include "support/harness/harness.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

// The script gives the handle as a decimal number, which fits the 32-bit long of Windows because
// window handles carry only 32 significant bits; intptr_t then sign-extends it. If the expression
// fails, stol throws on the failure text.
HWND HandleOf(const std::wstring& windowExpression) {
    const std::wstring text = Eval(windowExpression + L".handle()");
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stol(text)));
}

std::wstring CaughtBy(const std::wstring& statement) {
    return Eval(L"(function () { try { " + statement + L"; return 'no error'; } catch (e) { return String(e); } })()");
}

class ScriptWindows : public scripttest::ScriptTest {
protected:
    // A script window placed on the right of the screen, away from the main window.
    HWND MakeWindow(const wchar_t* name, bool show = true) {
        // The window is placed while still hidden, then shown with 4, SW_SHOWNOACTIVATE, so that
        // it does not take the activation.
        RunOk(std::wstring(L"var ") + name + L" = gdi.Window(); " + name + L".rect = new gdi.Rect(1300, 200, 1600, 400);" +
              (show ? std::wstring(L" ") + name + L".show(4);" : std::wstring()));
        HWND window = HandleOf(name);
        made_.push_back(window);
        return window;
    }
    void TearDown() override {
        for (HWND window : made_) DestroyWindow(window);
        // The reference on each key is given back before its entry goes. erase yields the next
        // iterator, so the loop has no increment of its own.
        for (auto it = gScriptListeners.begin(); it != gScriptListeners.end();) {
            gJsrt.JsRelease(it->first, nullptr);
            it = gScriptListeners.erase(it);
        }
    }
    std::vector<HWND> made_;
};

TEST_F(ScriptWindows, ANewWindowStaysHiddenUntilShownWhereItsRectSays) {
    RunOk(L"var w = win.Window(); var w2 = new gdi.Window();");
    HWND window = HandleOf(L"w");
    made_ = {window, HandleOf(L"w2")};
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, kCustomWindowClass);
    EXPECT_NE(made_[1], window);
    EXPECT_FALSE(IsWindowVisible(window));

    // The rect setter keeps a hidden window hidden.
    RunOk(L"w.rect = new gdi.Rect(1300, 200, 1600, 400);");
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(Eval(L"w.show(5)"), L"false");
    EXPECT_TRUE(IsWindowVisible(window));
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 1300);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right, 1600);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_EQ(Eval(L"[w.rect.left, w.rect.top, w.rect.right, w.rect.bottom].join()"), L"1300,200,1600,400");

    // Every alias is the one function: hide(0) hides, and the result is the old visibility.
    EXPECT_EQ(Eval(L"w.hide(0)"), L"true");
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(Eval(L"w.sw('not a number')"), L"false");  // SW_SHOW
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Eval(L"w.showWin === w.hideWindow && w.show === w.sw"), L"true");
    EXPECT_EQ(CaughtBy(L"w.show()"), L"Error: show needs one argument.");
    EXPECT_EQ(CaughtBy(L"w.rect = { left: 1 }"), L"TypeError: Rect method called on a value that is not a Rect.");
}

TEST_F(ScriptWindows, RectsHoldFourReadOnlyNumbers) {
    struct Case {
        const wchar_t* expression;
        const wchar_t* expected;
    };
    // 2.9 loses its fraction, and 4e9 wraps to 32 bits: 4000000000 - 4294967296 = -294967296. A
    // call without new returns undefined, while three arguments, or a text among the four, leave
    // left undefined without an error.
    const Case cases[] = {
        {L"(function (r) { return [r.left, r.top, r.right, r.bottom].join(); })(new gdi.Rect(-1, 2.9, 30, 4e9))",
         L"-1,2,30,-294967296"},
        {L"Object.keys(new gdi.Rect(1, 2, 3, 4)).join()", L"handle,handle_low,handle_high,left,top,right,bottom"},
        {L"(function () { var r = new gdi.Rect(1, 2, 3, 4); r.left = 9; return r.left; })()", L"1"},
        {L"(function () { 'use strict'; try { new gdi.Rect(1, 2, 3, 4).top = 9; } catch (e) { return e.name; } })()",
         L"TypeError"},
        {L"typeof kxs.Rect(1, 2, 3, 4)", L"undefined"},
        {L"new gdi.Rect(1, 2, 3).left", L"undefined"},
        {L"new gdi.Rect(1, 2, 3, '4').left", L"undefined"},
        {L"new gdi.Rect(1, 2, 3, 4).handle_high()", L"0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << testing::PrintToString(c.expression);
}

TEST_F(ScriptWindows, ClientRectStyleAndFrame) {
    HWND window = MakeWindow(L"w", false);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(Eval(L"(function (r) { return [r.left, r.top, r.right, r.bottom].join(); })(w.gcr())"),
              L"0,0," + std::to_wstring(client.right) + L"," + std::to_wstring(client.bottom));
    // The style reads as a signed 32-bit number, so a window with WS_POPUP, the top bit, has a
    // negative one.
    EXPECT_EQ(Eval(L"w.style"), std::to_wstring(static_cast<int>(GetWindowLongW(window, GWL_STYLE))));

    // Borderless at once: the frame goes, so the client area fills the window.
    EXPECT_EQ(Eval(L"w.setBorderless()"), L"true");
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0);
    RECT outer{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, outer.right - outer.left);
    EXPECT_EQ(client.bottom, outer.bottom - outer.top);

    EXPECT_EQ(Eval(L"w.setNotInTaskbar()"), L"true");
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    RunOk(L"w.style = " + std::to_wstring(static_cast<int>(WS_POPUP | WS_BORDER)) + L";");
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & ~WS_CLIPSIBLINGS, WS_POPUP | WS_BORDER);
}

TEST_F(ScriptWindows, OpacityAndColourKeyOnPlainAndLayeredWindows) {
    HWND keyed = MakeWindow(L"keyed", false);
    HWND faded = MakeWindow(L"faded", false);
    // Sums up the layered state as key/alpha/flags; 65280/127/3, for instance, is key 0x00FF00,
    // alpha 127 and both LWA_COLORKEY (1) and LWA_ALPHA (2).
    auto attributes = [](HWND window) {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        const bool layered = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        if (!layered || !GetLayeredWindowAttributes(window, &key, &alpha, &flags)) return std::wstring(L"plain");
        // Wine keeps no alpha for a window whose flags lack LWA_ALPHA.
        const std::wstring shownAlpha = flags & LWA_ALPHA ? std::to_wstring(alpha) : L"-";
        return std::to_wstring(key) + L"/" + shownAlpha + L"/" + std::to_wstring(flags);
    };
    // join turns undefined into an empty text, so a plain window reads as fully opaque with no
    // key.
    EXPECT_EQ(Eval(L"[keyed.opacity, keyed.transparentkey].join()"), L"1,");
    EXPECT_EQ(attributes(keyed), L"plain");

    // A colour key on a plain window: layered, only the key flag.
    RunOk(L"keyed.transparentkey = 0x00FF00;");
    EXPECT_EQ(attributes(keyed), L"65280/-/1");
    EXPECT_EQ(Eval(L"[keyed.opacity, keyed.transparentkey].join()"), L"1,65280");
    // Then an opacity: the key stays.
    RunOk(L"keyed.opacity = 0.5;");
    // 0.5 * 255 is 127.5, cut to 127, so the opacity reads back as 127 / 255 and not as 0.5.
    EXPECT_EQ(attributes(keyed), L"65280/127/3");
    EXPECT_EQ(Eval(L"keyed.opacity === 127 / 255"), L"true");

    // An opacity on a plain window: key 0, only the alpha flag; kept within 0 to 1.
    RunOk(L"faded.opacity = 0.25;");
    EXPECT_EQ(attributes(faded), L"0/63/2");
    EXPECT_EQ(Eval(L"faded.transparentkey"), L"undefined");
    RunOk(L"faded.opacity = 7;");
    EXPECT_EQ(attributes(faded), L"0/255/2");
    RunOk(L"faded.opacity = -1;");
    EXPECT_EQ(attributes(faded), L"0/0/2");
    // Set without the script's setter, the alpha still shows in the getter, which must therefore
    // read it from the window: 128 / 255 rounds to 0.502.
    SetLayeredWindowAttributes(faded, 0, 128, LWA_ALPHA);
    EXPECT_EQ(Eval(L"faded.opacity.toFixed(3)"), L"0.502");
}

TEST_F(ScriptWindows, ATagIsOneValuePerWindowWhateverObjectReadsIt) {
    HWND window = MakeWindow(L"w", false);
    EXPECT_EQ(Eval(L"w.tag"), L"undefined");
    RunOk(L"w.tag = { note: 'kept' };");
    // Another Window object of the same window, as a listener would get.
    JsValueRef other = CreateWindowObject(window);
    gJsrt.JsSetProperty(gScriptRuntime.global, pv::PropertyId(L"other"), other, true);
    RunOk(L"var junk = []; for (var i = 0; i < 5000; i++) junk.push({ i: i }); junk = null;");
    gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    // No script variable holds the tag, yet it must survive the collection and be the identical
    // object through both Window objects.
    EXPECT_EQ(Eval(L"other !== w && other.tag === w.tag && other.tag.note"), L"kept");
    RunOk(L"other.tag = 5;");
    EXPECT_EQ(Eval(L"w.tag"), L"5");
}

int gTagsReleased = 0;

// Takes the place of gdi.Rect and gives an object whose release is counted, so the test can see
// when a tag is let go.
JsValueRef CHAKRA_CALLBACK MakeCountedTag(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return WrapNativeHandle(NativeKind::Rect, nullptr, [](void*) { ++gTagsReleased; });
}

TEST_F(ScriptWindows, ATagLivesUntilReplacedOrItsWindowIsDestroyed) {
    HWND window = MakeWindow(L"w", false);
    auto& rectSlot = gScriptHostHooks.natives[static_cast<size_t>(HookedNative::Rect)];
    // The installed function must go back into the slot at the end, or later tests would get
    // counted objects instead of Rects.
    const JsNativeFunction installed = std::exchange(rectSlot, MakeCountedTag);
    const auto collect = [] {
        RunOk(L"var junk = []; for (var i = 0; i < 5000; i++) junk.push({ i: i }); junk = null;");
        gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    };
    gTagsReleased = 0;
    RunOk(L"w.tag = gdi.Rect(); w.tag = gdi.Rect();");
    collect();
    EXPECT_EQ(gTagsReleased, 1);  // the replaced one
    DestroyWindow(window);
    // The handle is dead already, so TearDown must not destroy it again.
    made_.clear();
    collect();
    // The script variable w still exists, so the tag goes with the window and not with its script
    // object.
    EXPECT_EQ(gTagsReleased, 2);
    rectSlot = installed;
}

TEST_F(ScriptWindows, DragMoveGivesTheFrameOfABorderlessWindow) {
    HWND window = MakeWindow(L"w");
    // 132 is WM_NCHITTEST, so what dragMove returns becomes the answer to where the point lies;
    // 0xA1 is WM_NCLBUTTONDOWN.
    RunOk(L"w.setBorderless();"
          L"var frame = pavolet.addEventListener(132, function (win, m, wp, lp) { return win.dragMove(m, wp, lp); });"
          L"var captionPresses = [];"
          // Swallowed, so that no system move loop starts without a pressed button.
          L"var press = pavolet.addEventListener(0xA1, function (win, m, wp) { captionPresses.push(wp); return 0; });");
    RECT client{};
    GetClientRect(window, &client);
    const int r = client.right, b = client.bottom;
    struct Case {
        int x, y;
        LRESULT code;
    };
    // Points 2 pixels from an edge belong to the resize border and points 5 pixels in do not; a
    // corner needs both coordinates near their edges.
    const Case cases[] = {
        {2, 2, HTTOPLEFT},         {r - 2, 2, HTTOPRIGHT},    {2, b - 2, HTBOTTOMLEFT}, {r - 2, b - 2, HTBOTTOMRIGHT},
        {2, b / 2, HTLEFT},        {r - 2, b / 2, HTRIGHT},   {r / 2, 2, HTTOP},        {r / 2, b - 2, HTBOTTOM},
        {5, 5, HTCLIENT},          {r - 5, b - 5, HTCLIENT},  {r / 2, b / 2, HTCLIENT},
    };
    for (const Case& c : cases) {
        POINT pt{c.x, c.y};
        ClientToScreen(window, &pt);
        EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.code) << c.x << "," << c.y;
    }

    scripttest::DebugOutputCapture output;
    // 513 is WM_LBUTTONDOWN. A press at y 100 is declined with -1, while one at y 39 returns 0 and
    // reaches the window as a caption press, which is how a window without a frame is dragged by
    // its upper part.
    EXPECT_EQ(Eval(L"w.dragMove(513, 1, " + std::to_wstring(MAKELPARAM(30, 100)) + L")"), L"-1");
    EXPECT_EQ(Eval(L"captionPresses.length"), L"0");
    EXPECT_EQ(Eval(L"w.dragMove(513, 1, " + std::to_wstring(MAKELPARAM(30, 39)) + L")"), L"0");
    EXPECT_EQ(Eval(L"captionPresses.join()"), std::to_wstring(HTCAPTION));
    EXPECT_EQ(output.Text(), L"x=30;y=100\nx=30;y=39\n");
    EXPECT_EQ(Eval(L"[w.dragMove(512, 0, 0), w.dragMove()].join()"), L"-1,-1");
}

TEST_F(ScriptWindows, HitTestFollowsTheRealCursor) {
    HWND window = MakeWindow(L"w");
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The cursor lies at client point (15, 15). The area that starts at x 16 therefore misses it.
    // Of the two small Rects below, the first ends at 10 + 6 = 16 and holds the point, while the
    // second ends at 10 + 5 = 15 and does not, since the far edge lies outside.
    pvtest::SetCursorAndSettle(origin.x + 15, origin.y + 15);
    EXPECT_EQ(Eval(L"[w.hitTest(w.getClientRect()), w.ht(10, 10, 20, 20), w.gpi(16, 0, 20, 20)].join()"), L"1,1,0");
    // A Rect's right and bottom are read as width and height.
    EXPECT_EQ(Eval(L"[w.areaHitTest(new gdi.Rect(10, 10, 6, 6)), w.getPtInfo(new gdi.Rect(10, 10, 5, 5))].join()"), L"1,0");
    pvtest::SetCursorAndSettle(origin.x - 20, origin.y + 15);
    EXPECT_EQ(Eval(L"w.getPointInfo(w.getClientRect())"), L"0");
    EXPECT_EQ(Eval(L"w.hitTest()"), L"undefined");
}

TEST_F(ScriptWindows, MembersRefuseAForeignThis) {
    MakeWindow(L"w", false);
    // Each call gives a member the wrong kind of this: a plain object, a Rect, pavolet or a
    // Window. The getters are taken from their descriptors because an ordinary property read
    // cannot pass another this.
    const wchar_t* calls[] = {
        L"w.show.call({}, 5)",
        L"w.createGraphics.call(new gdi.Rect(0, 0, 1, 1))",
        L"Object.getOwnPropertyDescriptor(w, 'style').get.call(pavolet)",
        L"Object.getOwnPropertyDescriptor(new gdi.Rect(0, 0, 1, 1), 'left').get.call(w)",
    };
    for (const wchar_t* call : calls)
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { ") + call + L"; } catch (e) { return e.name; } })()"),
                  L"TypeError")
            << testing::PrintToString(call);
}

TEST_F(ScriptWindows, RefreshRepaintsTheMainWindowWhateverWindowItIsCalledOn) {
    HWND main = scripttest::MainWindow();
    MakeWindow(L"w", false);
    // The update region is emptied first, so that what is found afterwards comes from w.uw().
    ValidateRect(main, nullptr);
    ASSERT_FALSE(GetUpdateRect(main, nullptr, FALSE));
    EXPECT_EQ(Eval(L"w.uw()"), L"true");
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE));
    // pavolet.gwin is a full Window object of the main window.
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(Eval(L"pavolet.gwin.getClientRect().right"), std::to_wstring(client.right));
}

}  // namespace
