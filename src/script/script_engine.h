#pragma once

#include <string>

#include "ChakraCore.h"

// The script engine is not linked: its library is loaded by name at start-up and
// every call into it goes through gJsrt.

// The 47 entry points, in the order of the table's slots 1 to 47.
#define PV_JSRT_ENTRY_POINTS(X)                                                                   \
    X(JsCreateRuntime) X(JsCreateContext) X(JsSetCurrentContext) X(JsDisposeRuntime)              \
    X(JsRunScript) X(JsConvertValueToString) X(JsStringToPointer) X(JsSetRuntimeMemoryLimit)      \
    X(JsCreateObject) X(JsGetGlobalObject) X(JsGetPropertyIdFromName) X(JsPointerToString)        \
    X(JsSetProperty) X(JsCreateFunction) X(JsCreateString) X(JsHasException)                      \
    X(JsGetAndClearException) X(JsCollectGarbage) X(JsAddRef) X(JsRelease) X(JsGetNullValue)      \
    X(JsCreateExternalObject) X(JsGetCurrentContext) X(JsGetExternalData) X(JsGetUndefinedValue)  \
    X(JsStrictEquals) X(JsGetValueType) X(JsHasExternalData) X(JsBoolToBoolean) X(JsCreateError)  \
    X(JsSetException) X(JsCreateTypeError) X(JsDefineProperty) X(JsGetTrueValue)                  \
    X(JsGetFalseValue) X(JsDoubleToNumber) X(JsNumberToDouble) X(JsSetPrototype) X(JsGetProperty) \
    X(JsBooleanToBool) X(JsCallFunction) X(JsDisableRuntimeExecution) X(JsCreateArray)            \
    X(JsIntToNumber) X(JsSetIndexedProperty) X(JsNumberToInt) X(JsGetIndexedProperty)

// Slot 0 the engine module (an HMODULE), slots 1 to 47 the entry points; all null
// while no engine is loaded.
struct JsrtFunctionTable {
    void* module = nullptr;
#define PV_JSRT_SLOT(name) decltype(&::name) name = nullptr;
    PV_JSRT_ENTRY_POINTS(PV_JSRT_SLOT)
#undef PV_JSRT_SLOT
};
static_assert(sizeof(JsrtFunctionTable) == 48 * sizeof(void*));

extern JsrtFunctionTable gJsrt;

// Tries "ChakraCore.dll", then "Chakra.dll": each from the program's own folder, then
// from the system folder, then as a module the process has loaded already; never
// from the current folder or PATH. Fills gJsrt from the first one found and returns
// whether the engine can be used. Runs from a static initialiser before the entry
// point; once an engine is loaded later calls change nothing.
bool LoadScriptEngine();

// Whether gJsrt holds a library and every entry point the host calls. The system's
// Chakra.dll lacks JsCreateString, which the host never calls.
bool ScriptEngineAvailable();

// The text of every script entry point's failure while no engine is loaded.
inline constexpr wchar_t kNoScriptEngineError[] =
    L"The script engine could not be loaded (ChakraCore.dll or Chakra.dll beside the program "
    L"or in the system folder).";

// A script error that no caller shows (a listener, timer or panel callback threw):
// one line to the debugger output, naming where it happened.
void ReportScriptError(const wchar_t* where, const std::wstring& text);
