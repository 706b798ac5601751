#include "script/script_host.h"

#include "script/script_graphics.h"
#include "script/script_hooks.h"
#include "script/script_window.h"

namespace {

void Plug(HookedNative which, JsNativeFunction native) {
    gScriptHostHooks.natives[static_cast<std::size_t>(which)] = native;
}

}  // namespace

void InstallScriptHost() {
    Plug(HookedNative::Graphics, ScriptGraphicsConstructor);
    Plug(HookedNative::Window, ScriptWindowConstructor);
    Plug(HookedNative::Rect, ScriptRectConstructor);
    gScriptHostHooks.createWindowObject = CreateWindowObject;
}
