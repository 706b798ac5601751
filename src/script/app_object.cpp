/*
 * Builds the global functions and the application object through which scripts reach the program.
 * DefineScriptGlobals fills a global object from a name table and attaches the object made by
 * CreateApplicationObject, whose accessors read and write the program's own variables, so scripts
 * and native code share that state. In the callbacks arguments[0] is the script's `this`: the
 * first real argument is arguments[1], and count is one more than the number passed. Changes of
 * page ask for a repaint of the main window, and a failed load becomes a script exception.
 */
#include "script/app_object.h"

#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "script/script_engine.h"
#include "script/script_hooks.h"
#include "script/script_listeners.h"
#include "script/script_namespaces.h"
#include "script/script_resources.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/windows/page_transitions.h"

namespace {

// The type is checked before the value, so 0, null or an empty string does not count as false. A
// failed read of the boolean also answers no.
bool IsBooleanFalse(JsValueRef value) {
    if (pv::ValueType(value) != JsBoolean) return false;
    bool flag = true;
    return gJsrt.JsBooleanToBool(value, &flag) == JsNoError && !flag;
}

// The path in the user's default locale, as the narrow file functions take it.
std::optional<std::string> ToUserLocalePath(const std::wstring& path) {
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale is switched.
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string previous = current ? current : "C";
    std::setlocale(LC_ALL, "");
    std::optional<std::string> narrow;
    // The null destination makes this a measuring pass: it returns the byte count without the
    // terminator, or (size_t)-1 when a character has no form in the locale. In that case the
    // result stays empty.
    const size_t length = std::wcstombs(nullptr, path.c_str(), 0);
    if (length != static_cast<size_t>(-1)) {
        std::string bytes(length, '\0');
        // The limit of length + 1 leaves room for the terminator. For a path of 3 bytes, 4 are
        // written, the last being the zero the string already keeps at its end.
        std::wcstombs(bytes.data(), path.c_str(), length + 1);
        narrow = std::move(bytes);
    }
    // The locale belongs to the whole process, so it is put back whether or not the conversion
    // worked.
    std::setlocale(LC_ALL, previous.c_str());
    return narrow;
}

void InvalidateMainWindow() { InvalidateRect(gMainWindow, nullptr, TRUE); }

JsValueRef CHAKRA_CALLBACK ScriptPopup(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    // A count of 1 means that only `this` came in, so there is no text to show. The title is
    // optional and is empty when left out.
    if (count < 2) return pv::BooleanValue(false);
    const std::wstring text = ScriptValueToWString(arguments[1]);
    const std::wstring title = count >= 3 ? ScriptValueToWString(arguments[2]) : std::wstring();
    // Only popup(text, title, false) asks for a message box; any other third value means the tip.
    if (count == 4 && IsBooleanFalse(arguments[3])) {
        // The message box is modal, so the script goes on only after the user has closed it.
        MessageBoxW(gMainWindow, text.c_str(), title.c_str(), MB_OK);
    } else if (gScriptHostHooks.showTipPanel) {
        // title and text are locals that end with this call, so the panel is given KeepText
        // pointers instead of their c_str().
        gScriptHostHooks.showTipPanel(gMainWindow, pv::KeepText(title), pv::KeepText(text));
    } else {
        ReportScriptError(L"popup", L"no tip panel to show \"" + title + L"\": " + text);
    }
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK ScriptLog(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    if (count < 2) return pv::BooleanValue(false);
    OutputDebugStringW(ScriptValueToWString(arguments[1]).c_str());
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK ScriptLoad(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    // A path that the user's locale cannot express takes the same way out as an unreadable file:
    // both end in a failed ScriptRunResult.
    const std::optional<std::string> path = ToUserLocalePath(ScriptValueToWString(pv::ScriptArgument(arguments, count, 1)));
    const ScriptRunResult run = path ? RunScriptFile(*path) : ScriptRunResult{false, kCannotReadFile};
    if (!run.ok) {
        // The error text itself is the thrown value, so a script that catches it gets a string and
        // not an Error object. The null result goes with the pending exception.
        pv::ThrowScriptValue(pv::StringValue(run.error));
        return nullptr;
    }
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK ScriptSwitchPanel(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    if (count < 2) return pv::UndefinedValue();
    // A fresh pointer each time: page painters see a page change by pointer.
    pv::SwitchPage(pv::KeepText(ScriptValueToWString(arguments[1])));
    InvalidateMainWindow();
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK GetPanelId(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    // Before a page has been set the pointer is null, and the script then reads an empty string.
    return pv::StringValue(gCurrentPage ? gCurrentPage : L"");
}

JsValueRef CHAKRA_CALLBACK SetPanelId(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    // Writes the page pointer directly, whereas switchPanel goes through pv::SwitchPage. The
    // repaint has to be asked for here as well.
    gCurrentPage = pv::KeepText(ScriptValueToWString(pv::ScriptArgument(arguments, count, 1)));
    InvalidateMainWindow();
    return pv::UndefinedValue();
}

// The variable's address is a template argument, so each instantiation is a plain function of the
// engine's callback type and needs no state pointer. The value is read anew at each access.
template <auto* Global>
JsValueRef CHAKRA_CALLBACK GetIntGlobal(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    return pv::IntValue(*Global);
}

// The setter that pairs with GetIntGlobal. It only stores the number: unlike SetPanelId it asks
// for no repaint.
template <auto* Global>
JsValueRef CHAKRA_CALLBACK SetIntGlobal(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    *Global = pv::ValueToInt(pv::ScriptArgument(arguments, count, 1));
    return pv::UndefinedValue();
}

struct GlobalFunction {
    const wchar_t* name;
    JsNativeFunction native;
};

}  // namespace

void DefineScriptGlobals(JsValueRef global) {
    const GlobalFunction functions[] = {
        {L"popup", ScriptPopup},
        {L"log", ScriptLog},
        {L"load", ScriptLoad},
        {L"createRes", ScriptCreateRes},
        {L"existRes", ScriptExistRes},
        {L"getRes", ScriptGetRes},
        {L"setRes", ScriptSetRes},
        {L"KxsPanel", HookedNativeFunction(HookedNative::KxsPanel)},
        {L"setTimer", HookedNativeFunction(HookedNative::SetTimer)},
        {L"killTimer", HookedNativeFunction(HookedNative::KillTimer)},
    };
    for (const GlobalFunction& function : functions) pv::SetFunction(global, function.name, function.native);

    JsValueRef application = CreateApplicationObject();
    // Both names refer to one object, so a property a script adds through "pv" is also seen
    // through "pavolet". The three constructor names below share one object in the same way.
    DefineDataProperty(global, L"pavolet", application);
    DefineDataProperty(global, L"pv", application);

    JsValueRef constructors = CreateConstructorNamespace();
    DefineDataProperty(global, L"gdi", constructors);
    DefineDataProperty(global, L"win", constructors);
    DefineDataProperty(global, L"kxs", constructors);
}

JsValueRef CreateApplicationObject() {
    JsValueRef app = nullptr;
    gJsrt.JsCreateObject(&app);
    // gMainWindow is read here once, so it has to hold the window before this object is built.
    DefineDataProperty(app, L"gwin", MakeWindowObject(gMainWindow));
    DefineDataProperty(app, L"version", pv::StringValue(kScriptVersionText));
    DefineDataProperty(app, L"ver", pv::StringValue(kScriptVersionText));
    DefineDataProperty(app, L"NEXTHOOK", pv::IntValue(kScriptNextHook));

    // Looked up once and then listed under several names, so that the aliases run the same native
    // function.
    const JsNativeFunction registerPanel = HookedNativeFunction(HookedNative::RegisterPanel);
    const JsNativeFunction unregisterPanel = HookedNativeFunction(HookedNative::UnregisterPanel);
    const GlobalFunction functions[] = {
        {L"popup", ScriptPopup},
        {L"addEventListener", ScriptAddEventListener},
        {L"removeEventListener", ScriptRemoveEventListener},
        {L"switchPanel", ScriptSwitchPanel},
        {L"navigate", ScriptSwitchPanel},
        {L"navigateTo", ScriptSwitchPanel},
        {L"regPanel", registerPanel},
        {L"registerPanel", registerPanel},
        {L"unregPanel", unregisterPanel},
        {L"uregPanel", unregisterPanel},
        {L"unregisterPanel", unregisterPanel},
    };
    for (const GlobalFunction& function : functions) pv::SetFunction(app, function.name, function.native);

    DefineAccessorProperty(app, L"panelId", GetPanelId, SetPanelId);
    // Accessors are used here because a data property would keep the number from the moment of
    // creation, while these variables change as the program runs.
    DefineAccessorProperty(app, L"isHovered", GetIntGlobal<&gMouseHovered>, SetIntGlobal<&gMouseHovered>);
    DefineAccessorProperty(app, L"isClicked", GetIntGlobal<&gMouseClicked>, SetIntGlobal<&gMouseClicked>);
    DefineAccessorProperty(app, L"titlebarSize", GetIntGlobal<&gTitleOffset>, SetIntGlobal<&gTitleOffset>);
    return app;
}
