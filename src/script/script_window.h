#pragma once

#include <windows.h>

#include "ChakraCore.h"

// Window and Rect objects, and the windows scripts make for themselves.

inline constexpr wchar_t kCustomWindowClass[] = L"Pavolet.CustomWindow";

// A new Window object of the window; it does not own the window.
JsValueRef CreateWindowObject(HWND window);
// A new Rect object owning a copy of the four numbers.
JsValueRef CreateRectObject(int left, int top, int right, int bottom);

// The procedure of script-made windows: script listeners see every message first.
LRESULT CALLBACK CustomWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Window(): a hidden window of kCustomWindowClass, registered at the first call.
JsValueRef CHAKRA_CALLBACK ScriptWindowConstructor(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                   unsigned short count, void* state);
// new Rect(left, top, right, bottom); undefined without new or four numbers.
JsValueRef CHAKRA_CALLBACK ScriptRectConstructor(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                 unsigned short count, void* state);
