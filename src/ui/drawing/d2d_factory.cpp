/*
 * Creates the Direct2D and DirectWrite factories and a DC render target on demand and keeps them
 * in globals for the drawing code. CreateFactories has to run before SharedDcRenderTarget, which
 * returns null as long as there is no Direct2D factory. The globals are tested and set without a
 * lock, so these calls belong on one thread.
 */
#include "ui/drawing/d2d_factory.h"

#include <d2d1.h>
#include <dwrite.h>

ID2D1Factory* gD2DFactory = nullptr;
ID2D1DCRenderTarget* gDcRenderTarget = nullptr;
IDWriteFactory* gDWriteFactory = nullptr;

bool CreateFactories() {
    if (!gD2DFactory)
        D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                          reinterpret_cast<void**>(&gD2DFactory));
    if (!gDWriteFactory)
        DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                            reinterpret_cast<IUnknown**>(&gDWriteFactory));
    return gD2DFactory && gDWriteFactory;
}

ID2D1DCRenderTarget* SharedDcRenderTarget() {
    if (gD2DFactory && !gDcRenderTarget) {
        // 96 DPI: callers scale by gDpiScale already; the system DPI would scale twice.
        const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED),
            96.0f, 96.0f, D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT);
        if (FAILED(gD2DFactory->CreateDCRenderTarget(&properties, &gDcRenderTarget))) gDcRenderTarget = nullptr;
    }
    return gDcRenderTarget;
}

bool CreateDrawingFactories() {
    const bool factories = CreateFactories();
    // The target is asked for first, so a missing DirectWrite factory does not keep it from being
    // made.
    return SharedDcRenderTarget() && factories;
}
