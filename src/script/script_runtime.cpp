/*
 * Brings up the script engine on first use, runs script files in it and supplies the helpers
 * natives use to convert values, define properties and raise errors. RunScriptFile reads the text,
 * has InitScriptRuntime make the runtime, context and globals, runs the script and turns a failure
 * into text through TakeScriptException. The helpers pass no context of their own: they work in
 * the one InitScriptRuntime made current, so it has to come first.
 */
#include "script/script_runtime.h"

#include <forward_list>
#include <fstream>

#include "script/app_object.h"
#include "script/script_engine.h"
#include "ui/util/codepage.h"

ScriptRuntimeState gScriptRuntime;

namespace {

constexpr auto kRuntimeAttributes = static_cast<JsRuntimeAttributes>(
    JsRuntimeAttributeDisableBackgroundWork | JsRuntimeAttributeAllowScriptInterrupt |
    JsRuntimeAttributeDisableFatalOnOOM);
// The three flags are 0x01, 0x02 and 0x80; the build stops if the engine header ever gives them
// values that combine differently.
static_assert(kRuntimeAttributes == 0x83);
constexpr size_t kRuntimeMemoryLimit = 50000000;

void SetDescriptorField(JsValueRef descriptor, const wchar_t* name, JsValueRef value) {
    gJsrt.JsSetProperty(descriptor, pv::PropertyId(name), value, true);
}

// The result stays false when the engine call itself fails, so callers see one answer for a
// refused definition and a failed call.
bool DefineWithDescriptor(JsValueRef object, const std::wstring& name, JsValueRef descriptor) {
    bool defined = false;
    gJsrt.JsDefineProperty(object, pv::PropertyId(name.c_str()), descriptor, &defined);
    return defined;
}

// Converts line by line, which cannot cut a character in two: the second byte of a code page 936
// character is never a line feed. getline drops the line feed, so it is put back to keep line
// numbers in error stacks right; the last line gains one even if the file has none. An empty file
// gives an empty script, while nullopt means the file did not open.
std::optional<std::wstring> ReadScriptText(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::wstring script;
    std::string line;
    while (std::getline(file, line)) {
        script += pv::Cp936ToWide(line);
        script += L'\n';
    }
    return script;
}

}  // namespace

bool InitScriptRuntime() {
    if (gScriptRuntime.initialised) return true;
    if (!ScriptEngineAvailable()) return false;
    JsRuntimeHandle runtime = nullptr;
    if (gJsrt.JsCreateRuntime(kRuntimeAttributes, nullptr, &runtime) != JsNoError) return false;
    gJsrt.JsSetRuntimeMemoryLimit(runtime, kRuntimeMemoryLimit);
    JsContextRef context = nullptr;
    JsValueRef global = nullptr;
    if (gJsrt.JsCreateContext(runtime, &context) != JsNoError ||
        gJsrt.JsSetCurrentContext(context) != JsNoError || gJsrt.JsGetGlobalObject(&global) != JsNoError) {
        // The engine refuses to dispose of a runtime whose context is still current, so the
        // context is unset first.
        gJsrt.JsSetCurrentContext(JS_INVALID_REFERENCE);
        gJsrt.JsDisposeRuntime(runtime);
        return false;
    }
    gScriptRuntime.runtime = runtime;
    gScriptRuntime.context = context;
    gScriptRuntime.global = global;
    DefineScriptGlobals(global);
    // Set last, after every step that can return early: a failed attempt leaves it 0 and the next
    // call starts again with a new runtime.
    gScriptRuntime.initialised = 1;
    return true;
}

ScriptRunResult RunScriptFile(const std::string& path) {
    // The file is read before the engine is touched, so a missing file is reported as such even
    // where there is no engine.
    std::optional<std::wstring> script = ReadScriptText(path);
    if (!script) return {false, kCannotReadFile};
    if (!InitScriptRuntime()) return {false, kNoScriptEngineError};
    JsValueRef result = nullptr;
    const JsErrorCode code = gJsrt.JsRunScript(script->c_str(), 0xFFFFFFFF, L"", &result);
    if (code == JsNoError) return {true, {}};
    // Taking the exception also clears it; left pending, it would make later engine calls fail.
    // Failures with no exception behind them fall through to the error number.
    if (std::optional<std::wstring> text = pv::TakeScriptException()) return {false, *text};
    return {false, L"The script could not run (error " + std::to_wstring(code) + L")."};
}

// Since the property is neither writable nor configurable, a script can't assign to it, delete it
// or later define it with another value.
bool DefineDataProperty(JsValueRef object, const std::wstring& name, JsValueRef value) {
    JsValueRef descriptor = nullptr;
    gJsrt.JsCreateObject(&descriptor);
    SetDescriptorField(descriptor, L"value", value);
    SetDescriptorField(descriptor, L"writable", pv::BooleanValue(false));
    SetDescriptorField(descriptor, L"enumerable", pv::BooleanValue(true));
    SetDescriptorField(descriptor, L"configurable", pv::BooleanValue(false));
    return DefineWithDescriptor(object, name, descriptor);
}

// A null native leaves its field out of the descriptor instead of setting it to undefined by hand.
// Without a setter the property is read-only to scripts; without a getter it reads as undefined.
bool DefineAccessorProperty(JsValueRef object, const std::wstring& name, JsNativeFunction getter,
                            JsNativeFunction setter) {
    JsValueRef descriptor = nullptr;
    gJsrt.JsCreateObject(&descriptor);
    if (getter) SetDescriptorField(descriptor, L"get", pv::NewFunction(getter));
    if (setter) SetDescriptorField(descriptor, L"set", pv::NewFunction(setter));
    SetDescriptorField(descriptor, L"enumerable", pv::BooleanValue(true));
    SetDescriptorField(descriptor, L"configurable", pv::BooleanValue(false));
    return DefineWithDescriptor(object, name, descriptor);
}

// Failures come back as ordinary text, so a caller that needs to tell them apart must check the
// value first. Converting an object can run its own toString, and if that throws, the exception is
// still pending on return.
std::wstring ScriptValueToWString(JsValueRef value) {
    if (!value) return L"INVALID_REFERENCE";
    JsValueRef text = nullptr;
    if (JsErrorCode code = gJsrt.JsConvertValueToString(value, &text))
        return L"error2#" + std::to_wstring(static_cast<unsigned>(code));
    const wchar_t* chars = nullptr;
    size_t length = 0;
    if (JsErrorCode code = gJsrt.JsStringToPointer(text, &chars, &length))
        return L"error1#" + std::to_wstring(static_cast<unsigned>(code));
    // The characters belong to the engine's string, so they are copied out; using the length keeps
    // any embedded null characters.
    return std::wstring(chars, length);
}

std::wstring GetExceptionStack(JsValueRef exception) {
    JsValueRef stack = nullptr;
    // A thrown string or number has no properties: the lookup fails and leaves stack null.
    gJsrt.JsGetProperty(exception, pv::PropertyId(L"stack"), &stack);
    const JsValueType type = pv::ValueType(stack);
    if (!stack || type == JsUndefined || type == JsNull) return ScriptValueToWString(exception);
    return ScriptValueToWString(stack);
}

namespace pv {

// The count includes `this` at index 0: for f(a) it is 2, so index 1 gives a and index 2 gives
// undefined.
JsValueRef ScriptArgument(JsValueRef* arguments, unsigned short count, unsigned short index) {
    if (index < count && arguments) return arguments[index];
    return UndefinedValue();
}

JsValueRef UndefinedValue() {
    JsValueRef value = nullptr;
    gJsrt.JsGetUndefinedValue(&value);
    return value;
}

JsValueRef BooleanValue(bool value) {
    JsValueRef result = nullptr;
    gJsrt.JsBoolToBoolean(value, &result);
    return result;
}

JsValueRef IntValue(int value) {
    JsValueRef result = nullptr;
    gJsrt.JsIntToNumber(value, &result);
    return result;
}

JsValueRef DoubleValue(double value) {
    JsValueRef result = nullptr;
    gJsrt.JsDoubleToNumber(value, &result);
    return result;
}

JsValueRef StringValue(const std::wstring& text) {
    JsValueRef result = nullptr;
    gJsrt.JsPointerToString(text.c_str(), text.size(), &result);
    return result;
}

JsPropertyIdRef PropertyId(const wchar_t* name) {
    JsPropertyIdRef id = nullptr;
    gJsrt.JsGetPropertyIdFromName(name, &id);
    return id;
}

// A null reference or a failed query counts as undefined, so callers can pass a reference they
// have not checked.
JsValueType ValueType(JsValueRef value) {
    JsValueType type = JsUndefined;
    if (value && gJsrt.JsGetValueType(value, &type) != JsNoError) return JsUndefined;
    return type;
}

// Nothing is parsed or converted from other types: the string "5" gives 0, as does a missing
// argument. Callers that must tell these from a real 0 check IsNumber first.
int ValueToInt(JsValueRef value) {
    int result = 0;
    if (gJsrt.JsNumberToInt(value, &result) != JsNoError) return 0;
    return result;
}

double ValueToDouble(JsValueRef value) {
    double result = 0;
    if (gJsrt.JsNumberToDouble(value, &result) != JsNoError) return 0;
    return result;
}

bool IsNumber(JsValueRef value) { return value && ValueType(value) == JsNumber; }

bool IsTrue(JsValueRef value) {
    bool flag = false;
    return value && ValueType(value) == JsBoolean && gJsrt.JsBooleanToBool(value, &flag) == JsNoError && flag;
}

JsValueRef NewFunction(JsNativeFunction native) {
    JsValueRef function = nullptr;
    gJsrt.JsCreateFunction(native, nullptr, &function);
    return function;
}

void SetFunction(JsValueRef object, const wchar_t* name, JsNativeFunction native) {
    gJsrt.JsSetProperty(object, PropertyId(name), NewFunction(native), true);
}

// This only marks the exception as pending; the script sees it once the native returns. The native
// should therefore return at once, as Show does with nullptr, without further engine calls.
void ThrowScriptError(const std::wstring& message) {
    JsValueRef error = nullptr;
    gJsrt.JsCreateError(StringValue(message), &error);
    gJsrt.JsSetException(error);
}

void ThrowScriptTypeError(const std::wstring& message) {
    JsValueRef error = nullptr;
    gJsrt.JsCreateTypeError(StringValue(message), &error);
    gJsrt.JsSetException(error);
}

void ThrowScriptValue(JsValueRef value) { gJsrt.JsSetException(value); }

// List nodes never move, so earlier pointers stay good as texts are added; in a vector, short
// strings stored inside their own objects would move on growth. Each call keeps another copy, even
// of the same text, so this suits a limited number of texts.
const wchar_t* KeepText(std::wstring text) {
    // Never destroyed: a page name may still be read while the process ends.
    static auto* kept = new std::forward_list<std::wstring>;
    kept->push_front(std::move(text));
    return kept->front().c_str();
}

std::optional<std::wstring> TakeScriptException() {
    bool pending = false;
    if (gJsrt.JsHasException(&pending) != JsNoError || !pending) return std::nullopt;
    JsValueRef exception = nullptr;
    if (gJsrt.JsGetAndClearException(&exception) != JsNoError) return std::nullopt;
    // The exception has to be cleared before this point, because the engine refuses property reads
    // and conversions while one is pending.
    std::wstring text = GetExceptionStack(exception);
    // Reading the text can run script (a throwing toString); that must not stay pending.
    bool again = false;
    if (gJsrt.JsHasException(&again) == JsNoError && again) {
        JsValueRef ignored = nullptr;
        gJsrt.JsGetAndClearException(&ignored);
    }
    return text;
}

}  // namespace pv
