/*
 * Keeps the script functions that listen for window messages and runs them until one handles the
 * message. ScriptAddEventListener stores a function under its own JsValueRef, with a handler that
 * leads to ScriptListener::Invoke; DispatchScriptMessage picks the entries for a message and calls
 * their handlers. The engine reference taken for a new entry is given back on removal, so a stored
 * key stays valid.
 */
#include "script/script_listeners.h"

#include <vector>

#include "script/app_object.h"
#include "script/script_engine.h"
#include "script/script_hooks.h"
#include "script/script_runtime.h"

std::map<JsValueRef, ScriptListener> gScriptListeners;

int ScriptListener::Invoke(JsValueRef function, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                           bool& handled) {
    handled = false;
    // The first element is the function's this. The casts keep the low 32 bits, so a wParam of
    // 0xFFFFFFFF arrives as -1.
    JsValueRef arguments[] = {pv::UndefinedValue(), MakeWindowObject(hwnd), pv::IntValue(static_cast<int>(message)),
                              pv::IntValue(static_cast<int>(wParam)), pv::IntValue(static_cast<int>(lParam))};
    JsValueRef result = nullptr;
    const JsErrorCode code = gJsrt.JsCallFunction(function, arguments, 5, &result);
    if (code == JsErrorScriptException) {
        if (std::optional<std::wstring> text = pv::TakeScriptException()) ReportScriptError(L"listener", *text);
        return 0;
    }
    // Anything but a number lets the message go on.
    if (code != JsNoError || pv::ValueType(result) != JsNumber) return 0;
    const int value = pv::ValueToInt(result);
    handled = value != kScriptNextHook;
    return value;
}

int DispatchScriptMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    if (gScriptListeners.empty()) return 0;
    const int wanted = static_cast<int>(message);
    // Collected first, because a listener that erases an entry would invalidate an iterator
    // standing on it. A function added meanwhile waits for the next message.
    std::vector<JsValueRef> due;
    for (const auto& [function, listener] : gScriptListeners)
        if (listener.message == wanted) due.push_back(function);
    int result = 0;
    for (JsValueRef function : due) {
        // An earlier listener may have removed this one or given it another message.
        auto found = gScriptListeners.find(function);
        if (found == gScriptListeners.end() || found->second.message != wanted) continue;
        // A copy: the entry may go while the function runs.
        const auto handler = found->second.handler;
        result = handler(hwnd, message, wParam, lParam, handled);
        if (handled) break;
    }
    return result;
}

JsValueRef CHAKRA_CALLBACK ScriptAddEventListener(JsValueRef, bool, JsValueRef* arguments, unsigned short count,
                                                  void*) {
    if (count < 3) return pv::UndefinedValue();
    const int message = pv::ValueToInt(arguments[1]);
    if (message == 0) return pv::UndefinedValue();
    JsValueRef function = arguments[2];
    // try_emplace leaves an existing entry in place, so adding a function again only moves it to
    // the new message and takes no second reference. After adding f for 512 and then 513, f hears
    // only 513, and one removal releases it.
    auto [entry, added] = gScriptListeners.try_emplace(function);
    if (added) gJsrt.JsAddRef(function, nullptr);
    entry->second.message = message;
    entry->second.handler = [function](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
        return ScriptListener::Invoke(function, hwnd, msg, wParam, lParam, handled);
    };
    return function;
}

JsValueRef CHAKRA_CALLBACK ScriptRemoveEventListener(JsValueRef, bool, JsValueRef* arguments, unsigned short count,
                                                     void*) {
    JsValueRef function = pv::ScriptArgument(arguments, count, 1);
    auto found = gScriptListeners.find(function);
    if (found != gScriptListeners.end()) {
        // The release happens only for an entry that was found, which keeps it paired with the one
        // JsAddRef.
        gScriptListeners.erase(found);
        gJsrt.JsRelease(function, nullptr);
    }
    return pv::UndefinedValue();
}
