// Running scripts, calling functions, native functions and the runtime's
// exception state.
#include <cstdio>
#include <exception>
#include <string>

#include "ChakraCore.h"
#include "src/api.h"
#include "src/text_codec.h"

using namespace pv::engine;

namespace {

// Carries the outcome of a host call back to CallNative. The text sits in a fixed array, not a
// std::string, because CallNative may leave by longjmp and nothing here may need a destructor.
struct NativeOutcome {
    JsValueRef result = nullptr;
    bool threw = false;
    char message[200] = {};
};

// The host's side of a native call. Its arguments stay registered while it
// runs; a C++ exception stops here, before any Duktape frame.
void CallHost(Runtime* rt, JsNativeFunction native, JsValueRef* arguments, unsigned short count,
              JsValueRef callee, bool construct, void* state, NativeOutcome& outcome) noexcept {
    // Each Pin is matched by an Unpin below. Both catch blocks fall through to the unpinning, so a
    // throwing native does not leave its arguments pinned.
    Pin(rt, callee);
    for (unsigned short i = 0; i < count; ++i) Pin(rt, arguments[i]);
    try {
        outcome.result = native(callee, construct, arguments, count, state);
    } catch (const std::exception& error) {
        outcome.threw = true;
        // Keeps at most 199 characters plus the terminator; longer messages are cut. The "%s"
        // stops a percent sign in the text from being read as a format.
        std::snprintf(outcome.message, sizeof outcome.message, "%s", error.what());
    } catch (...) {
        outcome.threw = true;
        std::snprintf(outcome.message, sizeof outcome.message, "native function failed");
    }
    for (unsigned short i = 0; i < count; ++i) Unpin(rt, arguments[i]);
    Unpin(rt, callee);
}

// The Duktape/C function behind every JsCreateFunction function. No C++
// object with a destructor lives here: Duktape errors leave by longjmp.
duk_ret_t CallNative(duk_context* ctx) {
    Runtime* rt = RuntimeOf(ctx);
    duk_idx_t passed = duk_get_top(ctx);
    // The count includes this. 65534 passed arguments give 65535, the largest unsigned short; one
    // more would wrap to 0.
    if (passed + 1 > 65535) return duk_error(ctx, DUK_ERR_RANGE_ERROR, "too many arguments");
    auto count = static_cast<unsigned short>(passed + 1);

    // The function object stays at -1 while its two hidden properties are read and popped, so the
    // RegisterValue below registers the callee itself.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kKeyNative);
    auto native = reinterpret_cast<JsNativeFunction>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, kKeyNativeState);
    void* state = duk_get_pointer(ctx, -1);
    duk_pop(ctx);
    JsValueRef callee = RegisterValue(rt, ctx, -1);

    // Duktape owns the array; it goes with this call's value stack.
    auto* arguments = static_cast<JsValueRef*>(duk_push_fixed_buffer(ctx, count * sizeof(JsValueRef)));
    duk_push_this(ctx);
    // Slot 0 holds this and the passed values follow. For f(a, b), passed is 2, count is 3, and
    // the array is this, a, b.
    arguments[0] = RegisterValue(rt, ctx, -1);
    duk_pop(ctx);
    // The passed arguments sit at the bottom of this call's stack frame, so index i still finds
    // them beneath everything pushed since.
    for (duk_idx_t i = 0; i < passed; ++i) arguments[i + 1] = RegisterValue(rt, ctx, i);
    bool construct = duk_is_constructor_call(ctx) != 0;

    NativeOutcome outcome;
    CallHost(rt, native, arguments, count, callee, construct, state, outcome);

    // A pending exception wins over whatever the native returned.
    if (rt->hasException) {
        // Pushed before clearing, so the stack keeps the value to be thrown. Clearing matters
        // because script may catch the throw, and a flag left set would make EnterContext refuse
        // later calls with JsErrorInExceptionState.
        PushPendingException(rt, ctx);
        ClearPendingException(rt, ctx);
        return duk_throw(ctx);
    }
    if (outcome.threw) return duk_error(ctx, DUK_ERR_ERROR, "%s", outcome.message);
    // A native that returns null, or a ref PushValue does not accept, makes the call evaluate to
    // undefined.
    if (!outcome.result || !PushValue(rt, ctx, outcome.result)) duk_push_undefined(ctx);
    return 1;
}

}  // namespace

CHAKRA_API JsCreateFunction(JsNativeFunction nativeFunction, void* callbackState, JsValueRef* function) {
    if (!ClearOutput<JsValueRef>(function, nullptr) || !nativeFunction) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        // With DUK_VARARGS the frame holds exactly the arguments passed, which CallNative relies
        // on when it takes the count from duk_get_top.
        duk_push_c_function(ctx, CallNative, DUK_VARARGS);
        // The native pointer and its state travel as properties of the function object, so one
        // CallNative serves every function created here.
        duk_push_pointer(ctx, reinterpret_cast<void*>(nativeFunction));
        duk_put_prop_string(ctx, -2, kKeyNative);
        duk_push_pointer(ctx, callbackState);
        duk_put_prop_string(ctx, -2, kKeyNativeState);
        *function = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

CHAKRA_API JsRunScript(const wchar_t* script, JsSourceContext sourceContext, const wchar_t* sourceUrl,
                       JsValueRef* result) {
    // The cookie only labels debugging output, which this engine has none of.
    (void)sourceContext;
    if (result) *result = nullptr;
    if (!script || !sourceUrl) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    // Both strings live outside the protected body: a Duktape error leaves it by longjmp, which
    // would skip their destructors. Conversion failures are caught here for the same reason that
    // it happens before Duktape is involved.
    std::string source;
    std::string name;
    try {
        source = WideToEngineText(script, std::char_traits<wchar_t>::length(script));
        name = WideToEngineText(sourceUrl, std::char_traits<wchar_t>::length(sourceUrl));
    } catch (...) {
        return JsErrorOutOfMemory;
    }
    bool compiled = false;
    JsErrorCode rc = Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        duk_push_lstring(ctx, source.data(), source.size());
        duk_push_lstring(ctx, name.data(), name.size());
        // Takes the source and file name off the stack and leaves the compiled program as a
        // function, which duk_call then runs.
        duk_compile(ctx, 0);
        // Set between compiling and running to tell the two failures apart. "var = 1" fails with
        // it still false and returns JsErrorScriptCompile; "throw 1" fails with it true and
        // returns JsErrorScriptException, as does a SyntaxError raised by eval inside a running
        // script.
        compiled = true;
        duk_call(ctx, 0);
        if (result) *result = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
    // Nothing ran; the SyntaxError is the pending exception.
    if (rc == JsErrorScriptException && !compiled) return JsErrorScriptCompile;
    return rc;
}

CHAKRA_API JsCallFunction(JsValueRef function, JsValueRef* arguments, unsigned short argumentCount,
                          JsValueRef* result) {
    if (result) *result = nullptr;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    // arguments[0] is the this value, so even a call without parameters needs a count of 1.
    if (argumentCount == 0 || !arguments) return JsErrorInvalidArgument;
    Handle* callee = FindValue(scope.runtime, function);
    if (!callee || callee->kind != HandleKind::Object) return JsErrorInvalidArgument;
    for (unsigned short i = 0; i < argumentCount; ++i)
        if (!FindValue(scope.runtime, arguments[i])) return JsErrorInvalidArgument;
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, function);
        // Returning from the body is not a Duktape error: Protected hands the code back and no
        // exception becomes pending.
        if (!duk_is_callable(ctx, -1)) return JsErrorInvalidArgument;
        // The count can reach 65535, far beyond the stack space Duktape guarantees, and pushing
        // past the reserve is an error.
        duk_require_stack(ctx, argumentCount);
        for (unsigned short i = 0; i < argumentCount; ++i) PushValue(scope.runtime, ctx, arguments[i]);
        // The count excludes this: three entries mean one this value and two parameters, so 2 is
        // passed.
        duk_call_method(ctx, argumentCount - 1);
        if (result) *result = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

CHAKRA_API JsSetException(JsValueRef exception) {
    Scope scope;
    // The normal gate refuses this call while an exception is pending, so an earlier one is not
    // overwritten. Inside a native function, the stored value is thrown into the script once the
    // native returns.
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (!FindValue(scope.runtime, exception)) return JsErrorInvalidArgument;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, exception);
        StorePendingException(scope.runtime, ctx);
        return JsNoError;
    });
}

CHAKRA_API JsHasException(bool* hasException) {
    if (!ClearOutput(hasException, false)) return JsErrorNullArgument;
    Scope scope;
    // Uses the query gate, since the normal one would refuse in exactly the states being asked
    // about.
    if (JsErrorCode rc = EnterContext(scope, Gate::ExceptionQuery)) return rc;
    // A disabled runtime holds its termination for good.
    *hasException = scope.runtime->hasException || scope.runtime->disabled.load();
    return JsNoError;
}

CHAKRA_API JsGetAndClearException(JsValueRef* exception) {
    if (!ClearOutput<JsValueRef>(exception, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope, Gate::ExceptionQuery)) return rc;
    Runtime* rt = scope.runtime;
    if (rt->disabled.load()) {
        // Reported, never cleared: the runtime stays terminated.
        return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
            duk_push_heap_stash(ctx);
            // The error object is kept in the heap stash, so repeated calls report the same object
            // instead of building a new one each time.
            duk_get_prop_string(ctx, -1, "terminated");
            if (!duk_is_object(ctx, -1)) {
                duk_pop(ctx);
                duk_push_error_object(ctx, DUK_ERR_ERROR, "Script execution was terminated.");
                duk_dup_top(ctx);
                // The stack holds the stash, the error and its copy, so the stash is at -3. The
                // put consumes the copy and leaves the error at -1 to be registered.
                duk_put_prop_string(ctx, -3, "terminated");
            }
            *exception = RegisterValue(rt, ctx, -1);
            return JsNoError;
        });
    }
    // With nothing pending this is an error, not a null result with JsNoError.
    if (!rt->hasException) return JsErrorInvalidArgument;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        PushPendingException(rt, ctx);
        *exception = RegisterValue(rt, ctx, -1);
        // Cleared last: if registering the value runs out of memory, this line is not reached and
        // the exception stays pending for another attempt.
        ClearPendingException(rt, ctx);
        return JsNoError;
    });
}
