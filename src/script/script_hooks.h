#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

#include "ChakraCore.h"

// Where the graphics, window, panel, timer and request objects and the tip panel
// plug into the host. Their modules fill the slots (before the first script run for
// the Window object, at any time for the rest); an empty slot is never called.

// The script functions whose natives other modules supply.
enum class HookedNative : std::size_t {
    Graphics,         // gdi.Graphics
    Window,           // gdi.Window
    Rect,             // gdi.Rect
    XmlHttpRequest,   // gdi.XMLHttpRequest
    KxsPanel,         // KxsPanel
    SetTimer,         // setTimer
    KillTimer,        // killTimer
    RegisterPanel,    // pavolet.regPanel, pavolet.registerPanel
    UnregisterPanel,  // pavolet.unregPanel, pavolet.uregPanel, pavolet.unregisterPanel
    Count
};

struct ScriptHostHooks {
    std::array<JsNativeFunction, static_cast<std::size_t>(HookedNative::Count)> natives{};
    // The Window object of a window (pavolet.gwin, a listener's first argument).
    JsValueRef (*createWindowObject)(HWND window) = nullptr;
    // The main window's tip panel; it keeps the pointers, so the texts must live on.
    int (*showTipPanel)(HWND focus, const wchar_t* title, const wchar_t* text) = nullptr;
};

extern ScriptHostHooks gScriptHostHooks;

// The native that scripts call for a hooked function: it hands the call to the slot,
// or raises the Error "<name> is not available." while the slot is empty.
JsNativeFunction HookedNativeFunction(HookedNative which);

// The Window object of a window: the hook's, or while it is empty a wrapped HWND
// with only the handle methods.
JsValueRef MakeWindowObject(HWND window);
