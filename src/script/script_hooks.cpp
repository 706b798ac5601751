/*
 * Gives scripts fixed native functions whose real work is installed by the host in
 * gScriptHostHooks. HookedNativeFunction picks a forwarder from a table built at compile time, and
 * the forwarder looks up its hook slot at each call.
 */
#include "script/script_hooks.h"

#include <string>
#include <utility>

#include "script/script_native_handle.h"
#include "script/script_runtime.h"

ScriptHostHooks gScriptHostHooks;

namespace {

// The order must follow HookedNative, because the enum value is the index. The assertion below
// checks only the number of names.
constexpr const wchar_t* kHookedNames[] = {L"Graphics", L"Window",   L"Rect",     L"XMLHttpRequest", L"KxsPanel",
                                           L"setTimer", L"killTimer", L"regPanel", L"unregPanel"};
static_assert(std::size(kHookedNames) == static_cast<std::size_t>(HookedNative::Count));

template <HookedNative Which>
JsValueRef CHAKRA_CALLBACK ForwardToHook(JsValueRef callee, bool construct, JsValueRef* arguments,
                                         unsigned short count, void* state) {
    constexpr auto slot = static_cast<std::size_t>(Which);
    // Reading the slot at call time lets a hook be installed after the function was handed to a
    // script. With an empty slot the script gets an error such as "setTimer is not available."
    if (JsNativeFunction native = gScriptHostHooks.natives[slot])
        return native(callee, construct, arguments, count, state);
    pv::ThrowScriptError(std::wstring(kHookedNames[slot]) + L" is not available.");
    return nullptr;
}

// Makes one ForwardToHook instantiation per slot number, so entry n forwards to hook n.
template <std::size_t... Slots>
constexpr std::array<JsNativeFunction, sizeof...(Slots)> MakeForwarders(std::index_sequence<Slots...>) {
    return {ForwardToHook<static_cast<HookedNative>(Slots)>...};
}

constexpr auto kForwarders = MakeForwarders(std::make_index_sequence<static_cast<std::size_t>(HookedNative::Count)>());

}  // namespace

JsNativeFunction HookedNativeFunction(HookedNative which) { return kForwarders[static_cast<std::size_t>(which)]; }

JsValueRef MakeWindowObject(HWND window) {
    if (gScriptHostHooks.createWindowObject) return gScriptHostHooks.createWindowObject(window);
    // Without a host hook the bare handle is wrapped, with no finaliser, so collecting the object
    // leaves the window alone.
    return WrapNativeHandle(NativeKind::Window, window, nullptr);
}
