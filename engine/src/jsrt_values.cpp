// Primitive values, conversions, comparisons and error objects.
#include <cmath>

#include "ChakraCore.h"
#include "src/api.h"
#include "src/text_codec.h"

using namespace pv::engine;

namespace {

// Converts between host values and script values, and compares and classifies them. An entry point
// clears its output first, so a failed call leaves a known value there, then enters the current
// context through a Scope and looks up any handle passed in. After that it either answers from the
// Handle record or runs Duktape inside Protected. Boolean and number conversions work on records
// alone; strings, errors and comparisons need the engine. C++ conversions that can throw stay
// outside Protected, since a Duktape error jumps over destructors.
JsErrorCode Singleton(JsValueRef* out, Handle Runtime::*which) {
    if (!ClearOutput<JsValueRef>(out, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    *out = &(scope.runtime->*which);
    return JsNoError;
}

// MakeNumber never calls Duktape, so no protected call is needed, and running out of memory
// arrives here as nullptr.
JsErrorCode NewNumber(double value, JsValueRef* out) {
    if (!ClearOutput<JsValueRef>(out, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    void* ref = MakeNumber(scope.runtime, value);
    if (!ref) return JsErrorOutOfMemory;
    *out = ref;
    return JsNoError;
}

// The caller has already entered the context and passes its Scope on. It also owns the text,
// outside the protected call, so a Duktape error during the push skips no destructor.
JsErrorCode NewString(const std::string& text, JsValueRef* out, Scope& scope) {
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        duk_push_lstring(ctx, text.data(), text.size());
        *out = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

// ECMAScript ToInt32.
int ToInt32(double value) {
    // NaN and the infinities become 0; casting them to int would be undefined.
    if (!std::isfinite(value)) return 0;
    // Wraps modulo 2^32, then moves the upper half below zero, so the final cast is in range.
    // 4294967295 passes through, is at least 2147483648 and ends as -1; -1.5 truncates to -1, is
    // lifted to 4294967295 and also ends as -1.
    double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    if (wrapped >= 2147483648.0) wrapped -= 4294967296.0;
    return static_cast<int>(wrapped);
}

// The message may be any registered value and is stored unconverted: a number 5 stays a number in
// the message property.
JsErrorCode NewError(JsValueRef message, JsValueRef* error, duk_errcode_t kind) {
    if (!ClearOutput<JsValueRef>(error, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* text = FindValue(scope.runtime, message);
    if (!text) return JsErrorInvalidArgument;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        duk_push_error_object(ctx, kind, "%s", "");
        if (text->kind != HandleKind::Undefined) {
            // As `new Error(message)` leaves it, but without converting it.
            duk_push_string(ctx, "message");
            PushValue(scope.runtime, ctx, message);
            // The stack is error, key, value, so -3 is the error object. Defining instead of
            // assigning sets the attributes exactly; not being enumerable keeps the message out of
            // for-in loops.
            duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE |
                                      DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE);
        }
        *error = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

}  // namespace

CHAKRA_API JsGetUndefinedValue(JsValueRef* undefinedValue) {
    return Singleton(undefinedValue, &Runtime::undefinedValue);
}

CHAKRA_API JsGetNullValue(JsValueRef* nullValue) { return Singleton(nullValue, &Runtime::nullValue); }

CHAKRA_API JsGetTrueValue(JsValueRef* trueValue) { return Singleton(trueValue, &Runtime::trueValue); }

CHAKRA_API JsGetFalseValue(JsValueRef* falseValue) { return Singleton(falseValue, &Runtime::falseValue); }

CHAKRA_API JsBoolToBoolean(bool value, JsValueRef* booleanValue) {
    return Singleton(booleanValue, value ? &Runtime::trueValue : &Runtime::falseValue);
}

CHAKRA_API JsBooleanToBool(JsValueRef value, bool* boolValue) {
    if (!ClearOutput(boolValue, false)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle || (handle->kind != HandleKind::True && handle->kind != HandleKind::False))
        return JsErrorInvalidArgument;
    *boolValue = handle->kind == HandleKind::True;
    return JsNoError;
}

CHAKRA_API JsDoubleToNumber(double doubleValue, JsValueRef* value) { return NewNumber(doubleValue, value); }

CHAKRA_API JsIntToNumber(int intValue, JsValueRef* value) { return NewNumber(intValue, value); }

// Reads the record without converting, so a string "5" is refused. The output is then 0, which is
// also a valid result; only the return code tells the two apart.
CHAKRA_API JsNumberToDouble(JsValueRef value, double* doubleValue) {
    if (!ClearOutput(doubleValue, 0.0)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle || handle->kind != HandleKind::Number) return JsErrorInvalidArgument;
    *doubleValue = handle->number;
    return JsNoError;
}

// Out-of-range numbers wrap and are not reported as errors: 4294967297 gives 1.
CHAKRA_API JsNumberToInt(JsValueRef value, int* intValue) {
    if (!ClearOutput(intValue, 0)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle || handle->kind != HandleKind::Number) return JsErrorInvalidArgument;
    *intValue = ToInt32(handle->number);
    return JsNoError;
}

CHAKRA_API JsPointerToString(const wchar_t* stringValue, size_t stringLength, JsValueRef* value) {
    if (!ClearOutput<JsValueRef>(value, nullptr) || !stringValue) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    std::string text;
    // The conversion allocates and may throw; the exception becomes an error code here so that it
    // does not leave the exported function.
    try {
        text = WideToEngineText(stringValue, stringLength);
    } catch (...) {
        return JsErrorOutOfMemory;
    }
    return NewString(text, value, scope);
}

CHAKRA_API JsCreateString(const char* content, size_t length, JsValueRef* value) {
    if (!ClearOutput<JsValueRef>(value, nullptr) || !content) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    std::string text;
    try {
        text = Utf8ToEngineText(content, length);
    } catch (...) {
        return JsErrorOutOfMemory;
    }
    return NewString(text, value, scope);
}

// The wide text is built on the first call and cached in the handle record, so later calls return
// the same pointer. The buffer goes when a sweep drops the record, so the host must keep the
// handle referenced or on its stack while reading.
CHAKRA_API JsStringToPointer(JsValueRef value, const wchar_t** stringValue, size_t* stringLength) {
    bool haveOutputs = ClearOutput<const wchar_t*>(stringValue, nullptr);
    // ClearOutput stands left of the && so that the length is cleared even when the first pointer
    // was null.
    haveOutputs = ClearOutput<size_t>(stringLength, 0) && haveOutputs;
    if (!haveOutputs) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle || handle->kind != HandleKind::String) return JsErrorInvalidArgument;
    if (!handle->wide) {
        // The bytes stay put after the pop: the handle keeps the string alive.
        const char* bytes = nullptr;
        duk_size_t size = 0;
        JsErrorCode rc = Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
            duk_push_heapptr(ctx, value);
            bytes = duk_get_lstring(ctx, -1, &size);
            return JsNoError;
        });
        if (rc) return rc;
        // Runs after the protected call has returned, because it builds C++ objects with
        // destructors. A failure leaves wide unset, and the next call tries again.
        try {
            handle->wide = std::make_unique<std::wstring>(EngineTextToWide(bytes, size));
        } catch (...) {
            return JsErrorOutOfMemory;
        }
    }
    // c_str(): hosts often read the buffer up to its terminator.
    *stringValue = handle->wide->c_str();
    *stringLength = handle->wide->size();
    return JsNoError;
}

CHAKRA_API JsConvertValueToString(JsValueRef value, JsValueRef* stringValue) {
    if (!ClearOutput<JsValueRef>(stringValue, nullptr)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle) return JsErrorInvalidArgument;
    if (handle->kind == HandleKind::String) {
        *stringValue = value;
        return JsNoError;
    }
    // For an object, duk_to_string may call the script's own toString or valueOf, hence
    // MayRunScript.
    return Protected(scope, Effects::MayRunScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, value);
        duk_to_string(ctx, -1);
        *stringValue = RegisterValue(scope.runtime, ctx, -1);
        return JsNoError;
    });
}

// Lets the engine compare the values, since comparing handles would be wrong for numbers: 3
// created twice has two handles but is equal, and NaN with one handle is not equal to itself.
CHAKRA_API JsStrictEquals(JsValueRef object1, JsValueRef object2, bool* result) {
    if (!ClearOutput(result, false)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    if (!FindValue(scope.runtime, object1) || !FindValue(scope.runtime, object2)) return JsErrorInvalidArgument;
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, object1);
        PushValue(scope.runtime, ctx, object2);
        *result = duk_strict_equals(ctx, -2, -1) != 0;
        return JsNoError;
    });
}

// Primitives and plain buffers are answered from the kind stored at registration.
// HandleKind::Object covers functions, arrays, errors and more alike, so it goes on to the engine.
CHAKRA_API JsGetValueType(JsValueRef value, JsValueType* type) {
    if (!ClearOutput(type, JsUndefined)) return JsErrorNullArgument;
    Scope scope;
    if (JsErrorCode rc = EnterContext(scope)) return rc;
    Handle* handle = FindValue(scope.runtime, value);
    if (!handle) return JsErrorInvalidArgument;
    switch (handle->kind) {
    case HandleKind::Undefined:
        *type = JsUndefined;
        return JsNoError;
    case HandleKind::Null:
        *type = JsNull;
        return JsNoError;
    case HandleKind::True:
    case HandleKind::False:
        *type = JsBoolean;
        return JsNoError;
    case HandleKind::Number:
        *type = JsNumber;
        return JsNoError;
    case HandleKind::String:
        *type = JsString;
        return JsNoError;
    case HandleKind::Symbol:
        *type = JsSymbol;
        return JsNoError;
    case HandleKind::Buffer:  // Duktape's plain buffers act as Uint8Arrays
        *type = JsTypedArray;
        return JsNoError;
    default:
        break;
    }
    // The internal class, read without running any script (no getters).
    return Protected(scope, Effects::NoScript, [&](duk_context* ctx) {
        PushValue(scope.runtime, ctx, value);
        // Tested before the class number so that anything callable is reported as a function,
        // whatever its class.
        if (duk_is_callable(ctx, -1)) {
            *type = JsFunction;
            return JsNoError;
        }
        duk_inspect_value(ctx, -1);
        duk_get_prop_string(ctx, -1, "class");
        // Class numbers of Duktape 2.x (duk_hobject.h).
        switch (duk_get_int(ctx, -1)) {
        case 2:
            *type = JsArray;
            break;
        case 7:
            *type = JsError;
            break;
        case 19:
            *type = JsArrayBuffer;
            break;
        case 20:
            *type = JsDataView;
            break;
        case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29:
            *type = JsTypedArray;
            break;
        default:
            *type = JsObject;
            break;
        }
        return JsNoError;
    });
}

CHAKRA_API JsCreateError(JsValueRef message, JsValueRef* error) {
    return NewError(message, error, DUK_ERR_ERROR);
}

CHAKRA_API JsCreateTypeError(JsValueRef message, JsValueRef* error) {
    return NewError(message, error, DUK_ERR_TYPE_ERROR);
}
