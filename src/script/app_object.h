#pragma once

#include "ChakraCore.h"

// The program's side of the script interface: the global functions and the
// application object "pavolet" (also "pv").

inline constexpr wchar_t kScriptVersionText[] = L"v1.0.1 - Total Build 1017";
inline constexpr int kScriptNextHook = -114514;  // a listener returns it to let a message go on

// Fills a fresh global object, in this order: the global functions "popup", "log",
// "load", "createRes", "existRes", "getRes", "setRes", "KxsPanel", "setTimer",
// "killTimer"; the application object as "pavolet" and "pv"; the constructor
// namespace as "gdi", "win" and "kxs".
void DefineScriptGlobals(JsValueRef global);

// The application object, with its data, function and accessor properties.
JsValueRef CreateApplicationObject();
