/*
 * Sets script timers, runs the main window's messages so that they tick, and checks their ids,
 * killing, and functions that throw or kill their own timer. The test thread dispatches messages
 * only inside Until, so each check of a counter follows such a wait. A test may leave its timers
 * running, as TearDown kills them by id.
 */
#include "script/script_timers.h"

#include <gtest/gtest.h>

#include <string>

#include "script/script_test_util.h"
#include "support/harness/harness.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

class ScriptTimers : public scripttest::ScriptTest {
protected:
    // The counter holds the last id given out, so the loop reaches the ids of this test; those
    // already killed just give false.
    void TearDown() override {
        RunOk(L"for (var i = 1002; i <= " + std::to_wstring(gScriptTimerCounter) + L"; i++) killTimer(i);");
        EXPECT_TRUE(gScriptTimers.empty());
    }
    // Runs the main window's messages until the script condition holds.
    static bool Until(const std::wstring& condition) {
        return pvtest::WaitFor([&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            // The condition is itself a script, run after the waiting messages are dispatched and
            // so between ticks, not during one.
            return Eval(condition) == L"true";
        });
    }
};

TEST_F(ScriptTimers, EachTimerTicksUntilItAloneIsKilled) {
    const int before = gScriptTimerCounter;
    RunOk(L"var ticks = { a: 0, b: 0 }, marker = 'the global';"
          L"var a = setTimer(function () { ticks.a++; ticks.self = this.marker; }, 10);"
          L"var b = setTimer(function () { ticks.b++; }, 10);");
    // Ids follow on from 1002 and never collide with the main window's own timers.
    EXPECT_GE(before, 1001);
    EXPECT_EQ(Eval(L"a"), std::to_wstring(before + 1));
    EXPECT_EQ(Eval(L"b"), std::to_wstring(before + 2));
    ASSERT_TRUE(Until(L"ticks.a >= 2 && ticks.b >= 2"));
    EXPECT_EQ(Eval(L"ticks.self"), L"the global");

    // Only ids that setTimer gave out: the main window's timers and strangers are refused.
    EXPECT_EQ(Eval(L"[killTimer(10), killTimer(14), killTimer(99999), killTimer(String(b)), killTimer()].join()"),
              L"false,false,false,false,false");
    EXPECT_EQ(Eval(L"[killTimer(a), killTimer(a)].join()"), L"true,false");
    RunOk(L"var stoppedAt = ticks.a, bAt = ticks.b;");
    // Both timers have the same period, so three more ticks of b leave time for a tick of a if it
    // were still set.
    ASSERT_TRUE(Until(L"ticks.b >= bAt + 3"));
    EXPECT_EQ(Eval(L"ticks.a === stoppedAt"), L"true");
    EXPECT_EQ(gScriptTimers.count(before + 1), 0u);
}

TEST_F(ScriptTimers, AThrowingTimerIsReportedAndTicksAgain) {
    scripttest::DebugOutputCapture output;
    RunOk(L"var failures = 0; var failing = setTimer(function () { failures++; throw new Error('tick ' + failures); }, 10);");
    ASSERT_TRUE(Until(L"failures >= 2"));
    EXPECT_NE(output.Text().find(L"tick 1"), std::wstring::npos);
    EXPECT_NE(output.Text().find(L"tick 2"), std::wstring::npos);
    // A timer that stops itself from inside its function.
    RunOk(L"var once = 0; var self = setTimer(function () { once++; killTimer(self); }, 10);");
    ASSERT_TRUE(Until(L"once === 1"));
    RunOk(L"var failuresAt = failures;");
    // Two more failing ticks give the self-killed timer time to fire again, so once must still be
    // 1.
    ASSERT_TRUE(Until(L"failures >= failuresAt + 2"));
    EXPECT_EQ(Eval(L"once"), L"1");
}

}  // namespace
