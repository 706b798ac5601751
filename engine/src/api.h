// What every context entry point does first and how it calls Duktape.
#pragma once

#include <type_traits>

#include "src/runtime.h"

namespace pv::engine {

struct Scope {
    Runtime* runtime = nullptr;
    Context* context = nullptr;
    duk_context* ctx = nullptr;
};

enum class Gate {
    Normal,          // refused while the runtime is disabled or holds an exception
    ExceptionQuery,  // JsHasException and JsGetAndClearException
};

// Checks the current context and the runtime's state, and sweeps handles
// when due.
JsErrorCode EnterContext(Scope& scope, Gate gate = Gate::Normal);

// A value handle of the runtime; nullptr for an unknown one or a property id.
Handle* FindValue(Runtime* rt, void* ref);
// JsErrorInvalidArgument for no value, JsErrorArgumentNotObject for a primitive.
JsErrorCode CheckObject(Runtime* rt, void* ref);

enum class Effects {
    NoScript,      // a failure can only be a lack of memory
    MayRunScript,  // getters, setters, toString or script code may throw
};

namespace detail {

struct ProtectedCall {
    void* body;
    JsErrorCode (*invoke)(void* body, duk_context* ctx) noexcept;
    JsErrorCode result;
};

duk_ret_t RunProtectedCall(duk_context* ctx, void* udata);
JsErrorCode FinishFailedCall(Scope& scope, Effects effects, uint32_t refusedBefore);

template <class Body>
JsErrorCode InvokeBody(void* body, duk_context* ctx) noexcept {
    try {
        return (*static_cast<Body*>(body))(ctx);
    } catch (...) {
        return JsErrorOutOfMemory;  // the engine's own allocations throw nothing else
    }
}

}  // namespace detail

// Runs body(ctx) -> JsErrorCode inside duk_safe_call on the scope's thread.
// A Duktape error becomes JsErrorOutOfMemory, JsErrorScriptTerminated or,
// with the thrown value pending, JsErrorScriptException. The body follows
// the "(protected)" rules of runtime.h; the value stack is reset afterwards.
template <class Body>
JsErrorCode Protected(Scope& scope, Effects effects, Body&& body) {
    using BodyType = std::remove_reference_t<Body>;
    detail::ProtectedCall call{const_cast<void*>(static_cast<const void*>(&body)),
                               &detail::InvokeBody<BodyType>, JsNoError};
    uint32_t refusedBefore = scope.runtime->refusedAllocations;
    if (duk_safe_call(scope.ctx, detail::RunProtectedCall, &call, 0, 1) == DUK_EXEC_SUCCESS) {
        duk_pop(scope.ctx);
        return call.result;
    }
    return detail::FinishFailedCall(scope, effects, refusedBefore);
}

// Output helpers: outputs are cleared before any check, so a failed call
// leaves them empty.
template <class T>
bool ClearOutput(T* out, T empty) {
    if (!out) return false;
    *out = empty;
    return true;
}

}  // namespace pv::engine
