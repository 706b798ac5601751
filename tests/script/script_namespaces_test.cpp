/*
 * Covers the constructor namespace and the functions whose implementations are put in by other
 * modules through gScriptHostHooks.natives. The first test checks the names the script sees. The
 * second empties the slots, checks the error each function then raises, and puts a recording
 * function in one slot to see how a call is passed on. It puts the saved slots back at the end,
 * because the hooks are shared by the whole process.
 */
#include "script/script_namespaces.h"

#include <gtest/gtest.h>

#include "script/script_hooks.h"
#include "script/script_test_util.h"

namespace {

using scripttest::Eval;

using ConstructorNamespace = scripttest::ScriptTest;

TEST_F(ConstructorNamespace, OneObjectUnderThreeNames) {
    EXPECT_EQ(Eval(L"Object.keys(gdi).join()"), L"Graphics,Window,Rect,XMLHttpRequest");
    EXPECT_EQ(Eval(L"gdi === win && win === kxs"), L"true");
}

bool gConstructed = false;
unsigned short gCount = 0;

// A plain callback has no access to the test's locals, so it reports through the two globals. The
// object it returns carries the first script argument, since position 0 of the array is the
// receiver.
JsValueRef CHAKRA_CALLBACK RecordingGraphics(JsValueRef, bool construct, JsValueRef* arguments, unsigned short count,
                                             void*) {
    gConstructed = construct;
    gCount = count;
    JsValueRef made = nullptr;
    gJsrt.JsCreateObject(&made);
    gJsrt.JsSetProperty(made, pv::PropertyId(L"from"), pv::ScriptArgument(arguments, count, 1), true);
    return made;
}

TEST_F(ConstructorNamespace, HookedFunctionsRaiseAnErrorUntilTheirModuleFillsThem) {
    // The host has filled the slots: empty them for this test only.
    const auto installed = gScriptHostHooks.natives;
    gScriptHostHooks.natives = {};
    struct Case {
        const wchar_t* call;
        const wchar_t* error;
    };
    // The error names the function itself and not the alias used: registerPanel reports regPanel,
    // and uregPanel reports unregPanel.
    const Case cases[] = {
        {L"new gdi.Graphics(pavolet.gwin)", L"Error: Graphics is not available."},
        {L"win.Window()", L"Error: Window is not available."},
        {L"new kxs.Rect(0, 0, 1, 1)", L"Error: Rect is not available."},
        {L"new gdi.XMLHttpRequest()", L"Error: XMLHttpRequest is not available."},
        {L"KxsPanel()", L"Error: KxsPanel is not available."},
        {L"setTimer(function () {}, 10)", L"Error: setTimer is not available."},
        {L"killTimer(1002)", L"Error: killTimer is not available."},
        {L"pavolet.registerPanel({ name: 'p' })", L"Error: regPanel is not available."},
        {L"pv.uregPanel({ name: 'p' })", L"Error: unregPanel is not available."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(std::wstring(L"(function () { try { ") + c.call +
                       L"; return 'no error'; } catch (e) { return String(e); } })()"),
                  c.error)
            << testing::PrintToString(c.call);
    }

    // Filled, the slot gets the call as it came.
    gScriptHostHooks.natives[static_cast<size_t>(HookedNative::Graphics)] = RecordingGraphics;
    EXPECT_EQ(Eval(L"new gdi.Graphics('the window', 2).from"), L"the window");
    EXPECT_TRUE(gConstructed);
    // Two script arguments plus the receiver make 3.
    EXPECT_EQ(gCount, 3);
    gScriptHostHooks.natives = installed;
}

}  // namespace
