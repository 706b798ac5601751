#pragma once

#include <windows.h>
#include <d2d1.h>

#include <unordered_map>

#include "ui/drawing/d2d_targets.h"

// Each window's HWND render target, kept across paints (null after a failed EndDraw until
// the next paint makes a new one). An entry goes when its window is destroyed. The tarnel
// window host resizes a window's target here on WM_SIZE.
extern std::unordered_map<HWND, ID2D1HwndRenderTarget*> gHwndRenderTargets;

// Runs the painter between BeginDraw and EndDraw on the window's own HWND target, made
// at the first paint with the client size of that moment (GDI-compatible). At 96 DPI the
// painter draws in pixels; painters in logical units pass 96 x gDpiScale.
void DrawWithHwndTarget(HWND hwnd, const D2DPainter& painter, float dpi = 96.0f);
// Gives the window's target, when it has one, the new client size (WM_SIZE's lParam).
void ResizeHwndTarget(HWND hwnd, LPARAM clientSize);
