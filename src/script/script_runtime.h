#pragma once

#include <optional>
#include <string>

#include "ChakraCore.h"

// One runtime and one context for the whole process, made at the first script run
// and never disposed. UI thread only.
struct ScriptRuntimeState {
    JsRuntimeHandle runtime = nullptr;
    JsContextRef context = nullptr;
    JsValueRef global = nullptr;
    unsigned char initialised = 0;  // set once the globals are defined
};

extern ScriptRuntimeState gScriptRuntime;

// Creates the runtime (attributes 0x83, a 50,000,000-byte limit), its context and the
// globals, once. False when there is no engine or the engine refused.
bool InitScriptRuntime();

// What a script run gives its caller to show.
struct ScriptRunResult {
    bool ok = false;
    std::wstring error;  // "Cannot read file.", the script's stack text, or why nothing ran
};

// Reads a code page 936 script file and runs it in the one context: a second file
// sees the globals of the first. Nothing is thrown.
ScriptRunResult RunScriptFile(const std::string& path);

// Object.defineProperty with {value, writable: false, enumerable: true, configurable: false}.
bool DefineDataProperty(JsValueRef object, const std::wstring& name, JsValueRef value);
// Object.defineProperty with {get, set, enumerable: true, configurable: false}; either native may be null.
bool DefineAccessorProperty(JsValueRef object, const std::wstring& name, JsNativeFunction getter,
                            JsNativeFunction setter);

// ToString of a value: "INVALID_REFERENCE" for a null reference, "error2#<code>" when
// the conversion fails, "error1#<code>" when the string cannot be read.
std::wstring ScriptValueToWString(JsValueRef value);
// The exception's "stack" as text; the exception itself when it has none.
std::wstring GetExceptionStack(JsValueRef exception);

inline constexpr wchar_t kCannotReadFile[] = L"Cannot read file.";

// Small helpers the natives share.
namespace pv {

// Script argument `index` (1 = the first after `this`); undefined when not passed.
JsValueRef ScriptArgument(JsValueRef* arguments, unsigned short count, unsigned short index);
JsValueRef UndefinedValue();
JsValueRef BooleanValue(bool value);
JsValueRef IntValue(int value);
JsValueRef DoubleValue(double value);
JsValueRef StringValue(const std::wstring& text);
JsPropertyIdRef PropertyId(const wchar_t* name);
JsValueType ValueType(JsValueRef value);
// The number as a 32-bit int; 0 for anything that is not a number.
int ValueToInt(JsValueRef value);
// The number as a double; 0 for anything that is not a number.
double ValueToDouble(JsValueRef value);
bool IsNumber(JsValueRef value);
// True only for the boolean true.
bool IsTrue(JsValueRef value);
JsValueRef NewFunction(JsNativeFunction native);
// object[name] = a new function, by ordinary assignment under strict rules.
void SetFunction(JsValueRef object, const wchar_t* name, JsNativeFunction native);
// Raise in the calling script: an Error or TypeError with the message, or the value itself.
void ThrowScriptError(const std::wstring& message);
void ThrowScriptTypeError(const std::wstring& message);
void ThrowScriptValue(JsValueRef value);
// A copy of the text that lives for the rest of the run, for callers that keep the
// pointer (page names, tip texts).
const wchar_t* KeepText(std::wstring text);
// Clears the pending exception, if any, and gives its stack text.
std::optional<std::wstring> TakeScriptException();

}  // namespace pv
