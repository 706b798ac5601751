/*
 * Builds a plain object whose four constructors forward to the hook slots when called, so it may
 * be made before the modules have filled them.
 */
#include "script/script_namespaces.h"

#include "script/script_engine.h"
#include "script/script_hooks.h"
#include "script/script_runtime.h"

JsValueRef CreateConstructorNamespace() {
    JsValueRef space = nullptr;
    gJsrt.JsCreateObject(&space);
    pv::SetFunction(space, L"Graphics", HookedNativeFunction(HookedNative::Graphics));
    pv::SetFunction(space, L"Window", HookedNativeFunction(HookedNative::Window));
    pv::SetFunction(space, L"Rect", HookedNativeFunction(HookedNative::Rect));
    pv::SetFunction(space, L"XMLHttpRequest", HookedNativeFunction(HookedNative::XmlHttpRequest));
    return space;
}
