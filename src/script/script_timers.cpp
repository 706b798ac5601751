/*
 * Runs script functions from repeating timers of the main window. setTimer stores the function
 * under a fresh id, with an engine reference, and starts a Windows timer with the same id. Each
 * tick looks the function up by that id, and killTimer stops the timer, then drops the reference
 * and the entry.
 */
#include "script/script_timers.h"

#include <optional>
#include <string>

#include "script/script_engine.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"

std::map<int, JsValueRef> gScriptTimers;
int gScriptTimerCounter = 1001;

void CALLBACK ScriptTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = gScriptTimers.find(static_cast<int>(id));
    // KillTimer does not remove a tick already in the message queue, so one may arrive after its
    // entry has gone.
    if (found == gScriptTimers.end()) return;
    // Copied out because killTimer, called from within the function, erases the entry and leaves
    // found invalid.
    JsValueRef function = found->second;
    // The function may kill its own timer while it runs.
    gJsrt.JsAddRef(function, nullptr);
    JsValueRef arguments[] = {gScriptRuntime.global};
    JsValueRef result = nullptr;
    if (gJsrt.JsCallFunction(function, arguments, 1, &result) != JsNoError) {
        // Taking the text also clears the exception, so it can't spoil the next script call.
        if (std::optional<std::wstring> text = pv::TakeScriptException()) ReportScriptError(L"timer", *text);
    }
    gJsrt.JsRelease(function, nullptr);
}

JsValueRef CHAKRA_CALLBACK ScriptSetTimer(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    JsValueRef function = pv::ScriptArgument(arguments, count, 1);
    const int ms = pv::ValueToInt(pv::ScriptArgument(arguments, count, 2));
    const int id = ++gScriptTimerCounter;
    gJsrt.JsAddRef(function, nullptr);
    gScriptTimers[id] = function;
    SetTimer(gMainWindow, static_cast<UINT_PTR>(id), static_cast<UINT>(ms), ScriptTimerProc);
    return pv::IntValue(id);
}

JsValueRef CHAKRA_CALLBACK ScriptKillTimer(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    JsValueRef idValue = pv::ScriptArgument(arguments, count, 1);
    // Only the script's own timers: the main window's (10 to 14 among them) are not its to stop.
    auto found = pv::IsNumber(idValue) ? gScriptTimers.find(pv::ValueToInt(idValue)) : gScriptTimers.end();
    if (found == gScriptTimers.end()) return pv::BooleanValue(false);
    KillTimer(gMainWindow, static_cast<UINT_PTR>(found->first));
    gJsrt.JsRelease(found->second, nullptr);
    gScriptTimers.erase(found);
    return pv::BooleanValue(true);
}
