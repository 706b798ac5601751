#pragma once

#include "ChakraCore.h"

// KxsPanel(): an object holding one object tree (load) and painting it (paint).
JsValueRef CHAKRA_CALLBACK ScriptKxsPanelConstructor(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                     unsigned short count, void* state);
