#include "script/script_resources.h"

#include <gtest/gtest.h>

#include "script/script_hooks.h"
#include "script/script_native_handle.h"
#include "script/script_test_util.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

using ScriptResources = scripttest::ScriptTest;

TEST_F(ScriptResources, StoreAndReadBackAcrossScripts) {
    EXPECT_EQ(Eval(L"[existRes('colour'), createRes('colour', { r: 1 }), existRes('colour')].join()"),
              L"true,true,false");
    // A second create keeps the first value; setRes replaces it, and only for stored names.
    EXPECT_EQ(Eval(L"[createRes('colour', 'second'), getRes('colour').r, setRes('missing', 1),"
                   L" typeof getRes('missing')].join()"),
              L"false,1,false,undefined");
    RunOk(L"var original = getRes('colour');");
    EXPECT_EQ(Eval(L"getRes('colour') === original"), L"true");  // the same object, in a later script
    EXPECT_EQ(Eval(L"setRes('colour', [1, 2, 3]) + ':' + getRes('colour').join('')"), L"true:123");
    // Names are compared as whole texts.
    EXPECT_EQ(Eval(L"[existRes('colou'), existRes('colour '), existRes('colour')].join()"), L"true,true,false");
    // Non-text names read as their text; a missing value stores undefined.
    EXPECT_EQ(Eval(L"[createRes(7, 'seven'), getRes('7'), createRes('empty'), typeof getRes('empty'),"
                   L" existRes('empty')].join()"),
              L"true,seven,true,undefined,false");
    EXPECT_EQ(gScriptResources.count(L"colour"), 1u);
}

int gReleased = 0;

JsValueRef CHAKRA_CALLBACK MakeCountedObject(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return WrapNativeHandle(NativeKind::Rect, nullptr, [](void*) { ++gReleased; });
}

TEST_F(ScriptResources, StoredValuesLiveUntilReplaced) {
    auto& rectSlot = gScriptHostHooks.natives[static_cast<size_t>(HookedNative::Rect)];
    const JsNativeFunction installed = rectSlot;
    rectSlot = MakeCountedObject;
    gReleased = 0;
    RunOk(L"createRes('kept', gdi.Rect()); createRes('other', { deep: { value: 'still here' } });");
    const auto collect = [] {
        RunOk(L"var junk = []; for (var i = 0; i < 10000; i++) junk.push({ i: i }); junk = null;");
        gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    };
    collect();
    EXPECT_EQ(gReleased, 0);
    EXPECT_EQ(Eval(L"getRes('other').deep.value"), L"still here");
    // Replaced, the old value is let go and its native part released.
    RunOk(L"setRes('kept', 0);");
    collect();
    EXPECT_EQ(gReleased, 1);
    rectSlot = installed;
}

}  // namespace
