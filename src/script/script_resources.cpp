/*
 * Keeps script values in one process-wide map under string names, so a later script can pick up
 * what an earlier one left. Each native turns its first script argument into the key by ToString,
 * so the number 1 and the string "1" name the same entry. Each entry holds one engine reference,
 * taken before the value goes into the map and handed on when setRes replaces the value.
 */
#include "script/script_resources.h"

#include "script/script_engine.h"
#include "script/script_runtime.h"

std::map<std::wstring, JsValueRef> gScriptResources;

namespace {

std::wstring NameArgument(JsValueRef* arguments, unsigned short count) {
    return ScriptValueToWString(pv::ScriptArgument(arguments, count, 1));
}

}  // namespace

JsValueRef CHAKRA_CALLBACK ScriptCreateRes(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const std::wstring name = NameArgument(arguments, count);
    if (gScriptResources.count(name)) return pv::BooleanValue(false);
    JsValueRef value = pv::ScriptArgument(arguments, count, 2);
    // The engine's garbage collector does not look inside a std::map, so without this reference
    // the value could be collected while still stored.
    gJsrt.JsAddRef(value, nullptr);
    gScriptResources.emplace(name, value);
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK ScriptExistRes(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    return pv::BooleanValue(gScriptResources.count(NameArgument(arguments, count)) == 0);
}

JsValueRef CHAKRA_CALLBACK ScriptGetRes(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    auto found = gScriptResources.find(NameArgument(arguments, count));
    return found == gScriptResources.end() ? pv::UndefinedValue() : found->second;
}

JsValueRef CHAKRA_CALLBACK ScriptSetRes(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    auto found = gScriptResources.find(NameArgument(arguments, count));
    if (found == gScriptResources.end()) return pv::BooleanValue(false);
    JsValueRef value = pv::ScriptArgument(arguments, count, 2);
    // The new value is referenced before the old one is released, so setting the value already
    // stored cannot drop its last reference.
    gJsrt.JsAddRef(value, nullptr);
    gJsrt.JsRelease(found->second, nullptr);
    found->second = value;
    return pv::BooleanValue(true);
}
