// Exports, runtimes, contexts, threads and the memory limit, through the
// DLL's exports.
#include <thread>

#include "engine/engine_fixture.h"

namespace {

// A plain TEST without the fixture: it needs only the loaded DLL, so it can still name the missing
// exports when the fixture's own SetUp would fail.
TEST(EngineExports, AllEntryPointsResolveByPlainName) {
    const JsrtApi& js = Jsrt();
    ASSERT_NE(js.module, nullptr);
    int resolved = 0;
// Expands to one check and one count for each name in the list. EXPECT lets the run go on, so
// every missing export is named, and the comparison adds 1 or 0 to resolved.
#define PV_JSRT_COUNT(name) \
    EXPECT_NE(js.name, nullptr) << #name; \
    resolved += js.name != nullptr;
    PV_JSRT_ENTRY_POINTS(PV_JSRT_COUNT)
#undef PV_JSRT_COUNT
    EXPECT_EQ(resolved, 47);
    // The library needs no MinGW runtime DLL beside it: it loaded from a
    // folder that has none, so only system DLLs were found.
    EXPECT_EQ(GetModuleHandleW(L"libstdc++-6.dll"), nullptr);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RuntimeTest : public EngineTest {};

TEST_F(RuntimeTest, CreateRuntimeChecksItsArguments) {
    // Starts as a non-null dummy, so the null check shows that a refused call clears the result.
    JsRuntimeHandle other = reinterpret_cast<JsRuntimeHandle>(1);
    EXPECT_EQ(js.JsCreateRuntime(kProgramAttributes, nullptr, nullptr), JsErrorNullArgument);
    EXPECT_EQ(js.JsCreateRuntime(static_cast<JsRuntimeAttributes>(0x10000), nullptr, &other), JsErrorInvalidArgument);
    EXPECT_EQ(other, nullptr);
    // Not provided, so refused rather than silently ignored.
    EXPECT_EQ(js.JsCreateRuntime(JsRuntimeAttributeDisableEval, nullptr, &other), JsErrorNotImplemented);
    // A second runtime can exist beside the fixture's on the same thread. It never gets a context,
    // so it can be disposed of right away.
    ASSERT_TRUE(Ok(js.JsCreateRuntime(JsRuntimeAttributeNone, nullptr, &other)));
    EXPECT_NE(other, runtime);
    EXPECT_TRUE(Ok(js.JsDisposeRuntime(other)));
    // A handle that has been disposed of is refused like one that was never valid.
    EXPECT_EQ(js.JsDisposeRuntime(other), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsDisposeRuntime(nullptr), JsErrorInvalidArgument);
}

TEST_F(RuntimeTest, CurrentContextIsSetReadAndCleared) {
    JsContextRef current = nullptr;
    ASSERT_TRUE(Ok(js.JsGetCurrentContext(&current)));
    EXPECT_EQ(current, context);
    EXPECT_EQ(js.JsGetCurrentContext(nullptr), JsErrorNullArgument);
    EXPECT_EQ(js.JsSetCurrentContext(reinterpret_cast<JsContextRef>(0x5678)), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsSetCurrentContext(Run(L"({})")), JsErrorInvalidArgument);  // a value is no context

    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    ASSERT_TRUE(Ok(js.JsGetCurrentContext(&current)));
    EXPECT_EQ(current, nullptr);
    JsValueRef value = nullptr;
    // With no context current, making a value fails with its own error code.
    EXPECT_EQ(js.JsCreateObject(&value), JsErrorNoCurrentContext);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
}

TEST_F(RuntimeTest, ContextsHaveTheirOwnGlobals) {
    // Changes both a global and a built-in prototype, so the second context must have its own copy
    // of each.
    Run(L"var onlyHere = 1; Array.prototype.extra = 'patched';");
    JsContextRef second = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateContext(runtime, &second)));
    EXPECT_NE(second, context);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(second)));
    // typeof gives 'undefined' for an undeclared name instead of throwing, so one script can test
    // all three.
    EXPECT_EQ(Text(Run(L"typeof onlyHere + ' ' + typeof [].extra + ' ' + typeof Duktape")),
              L"undefined undefined undefined");
    JsValueRef global = nullptr;
    ASSERT_TRUE(Ok(js.JsGetGlobalObject(&global)));
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
    JsValueRef first = nullptr;
    ASSERT_TRUE(Ok(js.JsGetGlobalObject(&first)));
    EXPECT_NE(global, first);

    JsContextRef none = reinterpret_cast<JsContextRef>(1);
    EXPECT_EQ(js.JsCreateContext(nullptr, &none), JsErrorInvalidArgument);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(js.JsCreateContext(runtime, nullptr), JsErrorNullArgument);
}

TEST_F(RuntimeTest, DisposeWaitsUntilNoContextIsCurrent) {
    // SetUp left the fixture's context current, which counts as use.
    EXPECT_EQ(js.JsDisposeRuntime(runtime), JsErrorRuntimeInUse);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    ASSERT_TRUE(Ok(js.JsDisposeRuntime(runtime)));
    EXPECT_EQ(js.JsSetCurrentContext(context), JsErrorInvalidArgument);  // gone with its runtime
    // Keeps TearDown from disposing of the runtime a second time.
    runtime = nullptr;
}

TEST_F(RuntimeTest, RuntimeIsUsedFromOneThreadAtATime) {
    // Each code starts as the opposite of what is expected, so a call that never ran can't pass
    // its check.
    JsErrorCode setCurrent = JsNoError, create = JsNoError, collect = JsNoError, limit = JsErrorFatal;
    bool finished = false;
    // The context is still current on the test's thread here. The lambda only records codes; they
    // are checked after the join.
    std::thread other([&] {
        setCurrent = js.JsSetCurrentContext(context);
        JsContextRef made = nullptr;
        create = js.JsCreateContext(runtime, &made);
        collect = js.JsCollectGarbage(runtime);
        limit = js.JsSetRuntimeMemoryLimit(runtime, 60000000);
    });
    // The join also makes the thread's writes visible here, so the captured variables need no
    // lock.
    other.join();
    EXPECT_EQ(setCurrent, JsErrorWrongThread);
    EXPECT_EQ(create, JsErrorWrongThread);
    EXPECT_EQ(collect, JsErrorWrongThread);
    EXPECT_EQ(limit, JsNoError);  // settable from any thread

    // Once released here, another thread may take it.
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    std::wstring text;
    std::thread taker([&] {
        setCurrent = js.JsSetCurrentContext(context);
        JsValueRef result = nullptr;
        // The result is turned into text on this thread, while it still holds the context;
        // afterwards only the copied string is used.
        if (js.JsRunScript(L"'from ' + 'there'", 0, L"", &result) == JsNoError) text = Text(result);
        // Must happen before the thread ends, or the test's thread couldn't take the context back
        // below.
        js.JsSetCurrentContext(JS_INVALID_REFERENCE);
        finished = true;
    });
    taker.join();
    EXPECT_EQ(setCurrent, JsNoError);
    EXPECT_EQ(text, L"from there");
    EXPECT_TRUE(finished);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
}

TEST_F(RuntimeTest, MemoryLimitFailsAllocationsAndTheRuntimeSurvives) {
    ASSERT_TRUE(Ok(js.JsSetRuntimeMemoryLimit(runtime, 1)));  // below current use
    JsValueRef object = reinterpret_cast<JsValueRef>(1);
    EXPECT_EQ(js.JsCreateObject(&object), JsErrorOutOfMemory);
    EXPECT_EQ(object, nullptr);
    bool pending = true;
    // Running out of memory here is reported by the code alone, with no exception left to clear.
    EXPECT_TRUE(Ok(js.JsHasException(&pending)));
    EXPECT_FALSE(pending);
    // -1 becomes the largest size_t, which lifts the limit; the same call then succeeds, so the
    // failure did no lasting harm.
    ASSERT_TRUE(Ok(js.JsSetRuntimeMemoryLimit(runtime, static_cast<size_t>(-1))));
    EXPECT_TRUE(Ok(js.JsCreateObject(&object)));
    EXPECT_EQ(js.JsSetRuntimeMemoryLimit(nullptr, 1), JsErrorInvalidArgument);
}

TEST_F(RuntimeTest, ScriptOverTheLimitGetsAnOutOfMemoryError) {
    // Replaces the fixture's 50,000,000 bytes, so the loop reaches the limit sooner.
    ASSERT_TRUE(Ok(js.JsSetRuntimeMemoryLimit(runtime, 4000000)));
    // Joining 1000 empty slots gives 999 letters, and adding the current length makes each string
    // different, so equal strings can't share storage and memory use must grow.
    const wchar_t* grow = L"var hoard = []; for (;;) hoard.push(new Array(1000).join('x') + hoard.length);";
    // Uncaught, the call fails with out of memory and nothing is pending.
    EXPECT_EQ(TryRun(grow), JsErrorOutOfMemory);
    bool pending = true;
    EXPECT_TRUE(Ok(js.JsHasException(&pending)));
    EXPECT_FALSE(pending);
    // Inside script the error is catchable, and the memory comes back.
    EXPECT_EQ(Text(Run(std::wstring(L"hoard = null; try { ") + grow + L" } catch (e) { hoard = null; 'caught ' + e.message }")),
              L"caught alloc failed");
    // Five empty slots have four separators between them; the point is that ordinary allocation
    // works again.
    EXPECT_EQ(Text(Run(L"new Array(5).join('-')")), L"----");
}

TEST_F(RuntimeTest, CollectGarbageChecksItsRuntime) {
    // An explicit collection is allowed while a context is current, unlike a disposal.
    EXPECT_TRUE(Ok(js.JsCollectGarbage(runtime)));
    EXPECT_EQ(js.JsCollectGarbage(nullptr), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsCollectGarbage(reinterpret_cast<JsRuntimeHandle>(0x5678)), JsErrorInvalidArgument);
}

}  // namespace
