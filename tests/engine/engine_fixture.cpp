/*
 * Loads the script engine's DLL once per process and wraps its entry points in helpers for the
 * tests. SetUp builds a limited runtime with a current context and then publishes the fixture
 * through gCurrentTest, where native callbacks can find it; TearDown undoes this. The value
 * helpers need that current context. Most of them record a test failure when the engine reports an
 * error, while TryRun hands back the code and Text and TakeException turn it into text.
 */
#include "engine/engine_fixture.h"

namespace {

// Non-null only from the end of a successful SetUp until TearDown starts.
EngineTest* gCurrentTest = nullptr;

JsrtApi LoadEngine() {
    JsrtApi api;
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the trailing separator: C:\t\run.exe has its last one at index 4, so five characters
    // stay. With no separator, npos + 1 wraps to 0 and the folder is empty.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    api.module = LoadLibraryW((folder + L"ChakraCore.dll").c_str());
    // All slots are still null here; SetUp's first assertion reports it.
    if (!api.module) return api;
#define PV_JSRT_RESOLVE(name) \
    api.name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(api.module, #name)));
    PV_JSRT_ENTRY_POINTS(PV_JSRT_RESOLVE)
#undef PV_JSRT_RESOLVE
    return api;
}

}  // namespace

const JsrtApi& Jsrt() {
    // A function-local static is initialised once, on the first call, even if threads race for it.
    static const JsrtApi api = LoadEngine();
    return api;
}

EngineTest* CurrentEngineTest() { return gCurrentTest; }

// A failed ASSERT returns from SetUp at once, so the later steps never see a missing runtime or
// context.
void EngineTest::SetUp() {
    ASSERT_NE(js.module, nullptr) << "ChakraCore.dll did not load";
    ASSERT_NE(js.JsGetIndexedProperty, nullptr);
    ASSERT_TRUE(Ok(js.JsCreateRuntime(kProgramAttributes, nullptr, &runtime)));
    ASSERT_TRUE(Ok(js.JsSetRuntimeMemoryLimit(runtime, 50000000)));
    ASSERT_TRUE(Ok(js.JsCreateContext(runtime, &context)));
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
    gCurrentTest = this;
}

void EngineTest::TearDown() {
    gCurrentTest = nullptr;
    // Null when SetUp failed early, or when a test disposed of the runtime itself and cleared the
    // member.
    if (!runtime) return;
    // Disposal is refused while a context of the runtime is current.
    js.JsSetCurrentContext(JS_INVALID_REFERENCE);
    EXPECT_TRUE(Ok(js.JsDisposeRuntime(runtime)));
}

JsErrorCode EngineTest::TryRun(const std::wstring& script, JsValueRef* result) {
    return js.JsRunScript(script.c_str(), JS_SOURCE_CONTEXT_NONE, L"", result);
}

JsValueRef EngineTest::Run(const std::wstring& script) {
    JsValueRef result = JS_INVALID_REFERENCE;
    JsErrorCode code = TryRun(script, &result);
    if (code != JsNoError) {
        // Only these two codes are taken to leave an exception; for others the text stays empty.
        std::wstring text = code == JsErrorScriptException || code == JsErrorScriptCompile ? TakeException() : L"";
        ADD_FAILURE() << "script failed with " << code << ": " << testing::PrintToString(text);
    }
    return result;
}

std::wstring EngineTest::Text(JsValueRef value) {
    JsValueRef text = JS_INVALID_REFERENCE;
    if (JsErrorCode code = js.JsConvertValueToString(value, &text))
        return L"<error " + std::to_wstring(code) + L">";
    const wchar_t* chars = nullptr;
    size_t length = 0;
    if (JsErrorCode code = js.JsStringToPointer(text, &chars, &length))
        return L"<error " + std::to_wstring(code) + L">";
    // Copies by length, so the result keeps embedded zeros and no longer depends on the engine's
    // buffer.
    return std::wstring(chars, length);
}

std::wstring EngineTest::TakeException() {
    JsValueRef exception = JS_INVALID_REFERENCE;
    if (JsErrorCode code = js.JsGetAndClearException(&exception))
        return L"<error " + std::to_wstring(code) + L">";
    return Text(exception);
}

JsPropertyIdRef EngineTest::Id(const wchar_t* name) {
    JsPropertyIdRef id = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsGetPropertyIdFromName(name, &id)));
    return id;
}

JsValueRef EngineTest::Get(JsValueRef object, const wchar_t* name) {
    JsValueRef value = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsGetProperty(object, Id(name), &value)));
    return value;
}

JsValueRef EngineTest::Global(const wchar_t* name) {
    JsValueRef global = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsGetGlobalObject(&global)));
    return Get(global, name);
}

void EngineTest::SetGlobal(const wchar_t* name, JsValueRef value) {
    JsValueRef global = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsGetGlobalObject(&global)));
    // Strict, so a write that would be dropped silently fails the test instead.
    EXPECT_TRUE(Ok(js.JsSetProperty(global, Id(name), value, true)));
}

JsValueRef EngineTest::Number(double value) {
    JsValueRef number = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsDoubleToNumber(value, &number)));
    return number;
}

JsValueRef EngineTest::String(const std::wstring& text) {
    JsValueRef string = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsPointerToString(text.data(), text.size(), &string)));
    return string;
}

JsValueRef EngineTest::Undefined() {
    JsValueRef undefined = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsGetUndefinedValue(&undefined)));
    return undefined;
}

// The state pointer is handed to the native on its calls, so it must outlive the script's use of
// the function.
JsValueRef EngineTest::DefineNative(const wchar_t* name, JsNativeFunction native, void* state) {
    JsValueRef function = JS_INVALID_REFERENCE;
    EXPECT_TRUE(Ok(js.JsCreateFunction(native, state, &function)));
    SetGlobal(name, function);
    return function;
}
