#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>

using D2DPainter = std::function<void(HWND, ID2D1RenderTarget*)>;

// Binds the shared DC render target to hdc over the window's client rectangle and runs
// the painter between BeginDraw and EndDraw with the identity transform.
void DrawWithDcTarget(HWND hwnd, HDC hdc, const D2DPainter& painter);
// Draws the painter into a per-pixel-alpha image of the window's client size and makes it the
// layered window's content at the window's place (WS_EX_LAYERED is added when missing).
void PresentLayeredWithDcTarget(HWND hwnd, const D2DPainter& painter);
// The same around one DrawRoundRectD2D call.
void DrawRoundRectWithDcTarget(HWND hwnd, HDC hdc, COLORREF fill, float x, float y, float width, float height,
                               float radius, float fillOpacity, float borderWidth, COLORREF borderColour,
                               float borderOpacity, bool outlineOnly);
