// The JsRT C interface of the script engine, as the published ChakraCore
// interface declares it: types, enumerations, callbacks and the entry points
// that ChakraCore.dll exports. The host loads the library at run time and
// resolves the entry points by their plain names.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__) || defined(_M_IX86)
// Fixes the binary contract between host and engine: calling convention, opaque handles, numeric
// codes and function signatures. A host creates a runtime, creates a context in it and makes that
// context current before it runs scripts or creates values. Results come back through pointer
// parameters, while the return value is an error code to test after each call. Native functions
// enter script through JsCreateFunction, and an exception raised by script stays pending until
// JsGetAndClearException takes it.
#define CHAKRA_CALLBACK __stdcall
#else
#define CHAKRA_CALLBACK
#endif

#if defined(PV_ENGINE_BUILD)
// extern "C" removes C++ name mangling, but 32-bit stdcall names normally still carry their
// argument size, as in JsRelease@8. A lookup by plain name works only if the export table holds
// the plain name.
#define CHAKRA_API extern "C" __declspec(dllexport) JsErrorCode CHAKRA_CALLBACK
#else
// Without an import library these declarations serve for their types; a direct call would then
// fail to link.
#define CHAKRA_API extern "C" JsErrorCode CHAKRA_CALLBACK
#endif

// All of these handles are void*, so the compiler accepts a context where a value or a property id
// is expected. Passing the right kind is up to the caller.
typedef void* JsRef;
typedef void* JsRuntimeHandle;
typedef JsRef JsContextRef;
typedef JsRef JsValueRef;
typedef JsRef JsPropertyIdRef;
// DWORD_PTR in the published interface: pointer-sized and unsigned.
typedef uintptr_t JsSourceContext;

#define JS_INVALID_REFERENCE 0
#define JS_INVALID_RUNTIME_HANDLE 0
// All bits set, the largest value of the unsigned type, so it must not be used as an ordinary
// context number.
#define JS_SOURCE_CONTEXT_NONE ((JsSourceContext)-1)

// The fixed underlying type keeps the codes at 32 bits on both sides of the library. The upper
// half holds the category and the lower half a running number: JsErrorScriptCompile is 0x30002,
// and masking it with 0xFFFF0000 gives JsErrorCategoryScript. Most members get their values by
// counting, so inserting or moving one would renumber those after it in the category.
enum JsErrorCode : unsigned int {
    JsNoError = 0,

    JsErrorCategoryUsage = 0x10000,
    JsErrorInvalidArgument,
    JsErrorNullArgument,
    JsErrorNoCurrentContext,
    // Reported while an exception is pending; most calls fail this way until it has been cleared.
    JsErrorInExceptionState,
    JsErrorNotImplemented,
    JsErrorWrongThread,
    JsErrorRuntimeInUse,
    JsErrorBadSerializedScript,
    JsErrorInDisabledState,
    JsErrorCannotDisableExecution,
    JsErrorHeapEnumInProgress,
    JsErrorArgumentNotObject,
    JsErrorInProfileCallback,
    JsErrorInThreadServiceCallback,
    JsErrorCannotSerializeDebugScript,
    JsErrorAlreadyDebuggingContext,
    JsErrorAlreadyProfilingContext,
    JsErrorIdleNotEnabled,
    // Lacks the Error prefix but counts on as 0x10013, so it is a failure like its neighbours.
    // Test for JsNoError rather than going by names.
    JsCannotSetProjectionEnqueueCallback,
    JsErrorCannotStartProjection,
    JsErrorInObjectBeforeCollectCallback,
    JsErrorObjectNotInspectable,
    JsErrorPropertyNotSymbol,
    JsErrorPropertyNotString,
    JsErrorInvalidContext,
    JsInvalidModuleHostInfoKind,
    JsErrorModuleParsed,
    JsNoWeakRefRequired,
    JsErrorPromisePending,
    JsErrorModuleNotEvaluated,

    JsErrorCategoryEngine = 0x20000,
    JsErrorOutOfMemory,
    JsErrorBadFPUState,

    JsErrorCategoryScript = 0x30000,
    JsErrorScriptException,
    JsErrorScriptCompile,
    JsErrorScriptTerminated,
    JsErrorScriptEvalDisabled,

    JsErrorCategoryFatal = 0x40000,
    JsErrorFatal,
    JsErrorWrongRuntime,

    JsErrorCategoryDiagError = 0x50000,
    JsErrorDiagAlreadyInDebugMode,
    JsErrorDiagNotInDebugMode,
    JsErrorDiagNotAtBreak,
    JsErrorDiagInvalidHandle,
    JsErrorDiagObjectNotFound,
    JsErrorDiagUnableToPerformAction,
};

// Each attribute is one bit, so they combine with |: 0x02 and 0x10 make 0x12. In C++ the result is
// an integer and needs a cast back to this type.
enum JsRuntimeAttributes {
    JsRuntimeAttributeNone = 0x00000000,
    JsRuntimeAttributeDisableBackgroundWork = 0x00000001,
    JsRuntimeAttributeAllowScriptInterrupt = 0x00000002,
    JsRuntimeAttributeEnableIdleProcessing = 0x00000004,
    JsRuntimeAttributeDisableNativeCodeGeneration = 0x00000008,
    JsRuntimeAttributeDisableEval = 0x00000010,
    JsRuntimeAttributeEnableExperimentalFeatures = 0x00000020,
    JsRuntimeAttributeDispatchSetExceptionsToDebugger = 0x00000040,
    JsRuntimeAttributeDisableFatalOnOOM = 0x00000080,
    JsRuntimeAttributeDisableExecutablePageAllocation = 0x00000100,
};

// The kinds exclude each other: an array or a function is reported as such and not as JsObject, so
// a test for JsObject alone misses them.
enum JsValueType {
    JsUndefined = 0,
    JsNull = 1,
    JsNumber = 2,
    JsString = 3,
    JsBoolean = 4,
    JsObject = 5,
    JsFunction = 6,
    JsError = 7,
    JsArray = 8,
    JsSymbol = 9,
    JsArrayBuffer = 10,
    JsTypedArray = 11,
    JsDataView = 12,
};

typedef void(CHAKRA_CALLBACK* JsBackgroundWorkItemCallback)(void* callbackState);
typedef bool(CHAKRA_CALLBACK* JsThreadServiceCallback)(JsBackgroundWorkItemCallback callback,
                                                       void* callbackState);
// Receives the data pointer that was given to JsCreateExternalObject, not the script object.
typedef void(CHAKRA_CALLBACK* JsFinalizeCallback)(void* data);
// arguments[0] is `this`; argumentCount counts it.
typedef JsValueRef(CHAKRA_CALLBACK* JsNativeFunction)(JsValueRef callee, bool isConstructCall,
                                                      JsValueRef* arguments,
                                                      unsigned short argumentCount,
                                                      void* callbackState);

CHAKRA_API JsCreateRuntime(JsRuntimeAttributes attributes, JsThreadServiceCallback threadService,
                           JsRuntimeHandle* runtime);
CHAKRA_API JsCreateContext(JsRuntimeHandle runtime, JsContextRef* newContext);
// The current context belongs to the calling thread. Passing JS_INVALID_REFERENCE leaves none
// current, which is needed before JsDisposeRuntime, as a runtime still in use is refused.
CHAKRA_API JsSetCurrentContext(JsContextRef context);
CHAKRA_API JsDisposeRuntime(JsRuntimeHandle runtime);
CHAKRA_API JsRunScript(const wchar_t* script, JsSourceContext sourceContext,
                       const wchar_t* sourceUrl, JsValueRef* result);
CHAKRA_API JsConvertValueToString(JsValueRef value, JsValueRef* stringValue);
// The characters belong to the string value, so they must not be freed and are valid only while
// that value lives. The length is given separately because a script string may contain null
// characters.
CHAKRA_API JsStringToPointer(JsValueRef value, const wchar_t** stringValue, size_t* stringLength);
CHAKRA_API JsSetRuntimeMemoryLimit(JsRuntimeHandle runtime, size_t memoryLimit);
CHAKRA_API JsCreateObject(JsValueRef* object);
CHAKRA_API JsGetGlobalObject(JsValueRef* globalObject);
CHAKRA_API JsGetPropertyIdFromName(const wchar_t* name, JsPropertyIdRef* propertyId);
CHAKRA_API JsPointerToString(const wchar_t* stringValue, size_t stringLength, JsValueRef* value);
CHAKRA_API JsSetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef value,
                         bool useStrictRules);
// callbackState comes back as the last argument of each call to the native function, so whatever
// it points to must live as long as the function can be called.
CHAKRA_API JsCreateFunction(JsNativeFunction nativeFunction, void* callbackState,
                            JsValueRef* function);
CHAKRA_API JsCreateString(const char* content, size_t length, JsValueRef* value);
CHAKRA_API JsHasException(bool* hasException);
CHAKRA_API JsGetAndClearException(JsValueRef* exception);
CHAKRA_API JsCollectGarbage(JsRuntimeHandle runtime);
// The collector finds references on the stack but not those kept in the host's heap or globals.
// Such a reference needs JsAddRef, matched later by one JsRelease.
CHAKRA_API JsAddRef(JsRef ref, unsigned int* count);
CHAKRA_API JsRelease(JsRef ref, unsigned int* count);
CHAKRA_API JsGetNullValue(JsValueRef* nullValue);
CHAKRA_API JsCreateExternalObject(void* data, JsFinalizeCallback finalizeCallback,
                                  JsValueRef* object);
CHAKRA_API JsGetCurrentContext(JsContextRef* currentContext);
CHAKRA_API JsGetExternalData(JsValueRef object, void** externalData);
CHAKRA_API JsGetUndefinedValue(JsValueRef* undefinedValue);
CHAKRA_API JsStrictEquals(JsValueRef object1, JsValueRef object2, bool* result);
CHAKRA_API JsGetValueType(JsValueRef value, JsValueType* type);
CHAKRA_API JsHasExternalData(JsValueRef object, bool* value);
CHAKRA_API JsBoolToBoolean(bool value, JsValueRef* booleanValue);
CHAKRA_API JsCreateError(JsValueRef message, JsValueRef* error);
// Only records the exception. A native function calls this and then returns, and the script sees
// the throw at that point.
CHAKRA_API JsSetException(JsValueRef exception);
CHAKRA_API JsCreateTypeError(JsValueRef message, JsValueRef* error);
CHAKRA_API JsDefineProperty(JsValueRef object, JsPropertyIdRef propertyId,
                            JsValueRef propertyDescriptor, bool* result);
CHAKRA_API JsGetTrueValue(JsValueRef* trueValue);
CHAKRA_API JsGetFalseValue(JsValueRef* falseValue);
CHAKRA_API JsDoubleToNumber(double doubleValue, JsValueRef* value);
CHAKRA_API JsNumberToDouble(JsValueRef value, double* doubleValue);
CHAKRA_API JsSetPrototype(JsValueRef object, JsValueRef prototypeObject);
CHAKRA_API JsGetProperty(JsValueRef object, JsPropertyIdRef propertyId, JsValueRef* value);
CHAKRA_API JsBooleanToBool(JsValueRef value, bool* boolValue);
// The count includes the this value at index 0, so a call with two script arguments passes 3.
CHAKRA_API JsCallFunction(JsValueRef function, JsValueRef* arguments,
                          unsigned short argumentCount, JsValueRef* result);
// Made to be called from another thread while script runs; the runtime needs
// JsRuntimeAttributeAllowScriptInterrupt for a running script to be stopped.
CHAKRA_API JsDisableRuntimeExecution(JsRuntimeHandle runtime);
CHAKRA_API JsCreateArray(unsigned int length, JsValueRef* result);
CHAKRA_API JsIntToNumber(int intValue, JsValueRef* value);
// The index is a script value too, so a C++ integer first goes through JsIntToNumber.
CHAKRA_API JsSetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef value);
CHAKRA_API JsNumberToInt(JsValueRef value, int* intValue);
CHAKRA_API JsGetIndexedProperty(JsValueRef object, JsValueRef index, JsValueRef* result);
