#include "script/script_listeners.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "script/script_test_util.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

constexpr UINT kMsgProbe = WM_APP + 77;

class ScriptListeners : public scripttest::ScriptTest {
protected:
    void TearDown() override {
        // Every test starts without listeners.
        for (auto it = gScriptListeners.begin(); it != gScriptListeners.end();) {
            gJsrt.JsRelease(it->first, nullptr);
            it = gScriptListeners.erase(it);
        }
    }

    // What WM_GETMINMAXINFO leaves in the structure: the window procedure's 900 x 720,
    // or the marker when a listener swallowed the message.
    LONG MinTrackWidth() {
        MINMAXINFO info{};
        info.ptMinTrackSize = {1, 1};
        SendMessageW(scripttest::MainWindow(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.ptMinTrackSize.x;
    }
};

TEST_F(ScriptListeners, SeeMainWindowMessagesWithTheirValues) {
    HWND main = scripttest::MainWindow();
    RunOk(L"var seen = [];"
          L"var probe = function (w, m, wp, lp) { seen.push([w.handle(), m, wp, lp].join()); return 7; };"
          L"var added = pavolet.addEventListener(" + std::to_wstring(kMsgProbe) + L", probe);");
    EXPECT_EQ(Eval(L"added === probe"), L"true");

    // Sent and posted messages alike; the numbers arrive as signed 32-bit ints.
    EXPECT_EQ(SendMessageW(main, kMsgProbe, 5, -3), 7);
    PostMessageW(main, kMsgProbe, static_cast<WPARAM>(0xFFFFFFFFu), 0x7FFFFFFF);
    MSG msg;
    while (PeekMessageW(&msg, main, kMsgProbe, kMsgProbe, PM_REMOVE)) DispatchMessageW(&msg);

    const std::wstring handle = std::to_wstring(static_cast<int>(reinterpret_cast<std::intptr_t>(main)));
    const std::wstring message = std::to_wstring(kMsgProbe);
    EXPECT_EQ(Eval(L"seen.join(';')"),
              handle + L"," + message + L",5,-3;" + handle + L"," + message + L",-1,2147483647");
    // The window argument is the same window as pavolet.gwin.
    EXPECT_EQ(Eval(L"pavolet.gwin.handle()"), handle);
}

TEST_F(ScriptListeners, MarkMessagesHandledUnlessTheyGiveNextHook) {
    RunOk(L"var answer; var sizer = pavolet.addEventListener(0x24, function () { return answer; });");
    struct Case {
        const wchar_t* answer;
        LONG width;
    };
    const Case cases[] = {
        {L"0", 1},                    // handled: the window procedure never sees it
        {L"-1", 1},                   //
        {L"pavolet.NEXTHOOK", 900},   // goes on to the window procedure
        {L"undefined", 900},          // not a number: not handled
        {L"'0'", 900},
    };
    for (const Case& c : cases) {
        RunOk(std::wstring(L"answer = ") + c.answer + L";");
        EXPECT_EQ(MinTrackWidth(), c.width) << testing::PrintToString(c.answer);
    }
    RunOk(L"answer = 0; pavolet.removeEventListener(sizer);");
    EXPECT_EQ(MinTrackWidth(), 900);
}

TEST_F(ScriptListeners, NextHookLetsTheNextListenerRun) {
    const std::wstring m = std::to_wstring(kMsgProbe);
    // Map order is the order of the references, so each listener decides by how many ran before it.
    RunOk(L"var calls = 0; function next() { calls++; return calls == 1 ? pavolet.NEXTHOOK : 11; }"
          L"pavolet.addEventListener(" + m + L", function () { return next(); });"
          L"pavolet.addEventListener(" + m + L", function () { return next(); });"
          L"pavolet.addEventListener(" + m + L", function () { return next(); });");
    EXPECT_EQ(SendMessageW(scripttest::MainWindow(), kMsgProbe, 0, 0), 11);
    EXPECT_EQ(Eval(L"calls"), L"2");
}

TEST_F(ScriptListeners, OneFunctionIsOneListener) {
    const size_t before = gScriptListeners.size();
    EXPECT_EQ(Eval(L"pavolet.addEventListener(0, function () { return 1; })"), L"undefined");
    EXPECT_EQ(Eval(L"pavolet.addEventListener(5)"), L"undefined");
    EXPECT_EQ(gScriptListeners.size(), before);

    // A second add with the same function moves it to the new message.
    RunOk(L"var moved = 0; function mover() { moved++; return 3; }"
          L"pavolet.addEventListener(" + std::to_wstring(kMsgProbe) + L", mover);"
          L"pavolet.addEventListener(" + std::to_wstring(kMsgProbe + 1) + L", mover);");
    EXPECT_EQ(gScriptListeners.size(), before + 1);
    EXPECT_EQ(SendMessageW(scripttest::MainWindow(), kMsgProbe, 0, 0), 0);
    EXPECT_EQ(SendMessageW(scripttest::MainWindow(), kMsgProbe + 1, 0, 0), 3);
    EXPECT_EQ(Eval(L"moved"), L"1");
    RunOk(L"pavolet.removeEventListener(mover); pavolet.removeEventListener(mover); pavolet.removeEventListener();");
    EXPECT_EQ(gScriptListeners.size(), before);
}

TEST_F(ScriptListeners, RemovingListenersWhileMessagesAreDispatched) {
    HWND main = scripttest::MainWindow();
    const std::wstring m = std::to_wstring(kMsgProbe);
    // Each removes itself: all three still run once, then none.
    RunOk(L"var ran = [];"
          L"function selfRemoving(name) { var f = function () { ran.push(name); pavolet.removeEventListener(f);"
          L"  return pavolet.NEXTHOOK; }; pavolet.addEventListener(" + m + L", f); }"
          L"selfRemoving('a'); selfRemoving('b'); selfRemoving('c');");
    SendMessageW(main, kMsgProbe, 0, 0);
    EXPECT_EQ(Eval(L"ran.sort().join()"), L"a,b,c");
    SendMessageW(main, kMsgProbe, 0, 0);
    EXPECT_EQ(Eval(L"ran.length"), L"3");

    // The first to run removes every listener: the others are not called any more.
    RunOk(L"var all = [], count = 0;"
          L"for (var i = 0; i < 4; i++) all.push(pavolet.addEventListener(" + m + L", function () {"
          L"  count++; for (var j = 0; j < all.length; j++) pavolet.removeEventListener(all[j]);"
          L"  return pavolet.NEXTHOOK; }));");
    SendMessageW(main, kMsgProbe, 0, 0);
    EXPECT_EQ(Eval(L"count"), L"1");
    EXPECT_TRUE(gScriptListeners.empty());

    // One added while dispatching waits for the next message.
    RunOk(L"var late = 0; var adder = function () { pavolet.addEventListener(" + m + L", function () {"
          L"  late++; return 0; }); pavolet.removeEventListener(adder); return pavolet.NEXTHOOK; };"
          L"pavolet.addEventListener(" + m + L", adder);");
    SendMessageW(main, kMsgProbe, 0, 0);
    SendMessageW(main, kMsgProbe, 0, 0);
    EXPECT_EQ(Eval(L"late"), L"1");
}

TEST_F(ScriptListeners, AThrowingListenerIsReportedAndScriptingGoesOn) {
    scripttest::DebugOutputCapture output;
    RunOk(L"var thrower = pavolet.addEventListener(0x24, function () { throw new Error('listener broke'); });");
    EXPECT_EQ(MinTrackWidth(), 900);  // not handled: the window procedure answers
    EXPECT_NE(output.Text().find(L"listener broke"), std::wstring::npos) << testing::PrintToString(output.Text());
    bool pending = true;
    gJsrt.JsHasException(&pending);
    EXPECT_FALSE(pending);
    // Scripts and other listeners keep working.
    RunOk(L"pavolet.removeEventListener(thrower);"
          L"pavolet.addEventListener(" + std::to_wstring(kMsgProbe) + L", function () { return 42; });");
    EXPECT_EQ(SendMessageW(scripttest::MainWindow(), kMsgProbe, 0, 0), 42);
}

TEST_F(ScriptListeners, StoredFunctionsOutliveCollections) {
    RunOk(L"pavolet.addEventListener(" + std::to_wstring(kMsgProbe) + L", function () { return 1234; });");
    RunOk(L"var garbage = []; for (var i = 0; i < 10000; i++) garbage.push({ i: i }); garbage = null;");
    gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    EXPECT_EQ(SendMessageW(scripttest::MainWindow(), kMsgProbe, 0, 0), 1234);
}

}  // namespace
