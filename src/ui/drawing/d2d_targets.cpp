#include "ui/drawing/d2d_targets.h"

#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"

void DrawWithDcTarget(HWND hwnd, HDC hdc, const D2DPainter& painter) {
    ID2D1DCRenderTarget* target = hdc ? SharedDcRenderTarget() : nullptr;
    if (!target) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (FAILED(target->BindDC(hdc, &client))) return;
    target->BeginDraw();
    target->SetTransform(D2D1::IdentityMatrix());
    if (painter) painter(hwnd, target);
    target->EndDraw();
}

void DrawRoundRectWithDcTarget(HWND hwnd, HDC hdc, COLORREF fill, float x, float y, float width, float height,
                               float radius, float fillOpacity, float borderWidth, COLORREF borderColour,
                               float borderOpacity, bool outlineOnly) {
    DrawWithDcTarget(hwnd, hdc, [&](HWND, ID2D1RenderTarget* target) {
        DrawRoundRectD2D(target, fill, x, y, width, height, radius, fillOpacity, borderWidth, borderColour,
                         borderOpacity, outlineOnly);
    });
}
