/*
 * Feeds short scripts to the one engine runtime of the process and checks global names, error
 * texts, source decoding, value texts and defined properties. RunText writes a script to a file
 * and runs it; Eval runs an expression the same way, keeps the result in a global and reads that
 * back as text. Nothing clears the global object between tests, so a var declared in one test is
 * still there in the next test of the same process.
 */
#include "script/script_runtime.h"

#include <gtest/gtest.h>

#include "script/script_engine.h"
#include "script/script_test_util.h"

namespace {

using scripttest::Eval;
using scripttest::RunText;
using scripttest::RunOk;
using scripttest::ScriptTest;

using ScriptRuntime = ScriptTest;

TEST_F(ScriptRuntime, OneRuntimeWithTheProgramsSettings) {
    const JsRuntimeHandle runtime = gScriptRuntime.runtime;
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(gScriptRuntime.initialised, 1);
    EXPECT_TRUE(InitScriptRuntime());
    EXPECT_EQ(gScriptRuntime.runtime, runtime);  // later calls return at once
    JsContextRef current = nullptr;
    gJsrt.JsGetCurrentContext(&current);
    EXPECT_EQ(current, gScriptRuntime.context);
    // The 50,000,000-byte limit stops a script that grows without end, and the runtime lives on.
    const ScriptRunResult grown = RunText(L"var chunks = [], s = 'x'; for (;;) { chunks.push(s); s = s + s; }");
    EXPECT_FALSE(grown.ok);
    // 131073 is 0x20001, JsErrorOutOfMemory: the engine's error code stands here, where a script's
    // own throw would give its text.
    EXPECT_NE(grown.error.find(L"131073"), std::wstring::npos) << testing::PrintToString(grown.error);
    RunOk(L"chunks = null;");
    gJsrt.JsCollectGarbage(runtime);
    EXPECT_EQ(Eval(L"1 + 1"), L"2");
}

// The slice takes fifteen names from popup on, exactly the length of the expected list. Globals
// that scripts add, such as __result and the vars of other tests, come later in creation order and
// must not count.
TEST_F(ScriptRuntime, GlobalsInTheirOrder) {
    // The engine has an enumerable global of its own ("performance") before them.
    EXPECT_EQ(Eval(L"(function (k) { var i = k.indexOf('popup'); return k.slice(i, i + 15).join(','); })"
                   L"(Object.keys(this))"),
              L"popup,log,load,createRes,existRes,getRes,setRes,KxsPanel,setTimer,killTimer,pavolet,pv,gdi,win,kxs");
    EXPECT_EQ(Eval(L"typeof popup + typeof killTimer + typeof KxsPanel"), L"functionfunctionfunction");
    // The object names are read-only and cannot be deleted; the functions are plain properties.
    EXPECT_EQ(Eval(L"(function () { var d = Object.getOwnPropertyDescriptor(this, 'pavolet');"
                   L" return [d.writable, d.enumerable, d.configurable].join(); })()"),
              L"false,true,false");
    EXPECT_EQ(Eval(L"(function () { var d = Object.getOwnPropertyDescriptor(this, 'log');"
                   L" return [d.writable, d.enumerable, d.configurable].join(); })()"),
              L"true,true,true");
    EXPECT_EQ(Eval(L"pavolet === pv && gdi === win && win === kxs && gdi !== pv"), L"true");
}

TEST_F(ScriptRuntime, TwoFilesShareOneGlobalObject) {
    RunOk(L"var sharedByFiles = 41; function addOne(x) { return x + 1; }");
    // This run rewrites the same inline.js, so what it sees of the first script can come only from
    // the global object: 41 + 1 gives 42.
    RunOk(L"var seenBySecond = addOne(sharedByFiles);");
    EXPECT_EQ(ScriptValueToWString(scripttest::Global(L"seenBySecond")), L"42");
}

TEST_F(ScriptRuntime, ErrorsGiveTheirTexts) {
    const ScriptRunResult missing = RunScriptFile((scripttest::ScriptFolder() / "no-such-file.js").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, L"Cannot read file.");

    struct Case {
        const wchar_t* script;
        const wchar_t* textStart;
    };
    const Case cases[] = {
        {L"throw 'a plain string';", L"a plain string"},
        {L"throw 42;", L"42"},
        {L"throw { toString: function () { return 'my object'; } };", L"my object"},
        {L"function inner() { throw new Error('boom'); }\ninner();", L"Error: boom"},
        {L"null.x;", L"TypeError"},
        {L"var = ;", L"SyntaxError"},
    };
    for (const Case& c : cases) {
        const ScriptRunResult result = RunText(c.script);
        EXPECT_FALSE(result.ok) << testing::PrintToString(c.script);
        // rfind from position 0 can match only at the very start, so 0 means that the text begins
        // as expected and npos that it does not.
        EXPECT_EQ(result.error.rfind(c.textStart, 0), 0u)
            << testing::PrintToString(c.script) << " gave " << testing::PrintToString(result.error);
    }
    // A string has no stack: the text is exactly the string.
    EXPECT_EQ(RunText(L"throw 'exactly this';").error, L"exactly this");
    // An Error's stack names where it was thrown, beyond its first line.
    const std::wstring stack = RunText(L"function deep() { throw new Error('boom'); }\ndeep();").error;
    EXPECT_NE(stack.find(L'\n'), std::wstring::npos) << testing::PrintToString(stack);
    EXPECT_NE(stack.find(L"deep"), std::wstring::npos) << testing::PrintToString(stack);

    // Errors leave nothing pending: the next run works.
    bool pending = true;
    // The flag starts as true so that a call that fails to write it also fails the test.
    gJsrt.JsHasException(&pending);
    EXPECT_FALSE(pending);
    EXPECT_EQ(Eval(L"'still' + ' running'"), L"still running");
}

// If the line ends were lost, the last line would become part of the script comment before it and
// never set its variable.
TEST_F(ScriptRuntime, ReadsCodePage936Lines) {
    // CR LF line ends, Chinese text in GBK bytes and a last line without a line feed.
    RunOk(L"var chinese = '中文脚本';\r\n// 注释\r\nvar last = chinese.length");
    EXPECT_EQ(ScriptValueToWString(scripttest::Global(L"chinese")), L"中文脚本");
    // Each of the four characters takes two bytes in the file, so undecoded bytes would give a
    // length of 8.
    EXPECT_EQ(ScriptValueToWString(scripttest::Global(L"last")), L"4");
}

TEST_F(ScriptRuntime, ValueTexts) {
    EXPECT_EQ(ScriptValueToWString(nullptr), L"INVALID_REFERENCE");
    EXPECT_EQ(ScriptValueToWString(pv::IntValue(-7)), L"-7");
    EXPECT_EQ(ScriptValueToWString(pv::UndefinedValue()), L"undefined");
    // A toString that throws: the conversion's error code, in decimal.
    RunOk(L"var badText = { toString: function () { throw 'no'; } };");
    // 196609 is 0x30001, JsErrorScriptException; the thrown 'no' itself does not show in the text.
    EXPECT_EQ(ScriptValueToWString(scripttest::Global(L"badText")), L"error2#196609");
    // The failed conversion leaves the thrown value pending, and the engine runs no further script
    // until it is taken.
    ASSERT_TRUE(pv::TakeScriptException().has_value());

    // The stack when there is one, else the value itself.
    RunOk(L"var withStack = { stack: 'the stack', toString: function () { return 'the value'; } };"
          L"var nullStack = { stack: null, toString: function () { return 'the value'; } };");
    EXPECT_EQ(GetExceptionStack(scripttest::Global(L"withStack")), L"the stack");
    EXPECT_EQ(GetExceptionStack(scripttest::Global(L"nullStack")), L"the value");
    EXPECT_EQ(GetExceptionStack(pv::StringValue(L"plain")), L"plain");
}

// One value stands behind both accessor properties, so a write through "both" also shows in
// "readOnly".
int gAccessorValue = 0;

JsValueRef CHAKRA_CALLBACK GetAccessorValue(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return pv::IntValue(gAccessorValue);
}

// The engine passes this as argument 0, so the assigned value is argument 1.
JsValueRef CHAKRA_CALLBACK SetAccessorValue(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    gAccessorValue = pv::ValueToInt(pv::ScriptArgument(arguments, count, 1));
    return nullptr;
}

TEST_F(ScriptRuntime, DefinedProperties) {
    JsValueRef object = nullptr;
    gJsrt.JsCreateObject(&object);
    EXPECT_TRUE(DefineDataProperty(object, L"fixed", pv::IntValue(5)));
    EXPECT_TRUE(DefineAccessorProperty(object, L"both", GetAccessorValue, SetAccessorValue));
    EXPECT_TRUE(DefineAccessorProperty(object, L"readOnly", GetAccessorValue, nullptr));
    gJsrt.JsSetProperty(gScriptRuntime.global, pv::PropertyId(L"defined"), object, true);
    // The script is not strict, so writing to the read-only property is ignored instead of
    // throwing.
    EXPECT_EQ(Eval(L"defined.fixed = 8, defined.fixed"), L"5");
    EXPECT_EQ(Eval(L"defined.both = 12, defined.both"), L"12");
    EXPECT_EQ(gAccessorValue, 12);
    EXPECT_EQ(Eval(L"defined.readOnly = 1, defined.readOnly"), L"12");
    EXPECT_EQ(Eval(L"Object.keys(defined).join()"), L"fixed,both,readOnly");
    // The second delete is tried only because the first gives false, so a final false means that
    // both were refused.
    EXPECT_EQ(Eval(L"(delete defined.fixed) || (delete defined.both)"), L"false");
}

}  // namespace
