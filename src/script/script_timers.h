#pragma once

#include <windows.h>

#include <map>

#include "ChakraCore.h"

// Script timers: timers of the main window that call script functions.

// By timer id; each function is kept alive while its timer is set.
extern std::map<int, JsValueRef> gScriptTimers;
// The last id given out; ids start at 1002, above the main window's own timers.
extern int gScriptTimerCounter;

// Calls the timer's function with `this` the global object; a throw is reported.
void CALLBACK ScriptTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// setTimer(fn, ms) gives the new id; killTimer(id) stops a timer setTimer gave out.
JsValueRef CHAKRA_CALLBACK ScriptSetTimer(JsValueRef callee, bool construct, JsValueRef* arguments,
                                          unsigned short count, void* state);
JsValueRef CHAKRA_CALLBACK ScriptKillTimer(JsValueRef callee, bool construct, JsValueRef* arguments,
                                           unsigned short count, void* state);
