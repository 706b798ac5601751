#pragma once

#include "ChakraCore.h"

// The constructor namespace, one object under the global names "gdi", "win" and
// "kxs": the functions "Graphics", "Window", "Rect" and "XMLHttpRequest", whose
// natives the graphics, window and request modules supply (script_hooks.h).
JsValueRef CreateConstructorNamespace();
