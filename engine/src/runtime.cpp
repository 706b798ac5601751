/*
 * Manages the Duktape heaps, their contexts and the handles given to the host. CreateRuntime makes
 * a heap on a counting allocator and a stash array whose slots keep values alive; CreateContext
 * adds a thread with its own globals and helpers. RegisterValue turns a value on the Duktape stack
 * into a handle, PushValue goes the other way, and SweepHandles drops handles that are neither
 * held nor found on the native stack, and frees their slots for reuse. The registry sets are
 * shared between threads under one mutex; a runtime's own maps have no lock here, so calls on one
 * runtime must not overlap.
 */
#include "src/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

#include "src/stack_scan.h"
#include "src/text_codec.h"

namespace pv::engine {
namespace {

// Sweeps wait for this many new handles, or as many as the last one kept.
constexpr uint32_t kSweepMinimum = 4096;

// Guards the two sets below. They hold addresses of live objects, so a pointer from the host can
// be checked by lookup before it is dereferenced.
std::mutex gRegistryMutex;
std::set<Runtime*> gRuntimes;
std::set<Context*> gContexts;

thread_local Context* tCurrentContext = nullptr;
thread_local char tThreadTag;

// ---- the counting allocator ------------------------------------------------

struct alignas(16) BlockHeader {
    // The size asked for, without the header; HeapFree takes the same amount off memoryUsed. The
    // struct fills 16 bytes, so the pointer handed to Duktape keeps malloc's alignment up to 16.
    size_t size;
};

// Charges bytes against the limit before allocating. The first test covers a limit set below the
// current use, where limit - memoryUsed would wrap; comparing with the difference also avoids an
// overflowing sum. With limit 100 and 90 used, 10 passes and 11 is refused.
bool Reserve(Runtime* rt, size_t bytes) {
    size_t limit = rt->memoryLimit.load(std::memory_order_relaxed);
    if (rt->memoryUsed > limit || bytes > limit - rt->memoryUsed) {
        ++rt->refusedAllocations;
        return false;
    }
    rt->memoryUsed += bytes;
    return true;
}

void* HeapAlloc(void* udata, duk_size_t size) {
    auto* rt = static_cast<Runtime*>(udata);
    if (!Reserve(rt, size)) return nullptr;
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!block) {
        rt->memoryUsed -= size;
        ++rt->refusedAllocations;
        return nullptr;
    }
    block->size = size;
    return block + 1;
}

void HeapFree(void* udata, void* ptr) {
    if (!ptr) return;
    auto* block = static_cast<BlockHeader*>(ptr) - 1;
    static_cast<Runtime*>(udata)->memoryUsed -= block->size;
    std::free(block);
}

// Only the difference is charged: growing from 100 to 160 reserves 60 first, while shrinking gives
// the difference back after realloc has succeeded. On failure the old block stays valid and
// charged at its old size, which is what a caller of realloc expects.
void* HeapRealloc(void* udata, void* ptr, duk_size_t size) {
    if (!ptr) return HeapAlloc(udata, size);
    if (size == 0) {
        HeapFree(udata, ptr);
        return nullptr;
    }
    auto* rt = static_cast<Runtime*>(udata);
    auto* block = static_cast<BlockHeader*>(ptr) - 1;
    size_t old = block->size;
    if (size > old && !Reserve(rt, size - old)) return nullptr;
    auto* moved = static_cast<BlockHeader*>(std::realloc(block, sizeof(BlockHeader) + size));
    if (!moved) {
        if (size > old) rt->memoryUsed -= size - old;
        ++rt->refusedAllocations;
        return nullptr;
    }
    if (size < old) rt->memoryUsed -= old - size;
    moved->size = size;
    return moved + 1;
}

// Only reached for an error outside every protected call, which the entry
// points never leave room for.
void HeapFatal(void*, const char* message) {
    std::fprintf(stderr, "ChakraCore.dll: fatal engine error: %s\n", message ? message : "");
    std::abort();
}

[[noreturn]] void ThrowOutOfMemory(Runtime* rt, duk_context* ctx) {
    ++rt->refusedAllocations;
    (void)duk_error(ctx, DUK_ERR_ERROR, "alloc failed");
    std::abort();  // duk_error does not return
}

// ---- stash slots -------------------------------------------------------------

uint32_t TakeSlot(Runtime* rt) {
    if (!rt->freeSlots.empty()) {
        uint32_t slot = rt->freeSlots.back();
        rt->freeSlots.pop_back();
        return slot;
    }
    return rt->nextSlot++;
}

void GiveBackSlot(Runtime* rt, uint32_t slot) noexcept {
    try {
        rt->freeSlots.push_back(slot);
    } catch (...) {
        // The slot stays unused: a hole in the array, nothing worse.
    }
}

// (protected) Keeps the value at idx alive from a fresh slot. If Duktape
// throws here the slot number is lost, which only leaves a hole.
uint32_t StoreInSlot(Runtime* rt, duk_context* ctx, duk_idx_t idx) {
    // A negative index counts from the top and would point elsewhere after the pushes below.
    idx = duk_normalize_index(ctx, idx);
    uint32_t slot = TakeSlot(rt);
    duk_push_heapptr(ctx, rt->slots);
    duk_dup(ctx, idx);
    duk_put_prop_index(ctx, -2, slot);
    duk_pop(ctx);
    return slot;
}

// (protected) Overwriting an existing element allocates nothing.
void ClearSlot(Runtime* rt, duk_context* ctx, uint32_t slot) {
    duk_push_heapptr(ctx, rt->slots);
    duk_push_undefined(ctx);
    duk_put_prop_index(ctx, -2, slot);
    duk_pop(ctx);
    // The number may be reused only now; earlier, a finaliser run by the overwrite could have been
    // given the slot while it was still being cleared.
    GiveBackSlot(rt, slot);
}

// Turns an allocation failure into false, since callers may be inside a Duktape call that a C++
// exception must not cross. emplace does not replace an existing entry, so ref must not be
// registered yet.
bool InsertHandle(Runtime* rt, void* ref, Handle* handle) noexcept {
    try {
        rt->handles.emplace(ref, handle);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- Duktape/C functions and set-up -----------------------------------------

duk_ret_t FinalizeExternal(duk_context* ctx) {
    Runtime* rt = RuntimeOf(ctx);
    auto it = rt->externals.find(duk_get_heapptr(ctx, 0));
    if (it == rt->externals.end()) return 0;
    // Copied and erased before the callback runs, so the host's finaliser is called at most once
    // per entry and the iterator is not used after host code may have changed the map.
    External external = it->second;
    rt->externals.erase(it);
    if (external.finalize) {
        try {
            external.finalize(external.data);
        } catch (...) {
            // A finaliser has nowhere to report to.
        }
    }
    return 0;
}

// The stash holds the slot array and the finaliser function by name, which keeps both alive as
// long as the heap, so the raw pointers in Runtime stay valid.
duk_ret_t SetUpHeap(duk_context* ctx, void* udata) {
    auto* rt = static_cast<Runtime*>(udata);
    duk_push_heap_stash(ctx);
    duk_push_array(ctx);
    rt->slots = duk_get_heapptr(ctx, -1);
    duk_push_undefined(ctx);
    duk_put_prop_index(ctx, -2, kExceptionSlot);
    rt->nextSlot = kExceptionSlot + 1;
    duk_put_prop_string(ctx, -2, "slots");
    duk_push_c_function(ctx, FinalizeExternal, 2);
    rt->externalFinalizer = duk_get_heapptr(ctx, -1);
    duk_put_prop_string(ctx, -2, "externalFinalizer");
    // The Duktape object reaches finalisers and engine internals.
    duk_push_global_object(ctx);
    duk_del_prop_string(ctx, -1, "Duktape");
    return 0;
}

// Carries results out of the protected steps. A slot field is set as soon as its value is stored,
// so after an error ClearContextSlots can tell from kNoSlot what there is to undo.
struct ContextJob {
    Runtime* runtime;
    duk_context* thread = nullptr;
    uint32_t slot = kNoSlot;
    uint32_t helpersSlot = kNoSlot;
    void* helpers = nullptr;
};

duk_ret_t PushContextThread(duk_context* ctx, void* udata) {
    auto* job = static_cast<ContextJob*>(udata);
    duk_push_thread_new_globalenv(ctx);
    job->thread = duk_get_context(ctx, -1);
    job->slot = StoreInSlot(job->runtime, ctx, -1);
    return 0;
}

// Runs on the new thread, so the global object is the context's own. The stack holds the global
// object, then the helper array; with Object and one of its functions pushed above them, -3 is the
// array.
duk_ret_t SetUpContextGlobals(duk_context* thr, void* udata) {
    auto* job = static_cast<ContextJob*>(udata);
    duk_push_global_object(thr);
    duk_del_prop_string(thr, -1, "Duktape");
    duk_push_array(thr);
    duk_get_prop_string(thr, -2, "Object");
    duk_get_prop_string(thr, -1, "defineProperty");
    duk_put_prop_index(thr, -3, kHelperDefineProperty);
    duk_get_prop_string(thr, -1, "setPrototypeOf");
    duk_put_prop_index(thr, -3, kHelperSetPrototypeOf);
    duk_pop(thr);
    // Duktape's C API always assigns with strict rules; sloppy ones need
    // a sloppy function.
    duk_push_string(thr, "function (o, k, v) { o[k] = v; }");
    duk_push_string(thr, "assign");
    duk_compile(thr, DUK_COMPILE_FUNCTION);
    duk_put_prop_index(thr, -2, kHelperSloppySet);
    job->helpers = duk_get_heapptr(thr, -1);
    // The slot keeps the array, and so the functions in it, alive even if a script later replaces
    // Object.defineProperty.
    job->helpersSlot = StoreInSlot(job->runtime, thr, -1);
    // Hosts keep the global object's handle in a global of theirs, off the
    // stack and without JsAddRef; it lives as long as the context anyway.
    FindHandle(job->runtime, RegisterValue(job->runtime, thr, -2))->permanent = true;
    return 0;
}

duk_ret_t ClearContextSlots(duk_context* ctx, void* udata) {
    auto* job = static_cast<ContextJob*>(udata);
    if (job->helpersSlot != kNoSlot) ClearSlot(job->runtime, ctx, job->helpersSlot);
    if (job->slot != kNoSlot) ClearSlot(job->runtime, ctx, job->slot);
    return 0;
}

struct SweepMark {
    Runtime* runtime;
    uint32_t epoch;
};

// The word may be anything, so it is looked up and never dereferenced. A number that happens to
// equal a handle's address just keeps that handle for another round.
void MarkStackWord(void* word, void* state) {
    auto* mark = static_cast<SweepMark*>(state);
    auto it = mark->runtime->handles.find(word);
    if (it != mark->runtime->handles.end()) it->second->seenInSweep = mark->epoch;
}

struct SlotList {
    Runtime* runtime;
    const uint32_t* slots;
    size_t count;
};

duk_ret_t ClearSlots(duk_context* ctx, void* udata) {
    auto* list = static_cast<SlotList*>(udata);
    for (size_t i = 0; i < list->count; ++i) ClearSlot(list->runtime, ctx, list->slots[i]);
    return 0;
}

}  // namespace

// ---- runtimes and contexts ---------------------------------------------------

Runtime* CreateRuntime(unsigned attributes) {
    Runtime* rt = new (std::nothrow) Runtime();
    if (!rt) return nullptr;
    rt->attributes = attributes;
    rt->heap = duk_create_heap(HeapAlloc, HeapRealloc, HeapFree, rt, HeapFatal);
    if (!rt->heap) {
        delete rt;
        return nullptr;
    }
    bool ready = duk_safe_call(rt->heap, SetUpHeap, rt, 0, 1) == DUK_EXEC_SUCCESS;
    duk_pop(rt->heap);
    if (ready) {
        try {
            // The four records are members of Runtime and their own keys in the map, so lookups
            // treat them like other handles; permanent keeps sweeps from erasing and deleting
            // them.
            for (Handle* h : {&rt->undefinedValue, &rt->nullValue, &rt->trueValue, &rt->falseValue}) {
                h->permanent = true;
                rt->handles.emplace(h, h);
            }
            std::lock_guard lock(gRegistryMutex);
            gRuntimes.insert(rt);
        } catch (...) {
            ready = false;
        }
    }
    if (!ready) {
        duk_destroy_heap(rt->heap);
        delete rt;
        return nullptr;
    }
    return rt;
}

// The order matters. The runtime and its contexts leave the registry first, so lookups stop
// finding them. The heap goes next, while externals and the memory counter still exist, as
// finalisers and HeapFree use them. The handle records follow, except the four singletons, which
// are part of rt itself.
void DestroyRuntime(Runtime* rt) {
    {
        std::lock_guard lock(gRegistryMutex);
        gRuntimes.erase(rt);
        for (auto& context : rt->contexts) gContexts.erase(context.get());
    }
    // Runs the finalisers of the external objects still alive.
    duk_destroy_heap(rt->heap);
    for (auto& [ref, handle] : rt->handles) {
        if (handle != &rt->undefinedValue && handle != &rt->nullValue && handle != &rt->trueValue &&
            handle != &rt->falseValue)
            delete handle;
    }
    delete rt;
}

bool IsLiveRuntime(Runtime* rt) {
    std::lock_guard lock(gRegistryMutex);
    return gRuntimes.count(rt) != 0;
}

Context* CreateContext(Runtime* rt, duk_context* work) {
    std::unique_ptr<Context> context(new (std::nothrow) Context());
    if (!context) return nullptr;
    try {
        // Reserved now so that push_back at the end cannot throw: by then gContexts already holds
        // the address, and a failure would leave it there dangling.
        rt->contexts.reserve(rt->contexts.size() + 1);
    } catch (...) {
        return nullptr;
    }
    ContextJob job{rt};
    bool made = duk_safe_call(work, PushContextThread, &job, 0, 1) == DUK_EXEC_SUCCESS;
    duk_pop(work);
    if (made) {
        made = duk_safe_call(job.thread, SetUpContextGlobals, &job, 0, 1) == DUK_EXEC_SUCCESS;
        duk_pop(job.thread);
    }
    if (made) {
        context->runtime = rt;
        context->thread = job.thread;
        context->slot = job.slot;
        context->helpersSlot = job.helpersSlot;
        context->helpers = job.helpers;
        try {
            std::lock_guard lock(gRegistryMutex);
            gContexts.insert(context.get());
        } catch (...) {
            made = false;
        }
    }
    if (!made) {
        duk_safe_call(work, ClearContextSlots, &job, 0, 1);
        duk_pop(work);
        return nullptr;
    }
    rt->contexts.push_back(std::move(context));  // room was reserved above
    return rt->contexts.back().get();
}

// Compares addresses only, so a stale pointer is not read. The lock covers the lookup alone and
// does not keep the returned context alive.
Context* FindContext(void* ref) {
    if (!ref) return nullptr;
    std::lock_guard lock(gRegistryMutex);
    auto it = gContexts.find(static_cast<Context*>(ref));
    return it == gContexts.end() ? nullptr : *it;
}

Context* CurrentContext() { return tCurrentContext; }

void SetCurrentContextOfThread(Context* context) { tCurrentContext = context; }

const void* ThisThread() { return &tThreadTag; }

duk_context* WorkThread(Runtime* rt) {
    Context* current = tCurrentContext;
    return current && current->runtime == rt ? current->thread : rt->heap;
}

Runtime* RuntimeOf(duk_context* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return static_cast<Runtime*>(functions.udata);
}

// ---- handles -------------------------------------------------------------------

Handle* FindHandle(Runtime* rt, void* ref) {
    if (!ref) return nullptr;
    auto it = rt->handles.find(ref);
    return it == rt->handles.end() ? nullptr : it->second;
}

// The record's own address is the handle, so a number needs no slot, and two equal numbers get two
// handles.
void* MakeNumber(Runtime* rt, double value) {
    auto* handle = new (std::nothrow) Handle(HandleKind::Number);
    if (!handle) return nullptr;
    handle->number = value;
    if (!InsertHandle(rt, handle, handle)) {
        delete handle;
        return nullptr;
    }
    ++rt->createdSinceSweep;
    return handle;
}

namespace {

void* RegisterNumber(Runtime* rt, duk_context* ctx, double value) {
    void* ref = MakeNumber(rt, value);
    if (!ref) ThrowOutOfMemory(rt, ctx);
    return ref;
}

// One live value has one record: a second registration finds the first and returns the same
// reference. A new value gets its slot, then the record, then the map entry, and a failure undoes
// the earlier steps before throwing.
void* RegisterHeapValue(Runtime* rt, duk_context* ctx, duk_idx_t idx) {
    void* ref = duk_get_heapptr(ctx, idx);
    auto it = rt->handles.find(ref);
    if (it != rt->handles.end()) {
        it->second->condemned = false;
        return ref;
    }
    HandleKind kind = HandleKind::Object;
    switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_STRING:
        kind = duk_is_symbol(ctx, idx) ? HandleKind::Symbol : HandleKind::String;
        break;
    case DUK_TYPE_BUFFER:
        kind = HandleKind::Buffer;
        break;
    default:
        break;
    }
    uint32_t slot = StoreInSlot(rt, ctx, idx);
    auto* handle = new (std::nothrow) Handle(kind);
    if (!handle) {
        ClearSlot(rt, ctx, slot);
        ThrowOutOfMemory(rt, ctx);
    }
    handle->slot = slot;
    if (!InsertHandle(rt, ref, handle)) {
        delete handle;
        ClearSlot(rt, ctx, slot);
        ThrowOutOfMemory(rt, ctx);
    }
    ++rt->createdSinceSweep;
    return ref;
}

}  // namespace

void* RegisterValue(Runtime* rt, duk_context* ctx, duk_idx_t idx) {
    idx = duk_normalize_index(ctx, idx);
    switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
        return &rt->undefinedValue;
    case DUK_TYPE_NULL:
        return &rt->nullValue;
    case DUK_TYPE_BOOLEAN:
        return duk_get_boolean(ctx, idx) ? &rt->trueValue : &rt->falseValue;
    case DUK_TYPE_NUMBER:
        return RegisterNumber(rt, ctx, duk_get_number(ctx, idx));
    case DUK_TYPE_STRING:
    case DUK_TYPE_OBJECT:
    case DUK_TYPE_BUFFER:
        return RegisterHeapValue(rt, ctx, idx);
    default: {
        // Pointers and light functions live in the value itself: hand out
        // their object form, which has an address.
        duk_dup(ctx, idx);
        // Each call makes a new object, so the same pointer value registered twice gives two
        // handles.
        duk_to_object(ctx, -1);
        void* ref = RegisterHeapValue(rt, ctx, -1);
        duk_pop(ctx);
        return ref;
    }
    }
}

bool PushValue(Runtime* rt, duk_context* ctx, void* ref) {
    Handle* handle = FindHandle(rt, ref);
    if (!handle) return false;
    switch (handle->kind) {
    case HandleKind::Undefined:
        duk_push_undefined(ctx);
        return true;
    case HandleKind::Null:
        duk_push_null(ctx);
        return true;
    case HandleKind::True:
        duk_push_true(ctx);
        return true;
    case HandleKind::False:
        duk_push_false(ctx);
        return true;
    case HandleKind::Number:
        duk_push_number(ctx, handle->number);
        return true;
    case HandleKind::String:
    case HandleKind::Symbol:
    case HandleKind::Object:
    case HandleKind::Buffer:
        duk_push_heapptr(ctx, ref);
        return true;
    case HandleKind::PropertyId:
        return false;
    }
    return false;
}

// One permanent record per name, so equal names give the same id. It has to be permanent because
// propertyIds keeps a raw pointer that sweeps do not update. name must be zero-terminated and not
// null.
Handle* PropertyIdFor(Runtime* rt, const wchar_t* name) {
    try {
        std::wstring key(name);
        auto found = rt->propertyIds.find(key);
        if (found != rt->propertyIds.end()) return found->second;
        auto handle = std::make_unique<Handle>(HandleKind::PropertyId);
        handle->permanent = true;
        handle->key = WideToEngineText(key.data(), key.size());
        rt->handles.emplace(handle.get(), handle.get());
        try {
            rt->propertyIds.emplace(std::move(key), handle.get());
        } catch (...) {
            rt->handles.erase(handle.get());
            throw;
        }
        return handle.release();
    } catch (...) {
        return nullptr;
    }
}

void Pin(Runtime* rt, void* ref) {
    if (Handle* handle = FindHandle(rt, ref)) ++handle->pins;
}

void Unpin(Runtime* rt, void* ref) {
    Handle* handle = FindHandle(rt, ref);
    if (handle && handle->pins > 0) --handle->pins;
}

unsigned AddRef(Handle* handle) {
    handle->condemned = false;
    return ++handle->refs;
}

// Reaching 0 frees nothing: the record waits for a sweep. Extra calls stay at 0 instead of
// wrapping.
unsigned Release(Handle* handle) {
    if (handle->refs > 0) --handle->refs;
    return handle->refs;
}

// Marks, selects, then frees. The stack scan stamps the handles it meets with this sweep's epoch,
// so old marks need no resetting. A handle neither held nor stamped is condemned by one sweep and
// dropped by the next, or dropped at once when full is set; being seen in between clears the mark.
void SweepHandles(Runtime* rt, duk_context* ctx, bool full) {
    SweepMark mark{rt, ++rt->sweepEpoch};
    if (mark.epoch == 0) mark.epoch = ++rt->sweepEpoch;  // 0 means "never seen"
    std::vector<uint32_t> slots;
    std::vector<Handle*> dead;
    try {
        // Room for the worst case is taken before anything is erased, so the push_backs in the
        // loop cannot throw halfway and lose a slot or a record.
        slots.reserve(rt->handles.size());
        dead.reserve(rt->handles.size());
    } catch (...) {
        return;  // try again at the next sweep
    }
    VisitStackWords(MarkStackWord, &mark);
    size_t loose = 0;
    for (auto it = rt->handles.begin(); it != rt->handles.end();) {
        Handle* handle = it->second;
        bool held = handle->permanent || handle->refs > 0 || handle->pins > 0;
        if (held || handle->seenInSweep == mark.epoch) {
            handle->condemned = false;
            if (!held) ++loose;
            ++it;
            continue;
        }
        if (!full && !handle->condemned) {
            handle->condemned = true;
            ++loose;
            ++it;
            continue;
        }
        if (handle->slot != kNoSlot) slots.push_back(handle->slot);
        dead.push_back(handle);
        // Leaves the map before its slot is cleared, so a finaliser run by the clearing cannot
        // look up a record that is about to be deleted.
        it = rt->handles.erase(it);
    }
    if (!slots.empty()) {
        // Values whose last reference this was are freed (and finalised) here.
        SlotList list{rt, slots.data(), slots.size()};
        duk_safe_call(ctx, ClearSlots, &list, 0, 1);
        duk_pop(ctx);
    }
    for (Handle* handle : dead) delete handle;
    rt->createdSinceSweep = 0;
    rt->looseAfterSweep = loose;
}

void SweepHandlesIfDue(Runtime* rt, duk_context* ctx) {
    // With 500 loose handles left, the next sweep waits for 4096 new ones; with 10000 left, for
    // 10000. The cost of walking the loose handles thus stays in proportion to the number created.
    if (rt->createdSinceSweep >= std::max<size_t>(kSweepMinimum, rt->looseAfterSweep))
        SweepHandles(rt, ctx, false);
}

// ---- the runtime's exception ------------------------------------------------------

void StorePendingException(Runtime* rt, duk_context* ctx) {
    duk_push_heapptr(ctx, rt->slots);
    duk_dup(ctx, -2);
    duk_put_prop_index(ctx, -2, kExceptionSlot);
    duk_pop_2(ctx);
    rt->hasException = true;
}

// Leaves the slot and hasException as they are; ClearPendingException is the separate step that
// resets them.
void PushPendingException(Runtime* rt, duk_context* ctx) {
    duk_push_heapptr(ctx, rt->slots);
    duk_get_prop_index(ctx, -1, kExceptionSlot);
    duk_remove(ctx, -2);
}

void ClearPendingException(Runtime* rt, duk_context* ctx) {
    duk_push_heapptr(ctx, rt->slots);
    duk_push_undefined(ctx);
    duk_put_prop_index(ctx, -2, kExceptionSlot);
    duk_pop(ctx);
    rt->hasException = false;
}

void PushHelper(Context* context, duk_context* ctx, ContextHelper helper) {
    duk_push_heapptr(ctx, context->helpers);
    duk_get_prop_index(ctx, -1, helper);
    duk_remove(ctx, -2);
}

}  // namespace pv::engine

// udata is the Runtime itself, as in the allocator callbacks. A relaxed load is enough because the
// flag is read alone and orders no other memory.
extern "C" int PvEngineTimeoutCheck(void* udata) {
    return static_cast<pv::engine::Runtime*>(udata)->disabled.load(std::memory_order_relaxed) ? 1 : 0;
}
