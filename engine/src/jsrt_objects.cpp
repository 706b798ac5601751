// Objects, arrays, properties and external objects.
#include <new>

#include "ChakraCore.h"
#include "src/api.h"

using namespace pv::engine;

namespace {

// Gives nullptr for a value handle as well as for an unknown ref, so a caller that passes a value
// where a property id belongs gets JsErrorInvalidArgument. It is the counterpart of FindValue,
// which turns property ids away.
Handle* FindPropertyId(Runtime* rt, JsPropertyIdRef id) {
    Handle* handle = FindHandle(rt, id);
    return handle && handle->kind == HandleKind::PropertyId ? handle : nullptr;
}

// Passes the length explicitly, so a key containing a NUL character is not cut short there.
void PushKey(duk_context* ctx, const Handle* id) { duk_push_lstring(ctx, id->key.data(), id->key.size()); }

// Shared path for entry points that only need one fresh value on the stack. push must leave
// exactly that value on top, because RegisterValue reads index -1. It is a plain function pointer,
// so the lambdas passed in cannot capture anything. *out is written only after registration
// succeeds, so it stays null if Duktape runs out of memory.
JsErrorCode NewObject(JsValueRef* out, void (*push)(duk_context*)) {
    if (!ClearOutput<JsValueRef>(out, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        push(ctx);
        *out = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

// obj[key] = value with sloppy rules: Duktape's C API assigns strictly.
void AssignSloppily(Scope& scope, duk_context* ctx, JsValueRef object, JsValueRef value) {
    // The caller must have pushed the key last. Its absolute index is saved because the pushes
    // below move the top: with the key at 4, the helper lands at 5, the object at 6, the key's
    // copy at 7 and the value at 8. The call replaces 5 to 8 with one result, which Protected
    // discards along with the key.
    duk_idx_t key = duk_get_top_index(ctx);
    PushHelper(scope.context, ctx, kHelperSloppySet);
    PushValue(scope.runtime, ctx, object);
    duk_dup(ctx, key);
    PushValue(scope.runtime, ctx, value);
    duk_call(ctx, 3);
}

}  // namespace

CHAKRA_API JsCreateObject(JsValueRef* object) {
    return NewObject(object, [](duk_context* ctx) { duk_push_object(ctx); });
}

// EnterContext sets scope.ctx to the current context's thread, so this is the global object of
// that context and not one shared by the runtime.
CHAKRA_API JsGetGlobalObject(JsValueRef* globalObject) {
    return NewObject(globalObject, [](duk_context* ctx) { duk_push_global_object(ctx); });
}

CHAKRA_API JsCreateArray(unsigned int length, JsValueRef* result) {
    if (!ClearOutput<JsValueRef>(result, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        // The new array starts at length 0. Assigning length creates no elements, so a length of 5
        // gives five holes that read as undefined, and a large length does not fill memory with
        // slots.
        duk_push_array(ctx);
        // Pushed as unsigned: 3000000000 must stay positive, since a negative number is no valid
        // array length.
        duk_push_uint(ctx, length);
        // The number is on top, so the array is at -2. The put pops the number and leaves the
        // array at -1 for RegisterValue.
        duk_put_prop_string(ctx, -2, "length");
        *result = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

CHAKRA_API JsGetPropertyIdFromName(const wchar_t* name, JsPropertyIdRef* propertyId) {
    // ClearOutput stands first in the condition, so *propertyId is cleared even when name is null.
    if (!ClearOutput<JsPropertyIdRef>(propertyId, nullptr) || !name) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    // No Protected call here: PropertyIdFor reports failure by returning null, which is passed on
    // as lack of memory.
    Handle* id = PropertyIdFor(scope.runtime, name);
    if (!id) return JsErrorOutOfMemory;
    *propertyId = id;
    return JsNoError;
}

CHAKRA_API JsGetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef* value) {
    if (!ClearOutput<JsValueRef>(value, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    // Handles are resolved before the protected call, so a bad argument is reported as an error
    // code and leaves no exception pending.
    Handle* id = FindPropertyId(scope.runtime, propertyId);
    if (!id) return JsErrorInvalidArgument;
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, object);
        PushKey(ctx, id);
        // Replaces the key with the property's value, which a getter may compute. A missing
        // property is no error: the host receives a handle to undefined.
        duk_get_prop(ctx, -2);
        *value = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

CHAKRA_API JsSetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef value,
                         bool useStrictRules) {
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    Handle* id = FindPropertyId(scope.runtime, propertyId);
    if (!id || !FindValue(scope.runtime, value)) return JsErrorInvalidArgument;
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        // The strict branch lets Duktape throw on a refused write, such as one to a read-only
        // property, and the host then sees JsErrorScriptException. The other branch goes through
        // the sloppy helper.
        if (useStrictRules) {
            PushValue(scope.runtime, ctx, object);
            PushKey(ctx, id);
            PushValue(scope.runtime, ctx, value);
            duk_put_prop(ctx, -3);
        } else {
            // Only the key is pushed here, because AssignSloppily expects it on top and pushes the
            // object and value itself.
            PushKey(ctx, id);
            AssignSloppily(scope, ctx, object, value);
        }
        return JsNoError;
    });
}

CHAKRA_API JsDefineProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef propertyDescriptor,
                            bool* result) {
    if (!ClearOutput(result, false)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, propertyDescriptor)) return rc;
    Handle* id = FindPropertyId(scope.runtime, propertyId);
    if (!id) return JsErrorInvalidArgument;
    // Object.defineProperty reads the descriptor and throws the TypeErrors.
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushHelper(scope.context, ctx, kHelperDefineProperty);
        PushValue(scope.runtime, ctx, object);
        PushKey(ctx, id);
        PushValue(scope.runtime, ctx, propertyDescriptor);
        // A refused definition throws, so the assignment below is skipped. The host gets
        // JsErrorScriptException with *result still false, not JsNoError with false.
        duk_call(ctx, 3);
        *result = true;
        return JsNoError;
    });
}

CHAKRA_API JsSetPrototype(JsValueRef object, JsValueRef prototypeObject) {
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    Handle* proto = FindValue(scope.runtime, prototypeObject);
    if (!proto) return JsErrorInvalidArgument;
    // A handle to JavaScript null is accepted and leaves the object without a prototype. Other
    // primitives, such as undefined or a number, are rejected here before the helper runs.
    if (proto->kind != HandleKind::Object && proto->kind != HandleKind::Null) return JsErrorArgumentNotObject;
    // Object.setPrototypeOf refuses cycles and non-extensible objects.
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushHelper(scope.context, ctx, kHelperSetPrototypeOf);
        PushValue(scope.runtime, ctx, object);
        PushValue(scope.runtime, ctx, prototypeObject);
        duk_call(ctx, 2);
        return JsNoError;
    });
}

CHAKRA_API JsGetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef* result) {
    if (!ClearOutput<JsValueRef>(result, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    // The index may be any value, not just a number. Duktape coerces it to a property key, so the
    // number 3 and the string "3" reach the same property, and an object used as index may run its
    // toString.
    if (!FindValue(scope.runtime, index)) return JsErrorInvalidArgument;
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, object);
        PushValue(scope.runtime, ctx, index);
        duk_get_prop(ctx, -2);
        *result = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

CHAKRA_API JsSetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef value) {
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (JsErrorCode rc = CheckObject(scope.runtime, object)) return rc;
    if (!FindValue(scope.runtime, index) || !FindValue(scope.runtime, value)) return JsErrorInvalidArgument;
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        // The key goes first, as AssignSloppily requires. There is no strict option here, unlike
        // JsSetProperty.
        PushValue(scope.runtime, ctx, index);
        AssignSloppily(scope, ctx, object, value);
        return JsNoError;
    });
}

CHAKRA_API JsCreateExternalObject(void* data, JsFinalizeCallback finalizeCallback, JsValueRef* object) {
    if (!ClearOutput<JsValueRef>(object, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Runtime* rt = scope.runtime;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        duk_push_object(ctx);
        // A heap pointer may be pushed only while its object is still reachable, so the runtime
        // must keep externalFinalizer alive for as long as external objects can be created.
        duk_push_heapptr(ctx, rt->externalFinalizer);
        // Pops the finalizer function, which leaves the new object at -1 for registration. The
        // insertion further down may throw a C++ exception. InvokeBody catches it and returns
        // JsErrorOutOfMemory, with *object still null.
        duk_set_finalizer(ctx, -2);
        void* ref = RegisterValue(rt, ctx, -1);
        // Last, so that a failure above never leads to a finaliser call for
        // data the host still owns.
        rt->externals.insert_or_assign(ref, External{data, finalizeCallback});
        *object = ref;
        return JsNoError;
    });
}

CHAKRA_API JsGetExternalData(JsValueRef object, void** externalData) {
    if (!ClearOutput<void*>(externalData, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (!FindValue(scope.runtime, object)) return JsErrorInvalidArgument;
    // The table is keyed by the handle itself, so this lookup needs no Duktape call.
    auto it = scope.runtime->externals.find(object);
    // A value without an entry is an error here, while JsHasExternalData answers false with
    // JsNoError. An external object created with null data succeeds and yields null, so the return
    // code tells the two cases apart.
    if (it == scope.runtime->externals.end()) return JsErrorInvalidArgument;
    *externalData = it->second.data;
    return JsNoError;
}

CHAKRA_API JsHasExternalData(JsValueRef object, bool* value) {
    if (!ClearOutput(value, false)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (!FindValue(scope.runtime, object)) return JsErrorInvalidArgument;
    *value = scope.runtime->externals.count(object) != 0;
    return JsNoError;
}
