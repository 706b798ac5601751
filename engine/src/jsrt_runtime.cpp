// Runtimes, contexts, references and collection: the entry points that need
// no current context.
#include "ChakraCore.h"
#include "src/api.h"
#include "src/stack_scan.h"

using namespace pv::engine;

namespace {

// Accepts the nine lowest bits. For example, 0x200 & ~0x1FF is 0x200, which is not zero, so
// JsCreateRuntime rejects it.
constexpr unsigned kKnownAttributes = 0x1FF;

// Turns a host handle into a runtime only if IsLiveRuntime knows it. Null and unrecognised handles
// both give nullptr, which callers report as JsErrorInvalidArgument.
Runtime* LiveRuntime(JsRuntimeHandle handle) {
    auto* rt = static_cast<Runtime*>(handle);
    return rt && IsLiveRuntime(rt) ? rt : nullptr;
}

// False when no thread has the runtime active, so an idle runtime may be used from whichever
// thread calls.
bool ActiveElsewhere(Runtime* rt) {
    const void* thread = rt->activeThread.load();
    return thread && thread != ThisThread();
}

}  // namespace

CHAKRA_API JsCreateRuntime(JsRuntimeAttributes attributes, JsThreadServiceCallback threadService,
                           JsRuntimeHandle* runtime) {
    // The engine does no background work, so a thread service is never called.
    (void)threadService;
    if (!ClearOutput<JsRuntimeHandle>(runtime, nullptr)) return JsErrorNullArgument;
    if (static_cast<unsigned>(attributes) & ~kKnownAttributes) return JsErrorInvalidArgument;
    // Refused rather than ignored: a host asking for it relies on it.
    if (attributes & JsRuntimeAttributeDisableEval) return JsErrorNotImplemented;
    Runtime* rt = CreateRuntime(static_cast<unsigned>(attributes));
    if (!rt) return JsErrorOutOfMemory;
    *runtime = rt;
    return JsNoError;
}

CHAKRA_API JsCreateContext(JsRuntimeHandle runtime, JsContextRef* newContext) {
    if (!ClearOutput<JsContextRef>(newContext, nullptr)) return JsErrorNullArgument;
    Runtime* rt = LiveRuntime(runtime);
    if (!rt) return JsErrorInvalidArgument;
    if (ActiveElsewhere(rt)) return JsErrorWrongThread;
    // The new context does not become current; the host must still call JsSetCurrentContext.
    Context* context = CreateContext(rt, WorkThread(rt));
    if (!context) return JsErrorOutOfMemory;
    *newContext = context;
    return JsNoError;
}

CHAKRA_API JsSetCurrentContext(JsContextRef context) {
    Context* previous = CurrentContext();
    if (!context) {
        // Gives up the runtime, so that another thread may claim it or JsDisposeRuntime can
        // succeed.
        if (previous) previous->runtime->activeThread.store(nullptr);
        SetCurrentContextOfThread(nullptr);
        return JsNoError;
    }
    Context* next = FindContext(context);
    if (!next) return JsErrorInvalidArgument;
    Runtime* rt = next->runtime;
    // Switching between contexts of one runtime skips the claim, as this thread already holds it.
    if (!previous || previous->runtime != rt) {
        const void* expected = nullptr;
        // On failure the exchange writes the present owner into expected, so the second test
        // accepts a runtime this thread already owns.
        if (!rt->activeThread.compare_exchange_strong(expected, ThisThread()) && expected != ThisThread())
            return JsErrorWrongThread;
        // The old runtime is released only after the new one is claimed. A JsErrorWrongThread
        // above therefore leaves the previous context current and its runtime still held.
        if (previous) previous->runtime->activeThread.store(nullptr);
    }
    SetCurrentContextOfThread(next);
    return JsNoError;
}

CHAKRA_API JsDisposeRuntime(JsRuntimeHandle runtime) {
    Runtime* rt = LiveRuntime(runtime);
    if (!rt) return JsErrorInvalidArgument;
    // Applies to the calling thread too: it must set the current context to null before disposing
    // of the runtime.
    if (rt->activeThread.load()) return JsErrorRuntimeInUse;
    DestroyRuntime(rt);
    return JsNoError;
}

CHAKRA_API JsSetRuntimeMemoryLimit(JsRuntimeHandle runtime, size_t memoryLimit) {
    Runtime* rt = LiveRuntime(runtime);
    if (!rt) return JsErrorInvalidArgument;
    // There is no thread check here; the limit is an atomic store.
    rt->memoryLimit.store(memoryLimit);
    return JsNoError;
}

CHAKRA_API JsCollectGarbage(JsRuntimeHandle runtime) {
    Runtime* rt = LiveRuntime(runtime);
    if (!rt) return JsErrorInvalidArgument;
    if (ActiveElsewhere(rt)) return JsErrorWrongThread;
    duk_context* ctx = WorkThread(rt);
    ClearDeadStack();
    // Handles are swept ahead of the collections, so that what the sweep lets go of can be
    // reclaimed by the passes below.
    SweepHandles(rt, ctx, true);
    // The second pass frees what the first one finalised.
    duk_gc(ctx, 0);
    duk_gc(ctx, 0);
    return JsNoError;
}

namespace {

// Contexts are counted but live until their runtime goes; property ids and
// the singletons are permanent. Only value handles depend on the count.
JsErrorCode CountReference(JsRef ref, unsigned int* count, bool add) {
    if (count) *count = 0;
    if (!ref) return JsErrorInvalidArgument;
    // Contexts are tried first, so counting them works without a current context. Other refs are
    // looked up in the current context's runtime only, and one it does not know is invalid.
    if (Context* context = FindContext(ref)) {
        if (add) {
            ++context->refs;
        } else if (context->refs > 0) {
            // The count stops at zero: releasing a context whose count is 0 reports 0 with
            // JsNoError instead of wrapping round.
            --context->refs;
        }
        if (count) *count = context->refs;
        return JsNoError;
    }
    Context* current = CurrentContext();
    if (!current) return JsErrorNoCurrentContext;
    Handle* handle = FindHandle(current->runtime, ref);
    if (!handle) return JsErrorInvalidArgument;
    unsigned now = add ? AddRef(handle) : Release(handle);
    if (count) *count = now;
    return JsNoError;
}

}  // namespace

CHAKRA_API JsAddRef(JsRef ref, unsigned int* count) { return CountReference(ref, count, true); }

CHAKRA_API JsRelease(JsRef ref, unsigned int* count) { return CountReference(ref, count, false); }

CHAKRA_API JsGetCurrentContext(JsContextRef* currentContext) {
    if (!ClearOutput<JsContextRef>(currentContext, nullptr)) return JsErrorNullArgument;
    *currentContext = CurrentContext();
    return JsNoError;
}

CHAKRA_API JsDisableRuntimeExecution(JsRuntimeHandle runtime) {
    Runtime* rt = LiveRuntime(runtime);
    if (!rt) return JsErrorInvalidArgument;
    // Interruption has to be requested through the attributes given to JsCreateRuntime.
    if (!(rt->attributes & JsRuntimeAttributeAllowScriptInterrupt)) return JsErrorCannotDisableExecution;
    // No ActiveElsewhere check, so another thread can stop a running script. From then on
    // EnterContext refuses normal entry points with JsErrorInDisabledState, and a script call that
    // fails is reported as JsErrorScriptTerminated.
    rt->disabled.store(true);
    return JsNoError;
}
