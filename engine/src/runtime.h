// Runtimes, contexts and the handles the interface gives out.
//
// A runtime is one Duktape heap; a context is a Duktape thread with its own
// global environment. A value handle is the Duktape heap pointer of the value
// (objects and strings never move, so one value always gives one handle), or,
// for numbers and the four singletons, the address of a Handle record.
// Every handle given out is registered; a registered heap value is kept alive
// from a slot of the heap stash until the handle is dropped. A handle with no
// JsAddRef count and no running native callback holding it is dropped once a
// sweep finds it neither on the calling thread's stack (two sweeps in a row)
// nor wanted by a full collection.
//
// Functions marked "(protected)" call Duktape in ways that may throw: they run
// only inside duk_safe_call or a Duktape/C function, and hold no C++ objects
// with destructors across those calls, since a Duktape error jumps over them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ChakraCore.h"
#include "duktape.h"

namespace pv::engine {

enum class HandleKind : uint8_t {
    Undefined,
    Null,
    True,
    False,
    Number,
    String,
    Symbol,
    Object,
    Buffer,
    PropertyId,
};

constexpr uint32_t kNoSlot = UINT32_MAX;
// The slot of the runtime's pending exception, made with the heap: storing
// into an existing element allocates nothing and calls nothing, so it works
// even when memory or native stack has run out.
constexpr uint32_t kExceptionSlot = 0;

struct Handle {
    explicit Handle(HandleKind k) : kind(k) {}
    HandleKind kind;
    bool permanent = false;
    bool condemned = false;     // unseen at the last sweep
    uint32_t refs = 0;          // JsAddRef count
    uint32_t pins = 0;          // native callbacks running with it as an argument
    uint32_t slot = kNoSlot;    // stash slot keeping a heap value alive
    uint32_t seenInSweep = 0;
    double number = 0;
    std::unique_ptr<std::wstring> wide;  // JsStringToPointer's buffer
    std::string key;                     // a property id's name, as engine text
};

struct Runtime;

struct External {
    void* data = nullptr;
    JsFinalizeCallback finalize = nullptr;
};

struct Context {
    Runtime* runtime = nullptr;
    duk_context* thread = nullptr;
    uint32_t slot = kNoSlot;     // stash slot of the thread object
    uint32_t helpersSlot = kNoSlot;
    void* helpers = nullptr;     // array of this context's built-ins, see ContextHelper
    unsigned refs = 0;
};

// Built-ins of a context, captured before any script can replace them.
enum ContextHelper : duk_uarridx_t {
    kHelperDefineProperty,
    kHelperSetPrototypeOf,
    kHelperSloppySet,
};

struct Runtime {
    duk_context* heap = nullptr;
    unsigned attributes = 0;

    std::atomic<size_t> memoryLimit{SIZE_MAX};
    size_t memoryUsed = 0;
    uint32_t refusedAllocations = 0;  // counts allocations refused by the limit

    std::atomic<bool> disabled{false};
    std::atomic<const void*> activeThread{nullptr};
    bool hasException = false;        // the value is in kExceptionSlot

    std::unordered_map<void*, Handle*> handles;
    std::unordered_map<std::wstring, Handle*> propertyIds;
    std::vector<std::unique_ptr<Context>> contexts;
    // External objects by heap pointer. Kept on this side, where no script
    // can copy or forge the tag; the object's finaliser removes its entry.
    std::unordered_map<void*, External> externals;

    void* slots = nullptr;            // the stash array behind Handle::slot
    std::vector<uint32_t> freeSlots;
    uint32_t nextSlot = 0;
    void* externalFinalizer = nullptr;  // the Duktape/C finaliser of external objects

    uint32_t createdSinceSweep = 0;
    uint32_t sweepEpoch = 0;
    size_t looseAfterSweep = 0;

    Handle undefinedValue{HandleKind::Undefined};
    Handle nullValue{HandleKind::Null};
    Handle trueValue{HandleKind::True};
    Handle falseValue{HandleKind::False};
};

// ---- runtimes and contexts ----------------------------------------------

// nullptr when the heap cannot be made.
Runtime* CreateRuntime(unsigned attributes);
void DestroyRuntime(Runtime* runtime);
bool IsLiveRuntime(Runtime* runtime);

// nullptr when out of memory. `work` is the Duktape thread to run on.
Context* CreateContext(Runtime* runtime, duk_context* work);
Context* FindContext(void* ref);

Context* CurrentContext();
void SetCurrentContextOfThread(Context* context);
const void* ThisThread();

// The thread to call Duktape on for this runtime: the current context's when
// it belongs to the runtime, else the heap's own.
duk_context* WorkThread(Runtime* runtime);
Runtime* RuntimeOf(duk_context* ctx);

// ---- handles ---------------------------------------------------------------

Handle* FindHandle(Runtime* runtime, void* ref);

// A new number handle; nullptr when out of memory.
void* MakeNumber(Runtime* runtime, double value);

// Registers the value at idx and returns its handle (protected).
void* RegisterValue(Runtime* runtime, duk_context* ctx, duk_idx_t idx);

// Pushes the value of a registered value handle; false (nothing pushed) for
// an unknown handle or a property id.
bool PushValue(Runtime* runtime, duk_context* ctx, void* ref);

// nullptr when out of memory.
Handle* PropertyIdFor(Runtime* runtime, const wchar_t* name);

void Pin(Runtime* runtime, void* ref);
void Unpin(Runtime* runtime, void* ref);

// Counts on a handle; they never throw.
unsigned AddRef(Handle* handle);
unsigned Release(Handle* handle);

// Drops unreferenced handles that the stack no longer holds; `full` drops
// them at once instead of after two sweeps. Runs Duktape in a safe call.
void SweepHandles(Runtime* runtime, duk_context* ctx, bool full);
void SweepHandlesIfDue(Runtime* runtime, duk_context* ctx);

// ---- the runtime's exception ----------------------------------------------

// Moves the value on top of the stack into the pending exception. These
// never throw (see kExceptionSlot), so they need no protected call.
void StorePendingException(Runtime* runtime, duk_context* ctx);
void PushPendingException(Runtime* runtime, duk_context* ctx);
void ClearPendingException(Runtime* runtime, duk_context* ctx);
// Pushes the helper of a context.
void PushHelper(Context* context, duk_context* ctx, ContextHelper helper);

// Hidden keys: scripts cannot reach them.
#define PV_HIDDEN(name) DUK_HIDDEN_SYMBOL("pv." name)
inline constexpr const char* kKeyNative = PV_HIDDEN("native");
inline constexpr const char* kKeyNativeState = PV_HIDDEN("nativeState");

}  // namespace pv::engine
