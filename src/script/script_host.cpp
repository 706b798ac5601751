/*
 * Fills the host's hook slots with the natives of the graphics, window, panel, timer and request
 * modules, and gives the main window its paint and mouse callbacks for script panels. It only
 * stores functions and makes no engine call.
 */
#include "script/script_host.h"

#include "script/script_graphics.h"
#include "script/script_hooks.h"
#include "script/script_kxs_panel.h"
#include "script/script_panels.h"
#include "script/script_timers.h"
#include "script/script_window.h"
#include "script/script_xml_http_request.h"
#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"

namespace {

void Plug(HookedNative which, JsNativeFunction native) {
    gScriptHostHooks.natives[static_cast<std::size_t>(which)] = native;
}

}  // namespace

void InstallScriptHost() {
    Plug(HookedNative::Graphics, ScriptGraphicsConstructor);
    Plug(HookedNative::Window, ScriptWindowConstructor);
    Plug(HookedNative::Rect, ScriptRectConstructor);
    Plug(HookedNative::XmlHttpRequest, ScriptXmlHttpRequestConstructor);
    Plug(HookedNative::KxsPanel, ScriptKxsPanelConstructor);
    Plug(HookedNative::SetTimer, ScriptSetTimer);
    Plug(HookedNative::KillTimer, ScriptKillTimer);
    Plug(HookedNative::RegisterPanel, ScriptRegisterPanel);
    Plug(HookedNative::UnregisterPanel, ScriptUnregisterPanel);
    gScriptHostHooks.createWindowObject = CreateWindowObject;
    // These two sit outside the hook table: through them window painting and mouse moves reach the
    // registered panels.
    gScriptPanelPainter = PaintScriptPanel;
    gScriptPanelMouse = DispatchScriptPanelMouse;
}
