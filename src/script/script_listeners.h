#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "ChakraCore.h"

// Window-message listeners: scripts see every message of the main window and of
// their own windows before the window procedure, and may swallow it.

struct ScriptListener {
    int message = 0;
    // ScriptListener::Invoke bound to the script function.
    std::function<int(HWND, UINT, WPARAM, LPARAM, bool&)> handler;

    // Calls the function with (Window object, message, wParam, lParam), the numbers as
    // signed 32-bit ints. handled := the result is a number other than NEXTHOOK; a
    // throwing function has its exception cleared and reported and handles nothing.
    static int Invoke(JsValueRef function, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                      bool& handled);
};

// Keyed by the function, so one function is one listener; visited in key order.
// Each key is kept alive with JsAddRef while it is stored.
extern std::map<JsValueRef, ScriptListener> gScriptListeners;

// handled := false, then each listener of the message in map order until one handles
// it; returns the last listener's result (meaningful only when handled). Listeners may
// add or remove listeners while it runs: a removed one is not called any more.
int DispatchScriptMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

// pavolet.addEventListener(message, fn) and pavolet.removeEventListener(fn).
JsValueRef CHAKRA_CALLBACK ScriptAddEventListener(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                  unsigned short count, void* state);
JsValueRef CHAKRA_CALLBACK ScriptRemoveEventListener(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                     unsigned short count, void* state);
