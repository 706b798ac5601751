#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>

using D2DPainter = std::function<void(HWND, ID2D1RenderTarget*)>;

// Binds the shared DC render target to hdc over the window's client rectangle and runs
// the painter between BeginDraw and EndDraw with the identity transform.
void DrawWithDcTarget(HWND hwnd, HDC hdc, const D2DPainter& painter);
// The same around one DrawRoundRectD2D call.
void DrawRoundRectWithDcTarget(HWND hwnd, HDC hdc, COLORREF fill, float x, float y, float width, float height,
                               float radius, float fillOpacity, float borderWidth, COLORREF borderColour,
                               float borderOpacity, bool outlineOnly);
