// Running scripts, native functions, calls and the exception state, through
// the DLL's exports.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/engine_fixture.h"

namespace {

// What the last call of a recording native saw.
struct NativeCall {
    JsValueRef callee = nullptr;
    bool construct = false;
    // Index 0 holds `this`, so a call with n script arguments leaves n + 1 entries: record(1,
    // 'two') leaves 3.
    std::vector<JsValueRef> arguments;
    // Record is registered with the address of its own NativeCall, so after a call this field
    // points back at the struct that holds it.
    void* state = nullptr;
    // Counts up over the struct's whole life, while each call overwrites the other fields.
    int calls = 0;
};

// The state must point to a NativeCall that outlives every call of the function, because it is
// cast and written to without a check.
JsValueRef CHAKRA_CALLBACK Record(JsValueRef callee, bool construct, JsValueRef* arguments,
                                  unsigned short count, void* state) {
    auto* call = static_cast<NativeCall*>(state);
    call->callee = callee;
    call->construct = construct;
    // The handles are copied so that a test can look at them after the native has returned.
    call->arguments.assign(arguments, arguments + count);
    call->state = state;
    ++call->calls;
    // `count` includes `this`, so the first script argument sits at index 1 and exists only from
    // count 2 on. record(5) has count 2 and gives back 5; record() has count 1 and gives back
    // null, which script sees as undefined.
    return count > 1 ? arguments[1] : nullptr;
}

// Throws its first argument as an Error, the way the host's natives do, and
// returns garbage, which the engine must ignore.
JsValueRef CHAKRA_CALLBACK ThrowError(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const JsrtApi& js = Jsrt();
    JsValueRef error = JS_INVALID_REFERENCE;
    // Without a script argument, index 0, which is `this`, serves as the message, so the read
    // stays inside the array.
    js.JsCreateError(arguments[count > 1 ? 1 : 0], &error);
    js.JsSetException(error);
    // Starts as a number that is no handle. Whatever the refused call below leaves in it is
    // returned, and it must not matter because an exception is already pending.
    JsValueRef undefined = reinterpret_cast<JsValueRef>(0x1234);
    js.JsGetUndefinedValue(&undefined);  // fails in exception state and leaves it
    return undefined;
}

// The exception leaves the native through the engine's calling code, which has to turn it into a
// script error whose message is the what() text.
JsValueRef CHAKRA_CALLBACK ThrowCpp(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    throw std::runtime_error("native broke");
}

// Calls its first argument with `this` = undefined and returns the result.
JsValueRef CHAKRA_CALLBACK CallBack(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const JsrtApi& js = Jsrt();
    JsValueRef args[1] = {nullptr};
    js.JsGetUndefinedValue(&args[0]);
    // The status of the call is not looked at: if the inner function throws, the exception stays
    // pending and carries the failure to the outer script once this native returns.
    JsValueRef result = nullptr;
    js.JsCallFunction(arguments[count > 1 ? 1 : 0], args, 1, &result);
    return result;
}

// The state is the runtime handle itself, not a pointer to one. The call comes from inside a
// script of that same runtime, so execution is disabled while it is on the stack.
JsValueRef CHAKRA_CALLBACK DisableOwnRuntime(JsValueRef, bool, JsValueRef*, unsigned short, void* state) {
    Jsrt().JsDisableRuntimeExecution(static_cast<JsRuntimeHandle>(state));
    return nullptr;
}

class ScriptTest : public EngineTest {};

TEST_F(ScriptTest, RunScriptGivesTheCompletionValueAndKeepsGlobals) {
    EXPECT_EQ(Text(Run(L"1 + 2")), L"3");
    // Declarations have no completion value, so this run yields undefined although it defines two
    // globals for the runs after it.
    EXPECT_EQ(Text(Run(L"var kept = 5; function twice(n) { return n * 2; }")), L"undefined");
    EXPECT_EQ(Text(Run(L"twice(kept)")), L"10");
    EXPECT_EQ(Text(Global(L"kept")), L"5");
    EXPECT_TRUE(Ok(TryRun(L"kept = 6", nullptr)));  // the result is optional
    EXPECT_EQ(Text(Run(L"kept")), L"6");
    // Any cookie and source name are accepted.
    JsValueRef result = nullptr;
    EXPECT_TRUE(Ok(js.JsRunScript(L"'x'", 0, L"file.js", &result)));
    EXPECT_EQ(Text(result), L"x");
}

TEST_F(ScriptTest, RunScriptArgumentAndContextErrors) {
    // The non-null start value shows that the failing call itself writes null to its output.
    JsValueRef result = reinterpret_cast<JsValueRef>(1);
    EXPECT_EQ(js.JsRunScript(nullptr, 0, L"", &result), JsErrorNullArgument);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(js.JsRunScript(L"1", 0, nullptr, &result), JsErrorNullArgument);
    // Leaves the thread without a current context; the last line of the test puts the fixture's
    // context back.
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    EXPECT_EQ(TryRun(L"1", &result), JsErrorNoCurrentContext);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
}

TEST_F(ScriptTest, SyntaxErrorRunsNothingAndLeavesTheSyntaxErrorPending) {
    // The assignment to `ran` stands before the faulty statement, so it would take effect if the
    // source were run up to the error.
    EXPECT_EQ(TryRun(L"ran = true; var x = ;"), JsErrorScriptCompile);
    bool pending = false;
    EXPECT_TRUE(Ok(js.JsHasException(&pending)));
    EXPECT_TRUE(pending);
    JsValueRef exception = nullptr;
    // Taking the exception is also what lets the Run at the end work, because scripts are refused
    // while one is pending.
    ASSERT_TRUE(Ok(js.JsGetAndClearException(&exception)));
    JsValueType type = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(exception, &type)));
    EXPECT_EQ(type, JsError);
    // rfind with position 0 can match only at index 0, so this asks whether the text starts with
    // the name and leaves the engine's wording open.
    EXPECT_EQ(Text(exception).rfind(L"SyntaxError", 0), 0u) << testing::PrintToString(Text(exception));
    // typeof on an undeclared name gives 'undefined' instead of throwing, so this tells that `ran`
    // was never created.
    EXPECT_EQ(Text(Run(L"typeof ran")), L"undefined");
}

TEST_F(ScriptTest, UncaughtThrowLeavesTheExceptionStateUntilCleared) {
    EXPECT_EQ(TryRun(L"function fail() { throw new Error('boom'); }\nfail();"), JsErrorScriptException);
    // Every context call but the two exception queries is refused meanwhile.
    JsValueRef value = nullptr;
    EXPECT_EQ(js.JsGetUndefinedValue(&value), JsErrorInExceptionState);
    EXPECT_EQ(TryRun(L"1"), JsErrorInExceptionState);
    EXPECT_EQ(js.JsSetException(value), JsErrorInExceptionState);

    JsValueRef exception = nullptr;
    ASSERT_TRUE(Ok(js.JsGetAndClearException(&exception)));
    bool pending = true;
    EXPECT_TRUE(Ok(js.JsHasException(&pending)));
    EXPECT_FALSE(pending);
    // With nothing pending the call fails rather than succeeding with a null exception, so callers
    // must check the status.
    EXPECT_EQ(js.JsGetAndClearException(&value), JsErrorInvalidArgument);
    EXPECT_EQ(value, nullptr);

    // The host shows the stack: the message line first, then frames.
    std::wstring stack = Text(Get(exception, L"stack"));
    EXPECT_EQ(stack.rfind(L"Error: boom\n", 0), 0u) << testing::PrintToString(stack);
    // Only the function's name is looked for, so the layout of the frame lines may change.
    EXPECT_NE(stack.find(L"fail"), std::wstring::npos);
}

TEST_F(ScriptTest, ThrownPrimitiveHasNoStack) {
    EXPECT_EQ(TryRun(L"throw 'plain text'"), JsErrorScriptException);
    JsValueRef exception = nullptr;
    ASSERT_TRUE(Ok(js.JsGetAndClearException(&exception)));
    // The thrown string is handed over as it is, not wrapped in an Error, so a host has to check
    // the type before it asks for a stack.
    EXPECT_EQ(Text(exception), L"plain text");
    JsValueType type = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(exception, &type)));
    EXPECT_EQ(type, JsString);
}

TEST_F(ScriptTest, SetExceptionOutsideScriptStaysPending) {
    JsValueRef error = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateTypeError(String(L"bad"), &error)));
    // Creating the error raises nothing; this call makes it pending, and with no script running
    // there is no catch to take it.
    ASSERT_TRUE(Ok(js.JsSetException(error)));
    EXPECT_EQ(js.JsSetException(error), JsErrorInExceptionState);
    // The exception state is checked before the argument: null gives this error while an exception
    // is pending and JsErrorInvalidArgument at the end, once it has been taken.
    EXPECT_EQ(js.JsSetException(nullptr), JsErrorInExceptionState);
    JsValueRef taken = nullptr;
    ASSERT_TRUE(Ok(js.JsGetAndClearException(&taken)));
    EXPECT_EQ(taken, error);
    EXPECT_EQ(js.JsSetException(nullptr), JsErrorInvalidArgument);
}

TEST_F(ScriptTest, NativeFunctionGetsThisArgumentsCalleeAndState) {
    NativeCall call;
    JsValueRef native = DefineNative(L"record", Record, &call);

    EXPECT_EQ(Text(Run(L"record(1, 'two')")), L"1");  // returns its first argument
    ASSERT_EQ(call.arguments.size(), 3u);
    EXPECT_EQ(call.callee, native);
    EXPECT_FALSE(call.construct);
    // A plain call passes undefined as `this`, not the global object.
    EXPECT_EQ(call.arguments[0], Undefined());
    EXPECT_EQ(Text(call.arguments[1]), L"1");
    EXPECT_EQ(Text(call.arguments[2]), L"two");
    EXPECT_EQ(call.state, &call);

    Run(L"record()");
    EXPECT_EQ(call.arguments.size(), 1u);  // missing arguments are not padded

    Run(L"var holder = { record: record }; holder.record(3);");
    ASSERT_EQ(call.arguments.size(), 2u);
    // Called as a method, the native gets the object before the dot as `this`, and the same object
    // compares equal as a handle.
    EXPECT_EQ(call.arguments[0], Global(L"holder"));

    // new: a fresh `this`, and a returned object is the result.
    EXPECT_EQ(Text(Run(L"var made = new record({ tag: 'mine' }); made.tag")), L"mine");
    EXPECT_TRUE(call.construct);
    JsValueType type = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(call.arguments[0], &type)));
    EXPECT_EQ(type, JsObject);
    // Record returns the number 5 here. A primitive returned from a `new` call is dropped in
    // favour of the fresh object; otherwise typeof would say 'number'.
    EXPECT_EQ(Text(Run(L"typeof new record(5)")), L"object");

    // A null result is undefined.
    EXPECT_EQ(Text(Run(L"typeof record()")), L"undefined");
    // One call for each run: record(1, 'two'), record(), holder.record(3), the two with `new`, and
    // typeof record().
    EXPECT_EQ(call.calls, 6);
}

TEST_F(ScriptTest, CreateFunctionErrors) {
    JsValueRef function = reinterpret_cast<JsValueRef>(1);
    EXPECT_EQ(js.JsCreateFunction(nullptr, nullptr, &function), JsErrorNullArgument);
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(js.JsCreateFunction(Record, nullptr, nullptr), JsErrorNullArgument);
    // A null state is accepted at creation. Record would write through it, so this function is
    // only inspected and never called.
    ASSERT_TRUE(Ok(js.JsCreateFunction(Record, nullptr, &function)));
    JsValueType kind = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(function, &kind)));
    EXPECT_EQ(kind, JsFunction);
}

TEST_F(ScriptTest, NativeExceptionIsCatchableAndItsReturnValueIgnored) {
    DefineNative(L"fail", ThrowError);
    // The value of the whole try statement is that of the block that finished, so the text tells
    // whether the catch ran.
    EXPECT_EQ(Text(Run(L"try { fail('Graphics constructor needs 1 parameter!'); 'no throw' }"
                       L" catch (e) { (e instanceof Error) + ' ' + e.message }")),
              L"true Graphics constructor needs 1 parameter!");
    EXPECT_EQ(TryRun(L"fail('uncaught')"), JsErrorScriptException);
    EXPECT_EQ(TakeException(), L"Error: uncaught");
}

TEST_F(ScriptTest, CppExceptionFromNativeBecomesScriptError) {
    DefineNative(L"broken", ThrowCpp);
    EXPECT_EQ(Text(Run(L"try { broken(); 'no throw' } catch (e) { e.message }")), L"native broke");
}

TEST_F(ScriptTest, CallFunctionPassesThisAndArguments) {
    // Strict mode matters: in sloppy code an undefined `this` is replaced by the global object and
    // the first part would be false. With 2 and 3 the joined result is "true,5".
    JsValueRef function = Run(L"(function (a, b) { 'use strict'; return [this === undefined, a + b].join(); })");
    JsValueRef args[3] = {Undefined(), Number(2), Number(3)};
    JsValueRef result = nullptr;
    ASSERT_TRUE(Ok(js.JsCallFunction(function, args, 3, &result)));
    EXPECT_EQ(Text(result), L"true,5");
    // A count of 1 passes `this` alone; a and b are then undefined, which the function tolerates.
    EXPECT_TRUE(Ok(js.JsCallFunction(function, args, 1, nullptr)));  // result optional

    // The script yields the bare function, so `this` has to come from args[0]. With counter passed
    // there, n goes from 4 to 5.
    JsValueRef method = Run(L"var counter = { n: 4, next: function () { return ++this.n; } }; counter.next");
    JsValueRef self[1] = {Global(L"counter")};
    ASSERT_TRUE(Ok(js.JsCallFunction(method, self, 1, &result)));
    EXPECT_EQ(Text(result), L"5");

    // A native called this way gets the same values.
    NativeCall call;
    JsValueRef native = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateFunction(Record, &call, &native)));
    JsValueRef mixed[3] = {self[0], Number(2.5), method};
    ASSERT_TRUE(Ok(js.JsCallFunction(native, mixed, 3, &result)));
    ASSERT_EQ(call.arguments.size(), 3u);
    EXPECT_EQ(call.arguments[0], self[0]);
    EXPECT_EQ(Text(call.arguments[1]), L"2.5");
    EXPECT_EQ(call.arguments[2], method);
}

TEST_F(ScriptTest, CallFunctionErrors) {
    // The body throws as soon as it runs, so the JsErrorInvalidArgument results below also show
    // that those calls were refused before reaching it.
    JsValueRef function = Run(L"(function () { throw new TypeError('inside'); })");
    JsValueRef args[1] = {Undefined()};
    JsValueRef result = reinterpret_cast<JsValueRef>(1);
    // Zero is too few because the count must cover at least `this`.
    EXPECT_EQ(js.JsCallFunction(function, args, 0, &result), JsErrorInvalidArgument);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(js.JsCallFunction(function, nullptr, 1, &result), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsCallFunction(Run(L"({})"), args, 1, &result), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsCallFunction(Number(1), args, 1, &result), JsErrorInvalidArgument);
    // The function is valid here and only an entry of the array is not, so the entries have to be
    // checked as well.
    JsValueRef bogus[1] = {reinterpret_cast<JsValueRef>(0x5678)};
    EXPECT_EQ(js.JsCallFunction(function, bogus, 1, &result), JsErrorInvalidArgument);

    EXPECT_EQ(js.JsCallFunction(function, args, 1, &result), JsErrorScriptException);
    EXPECT_EQ(TakeException(), L"TypeError: inside");
}

TEST_F(ScriptTest, NativesMayCallBackIntoScript) {
    DefineNative(L"callBack", CallBack);
    // inner runs with depth 0, 1 and 2, raising it each time and calling itself through the
    // native; the fourth run sees 3 and returns it, and each CallBack passes it outward.
    EXPECT_EQ(Text(Run(L"var depth = 0; function inner() { return depth < 3 ? (++depth, callBack(inner)) : depth; }"
                       L" callBack(inner)")),
              L"3");
    // An exception in the inner call reaches the outer script.
    EXPECT_EQ(Text(Run(L"try { callBack(function () { throw 'deep'; }) } catch (e) { 'caught ' + e }")),
              L"caught deep");
}

TEST_F(ScriptTest, DeepRecursionIsAnErrorNotACrash) {
    DefineNative(L"callBack", CallBack);
    // Script and native frames alternate without end, so both stacks grow until the engine raises
    // an error that script can catch.
    EXPECT_EQ(Text(Run(L"function down() { return callBack(down); }"
                       L" try { down(); 'returned' } catch (e) { e instanceof RangeError }")),
              L"true");
    // Here only script frames pile up. The addition after the call keeps it from being a tail
    // call, so each level needs a frame of its own.
    EXPECT_EQ(Text(Run(L"function plain(n) { return plain(n + 1) + 1; }"
                       L" try { plain(0); 'returned' } catch (e) { e instanceof RangeError }")),
              L"true");
}

// CallBack with a frame as large as some Win32 calls need.
JsValueRef CHAKRA_CALLBACK CallBackWithBigFrame(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                unsigned short count, void* state) {
    // volatile keeps the writes to both ends from being optimized away, so the array's 49152 bytes
    // really are part of the frame. Twenty nested calls then need 960 KB of native stack.
    volatile char frame[48 * 1024];
    frame[0] = 1;
    frame[sizeof frame - 1] = frame[0];
    return CallBack(callee, construct, arguments, count, state);
}

TEST_F(ScriptTest, DeepRecursionThroughLargeNativeFramesIsAnErrorNotACrash) {
    // Duktape's call-depth limit alone would let this overflow the stack.
    DefineNative(L"callBack", CallBackWithBigFrame);
    EXPECT_EQ(Text(Run(L"function down() { return callBack(down); }"
                       L" try { down(); 'returned' } catch (e) { e instanceof RangeError }")),
              L"true");
}

TEST_F(ScriptTest, DisabledRuntimeTerminatesScriptForGood) {
    DefineNative(L"stop", DisableOwnRuntime, runtime);
    // The endless loop covers a stop() that returns normally: the script then has to be
    // interrupted there. If the catch could take the termination, `after = 1` would run and the
    // script would end successfully.
    EXPECT_EQ(TryRun(L"var after = 0; try { stop(); while (true) {} } catch (e) {} after = 1;"),
              JsErrorScriptTerminated);
    JsValueRef value = nullptr;
    EXPECT_EQ(js.JsGetUndefinedValue(&value), JsErrorInDisabledState);
    EXPECT_EQ(TryRun(L"1"), JsErrorInDisabledState);
    EXPECT_TRUE(Ok(js.JsDisableRuntimeExecution(runtime)));  // again: no change

    // The termination is reported and never cleared.
    bool pending = false;
    EXPECT_TRUE(Ok(js.JsHasException(&pending)));
    EXPECT_TRUE(pending);
    JsValueRef first = nullptr;
    JsValueRef second = nullptr;
    // Both calls succeed with the same value, whereas after an ordinary script exception the
    // second one fails with JsErrorInvalidArgument.
    EXPECT_TRUE(Ok(js.JsGetAndClearException(&first)));
    EXPECT_TRUE(Ok(js.JsGetAndClearException(&second)));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST_F(ScriptTest, DisableFromAnotherThreadStopsARunningLoop) {
    std::thread stopper([this] {
        // Gives the loop time to start. If the runtime were disabled first, TryRun would return
        // JsErrorInDisabledState instead.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(Ok(js.JsDisableRuntimeExecution(runtime)));
    });
    // If the inner catch could take the termination, the outer loop would start over and the test
    // would hang.
    EXPECT_EQ(TryRun(L"for (;;) { try { for (;;) {} } catch (e) {} }"), JsErrorScriptTerminated);
    // The thread must be joined before its object goes away, since destroying a joinable
    // std::thread ends the process.
    stopper.join();
}

TEST_F(ScriptTest, DisableNeedsScriptInterrupts) {
    JsRuntimeHandle plain = nullptr;
    // Only background work is configured here; script interrupts are not allowed, so a running
    // script could not be stopped.
    ASSERT_TRUE(Ok(js.JsCreateRuntime(JsRuntimeAttributeDisableBackgroundWork, nullptr, &plain)));
    EXPECT_EQ(js.JsDisableRuntimeExecution(plain), JsErrorCannotDisableExecution);
    EXPECT_TRUE(Ok(js.JsDisposeRuntime(plain)));
    EXPECT_EQ(js.JsDisableRuntimeExecution(plain), JsErrorInvalidArgument);
}

}  // namespace
