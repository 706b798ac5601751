#pragma once

#include <map>
#include <string>

#include "ChakraCore.h"

// The resource store: script values kept under names for the rest of the run, shared
// by every script. Each stored value is kept alive with JsAddRef.
extern std::map<std::wstring, JsValueRef> gScriptResources;

// createRes(name, value): stores when the name is new; true when it stored.
JsValueRef CHAKRA_CALLBACK ScriptCreateRes(JsValueRef callee, bool construct, JsValueRef* arguments,
                                           unsigned short count, void* state);
// existRes(name): false when the name IS stored, true when it is not.
JsValueRef CHAKRA_CALLBACK ScriptExistRes(JsValueRef callee, bool construct, JsValueRef* arguments,
                                          unsigned short count, void* state);
// getRes(name): the stored value, or undefined.
JsValueRef CHAKRA_CALLBACK ScriptGetRes(JsValueRef callee, bool construct, JsValueRef* arguments,
                                        unsigned short count, void* state);
// setRes(name, value): replaces a stored value; false when the name is not stored.
JsValueRef CHAKRA_CALLBACK ScriptSetRes(JsValueRef callee, bool construct, JsValueRef* arguments,
                                        unsigned short count, void* state);
