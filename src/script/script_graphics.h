#pragma once

#include <windows.h>

#include "ChakraCore.h"

// Graphics objects: a device context wrapped for scripts, with eight drawing methods.

// A Graphics object on the DC. An owned DC (GetDC of a window) is released when the
// object is collected; the host's paint DCs are not.
JsValueRef CreateGraphicsObject(HDC dc, bool ownsDc);

// Makes a paint's Graphics object inert once its paint is over: its methods then
// draw nothing and return false, and its handle reads 0.
void EndGraphicsPaint(JsValueRef graphics);

// new Graphics(window): a Graphics object on GetDC of the Window object's window.
JsValueRef CHAKRA_CALLBACK ScriptGraphicsConstructor(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                     unsigned short count, void* state);
