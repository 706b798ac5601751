/*
 * Runs a painter on the shared DC render target, either straight onto a given DC or into a memory
 * image that then becomes a layered window's content. Both ways go through DrawWithDcTarget, which
 * draws nothing if the target cannot be had or bound. The target is one for the whole process, so
 * a painter must not start another of these draws from inside its own.
 */
#include "ui/drawing/d2d_targets.h"

#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/gdi_scope.h"

void DrawWithDcTarget(HWND hwnd, HDC hdc, const D2DPainter& painter) {
    ID2D1DCRenderTarget* target = hdc ? SharedDcRenderTarget() : nullptr;
    if (!target) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (FAILED(target->BindDC(hdc, &client))) return;
    target->BeginDraw();
    // The shared target keeps the transform an earlier painter set, so it is put back here.
    target->SetTransform(D2D1::IdentityMatrix());
    if (painter) painter(hwnd, target);
    target->EndDraw();
}

void PresentLayeredWithDcTarget(HWND hwnd, const D2DPainter& painter) {
    RECT client{};
    GetClientRect(hwnd, &client);
    pv::WindowDc screen(nullptr);
    pv::MemoryCanvas canvas(screen.Get(), client.right, client.bottom, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) return;
    DrawWithDcTarget(hwnd, canvas.Dc(), painter);
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // UpdateLayeredWindow fails on a window without this style.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT origin{window.left, window.top};
    POINT source{0, 0};
    SIZE size{client.right, client.bottom};
    // The constant alpha of 255 changes nothing, so the pixels' own premultiplied alpha decides.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd, screen.Get(), &origin, &size, canvas.Dc(), &source, 0, &blend, ULW_ALPHA);
}

void DrawRoundRectWithDcTarget(HWND hwnd, HDC hdc, COLORREF fill, float x, float y, float width, float height,
                               float radius, float fillOpacity, float borderWidth, COLORREF borderColour,
                               float borderOpacity, bool outlineOnly) {
    DrawWithDcTarget(hwnd, hdc, [&](HWND, ID2D1RenderTarget* target) {
        DrawRoundRectD2D(target, fill, x, y, width, height, radius, fillOpacity, borderWidth, borderColour,
                         borderOpacity, outlineOnly);
    });
}
