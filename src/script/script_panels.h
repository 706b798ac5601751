#pragma once

#include <windows.h>

#include <vector>

#include "ChakraCore.h"

// Script panels: script objects that paint pages of the main window. A panel's page
// name is the text of the first of its properties "name", "id", "panelId" that is set.

// The registered panels in registration order, each kept alive while registered.
extern std::vector<JsValueRef> gScriptPanels;

// WM_PAINT of the main window: the first panel of the current page that has onPaint
// paints it, with the transition its "animation" asks for (default 2). True when
// onPaint returned true; false when no panel matched, and the page is the window's.
bool PaintScriptPanel(HWND hwnd, HDC hdc);
// Mouse moves of the main window: the current page's panel's onMouseEvent(window) as
// an int; -1 when it gives no number or no panel has one.
int DispatchScriptPanelMouse(HWND hwnd);

// The panel paint by transition type: 0 slides in from the right, 1 plain, 2 slides
// up, 3 zooms, 4 fades, 104 fades and keeps repainting every 10 ms; other types paint
// nothing. On the page's first paint only; after that every paint is plain.
bool PaintScriptPanelAnimated(JsValueRef onPaint, JsValueRef panel, int type, HWND hwnd, HDC hdc);
bool PaintScriptPanelPlain(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel);
bool PaintScriptPanelTransition(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel, int type);

// pavolet.regPanel(panel) and pavolet.unregPanel(panel).
JsValueRef CHAKRA_CALLBACK ScriptRegisterPanel(JsValueRef callee, bool construct, JsValueRef* arguments,
                                               unsigned short count, void* state);
JsValueRef CHAKRA_CALLBACK ScriptUnregisterPanel(JsValueRef callee, bool construct, JsValueRef* arguments,
                                                 unsigned short count, void* state);
