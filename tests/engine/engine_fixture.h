// Loads ChakraCore.dll the way the program does (by name, then GetProcAddress
// of the plain entry-point names) and gives every test a fresh runtime with
// the program's settings and a current context.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ChakraCore.h"

// The 47 entry points, in the order of the host's table.
#define PV_JSRT_ENTRY_POINTS(X)                                                                    \
    X(JsCreateRuntime) X(JsCreateContext) X(JsSetCurrentContext) X(JsDisposeRuntime)               \
    X(JsRunScript) X(JsConvertValueToString) X(JsStringToPointer) X(JsSetRuntimeMemoryLimit)       \
    X(JsCreateObject) X(JsGetGlobalObject) X(JsGetPropertyIdFromName) X(JsPointerToString)         \
    X(JsSetProperty) X(JsCreateFunction) X(JsCreateString) X(JsHasException)                       \
    X(JsGetAndClearException) X(JsCollectGarbage) X(JsAddRef) X(JsRelease) X(JsGetNullValue)       \
    X(JsCreateExternalObject) X(JsGetCurrentContext) X(JsGetExternalData) X(JsGetUndefinedValue)   \
    X(JsStrictEquals) X(JsGetValueType) X(JsHasExternalData) X(JsBoolToBoolean) X(JsCreateError)   \
    X(JsSetException) X(JsCreateTypeError) X(JsDefineProperty) X(JsGetTrueValue)                   \
    X(JsGetFalseValue) X(JsDoubleToNumber) X(JsNumberToDouble) X(JsSetPrototype) X(JsGetProperty)  \
    X(JsBooleanToBool) X(JsCallFunction) X(JsDisableRuntimeExecution) X(JsCreateArray)             \
    X(JsIntToNumber) X(JsSetIndexedProperty) X(JsNumberToInt) X(JsGetIndexedProperty)

struct JsrtApi {
    HMODULE module = nullptr;
#define PV_JSRT_SLOT(name) decltype(&::name) name = nullptr;
    PV_JSRT_ENTRY_POINTS(PV_JSRT_SLOT)
#undef PV_JSRT_SLOT
};

// Loaded once from the test executable's folder; slots stay null when an
// export is missing.
const JsrtApi& Jsrt();

// An error code shown in decimal, as the program prints them.
inline testing::AssertionResult Ok(JsErrorCode code) {
    if (code == JsNoError) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "JsErrorCode " << static_cast<unsigned>(code);
}

class EngineTest : public testing::Test {
protected:
    static constexpr auto kProgramAttributes = static_cast<JsRuntimeAttributes>(0x83);

    void SetUp() override;
    void TearDown() override;

    const JsrtApi& js = Jsrt();
    JsRuntimeHandle runtime = nullptr;
    JsContextRef context = nullptr;

    // Runs a script that must succeed and returns its completion value.
    JsValueRef Run(const std::wstring& script);
    // Runs a script and returns the code, leaving any exception pending.
    JsErrorCode TryRun(const std::wstring& script, JsValueRef* result = nullptr);
    // ToString of the value, as the host reads it; "<error N>" on failure.
    std::wstring Text(JsValueRef value);
    // Takes the pending exception and returns its text.
    std::wstring TakeException();

    JsPropertyIdRef Id(const wchar_t* name);
    JsValueRef Get(JsValueRef object, const wchar_t* name);
    JsValueRef Global(const wchar_t* name);
    void SetGlobal(const wchar_t* name, JsValueRef value);
    JsValueRef Number(double value);
    JsValueRef String(const std::wstring& text);
    JsValueRef Undefined();
    // A native function set as a global.
    JsValueRef DefineNative(const wchar_t* name, JsNativeFunction native, void* state = nullptr);
};

// The fixture of the native callbacks running inside the current test.
EngineTest* CurrentEngineTest();
