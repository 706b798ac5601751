#include "ui/drawing/d2d_targets.h"

#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"

void DrawWithDcTarget(HWND hwnd, HDC hdc, const D2DPainter& painter) {
    if (!gDcRenderTarget || !hdc) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (FAILED(gDcRenderTarget->BindDC(hdc, &client))) return;
    gDcRenderTarget->BeginDraw();
    gDcRenderTarget->SetTransform(D2D1::IdentityMatrix());
    if (painter) painter(hwnd, gDcRenderTarget);
    gDcRenderTarget->EndDraw();
}

void DrawRoundRectWithDcTarget(HWND hwnd, HDC hdc, COLORREF fill, float x, float y, float width, float height,
                               float radius, float fillOpacity, float borderWidth, COLORREF borderColour,
                               float borderOpacity, bool outlineOnly) {
    DrawWithDcTarget(hwnd, hdc, [&](HWND, ID2D1RenderTarget* target) {
        DrawRoundRectD2D(target, fill, x, y, width, height, radius, fillOpacity, borderWidth, borderColour,
                         borderOpacity, outlineOnly);
    });
}
