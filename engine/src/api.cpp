#include "src/api.h"

#include <cstring>

namespace pv::engine {

Handle* FindValue(Runtime* rt, void* ref) {
    Handle* handle = FindHandle(rt, ref);
    return handle && handle->kind != HandleKind::PropertyId ? handle : nullptr;
}

JsErrorCode CheckObject(Runtime* rt, void* ref) {
    Handle* handle = FindValue(rt, ref);
    if (!handle) return JsErrorInvalidArgument;
    return handle->kind == HandleKind::Object ? JsNoError : JsErrorArgumentNotObject;
}

JsErrorCode EnterContext(Scope& scope, Gate gate) {
    Context* context = CurrentContext();
    if (!context) return JsErrorNoCurrentContext;
    Runtime* rt = context->runtime;
    if (rt->disabled.load(std::memory_order_relaxed) && gate == Gate::Normal) return JsErrorInDisabledState;
    if (rt->hasException && gate == Gate::Normal) return JsErrorInExceptionState;
    scope.runtime = rt;
    scope.context = context;
    scope.ctx = context->thread;
    SweepHandlesIfDue(rt, scope.ctx);
    return JsNoError;
}

namespace detail {

duk_ret_t RunProtectedCall(duk_context* ctx, void* udata) {
    auto* call = static_cast<ProtectedCall*>(udata);
    call->result = call->invoke(call->body, ctx);
    return 0;
}

namespace {

duk_ret_t CheckAllocFailure(duk_context* ctx, void* udata) {
    bool* failed = static_cast<bool*>(udata);
    if (duk_is_error(ctx, -1) && duk_get_error_code(ctx, -1) == DUK_ERR_ERROR) {
        duk_get_prop_string(ctx, -1, "message");
        *failed = duk_is_string(ctx, -1) && std::strcmp(duk_get_string(ctx, -1), "alloc failed") == 0;
    }
    return 0;
}

}  // namespace

JsErrorCode FinishFailedCall(Scope& scope, Effects effects, uint32_t refusedBefore) {
    duk_context* ctx = scope.ctx;
    Runtime* rt = scope.runtime;
    if (effects == Effects::NoScript) {
        duk_pop(ctx);
        return JsErrorOutOfMemory;
    }
    if (rt->disabled.load(std::memory_order_relaxed)) {
        duk_pop(ctx);
        return JsErrorScriptTerminated;
    }
    // Duktape reports a refused allocation that its emergency collection
    // could not make good as a plain Error "alloc failed".
    if (rt->refusedAllocations != refusedBefore) {
        bool failed = false;
        duk_dup(ctx, -1);
        duk_safe_call(ctx, CheckAllocFailure, &failed, 1, 1);
        duk_pop(ctx);
        if (failed) {
            duk_pop(ctx);
            return JsErrorOutOfMemory;
        }
    }
    // Not in a protected call: with the stack nearly used up, the safe call
    // itself would fail, and the exception would be lost.
    StorePendingException(rt, ctx);
    return JsErrorScriptException;
}

}  // namespace detail
}  // namespace pv::engine
