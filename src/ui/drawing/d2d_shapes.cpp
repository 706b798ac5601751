/*
 * Draws shapes, bitmaps, GDI content and clipped content on a Direct2D target; the drawing
 * routines expect the caller to have called BeginDraw. Brushes, layers and geometries live for one
 * call, while the bitmap from CreateBitmapFromShellIcon passes to the caller and can be given to
 * DrawBitmapD2D. When a resource cannot be made, the part that needs it is left out without a
 * report.
 */
#include "ui/drawing/d2d_shapes.h"

#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/file_icons.h"
#include "ui/drawing/gdi_scope.h"

namespace {

// Null is accepted, so this can follow a create call that failed.
template <class T>
void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Direct2D takes edges, not sizes: Box(10, 20, 30, 40) has its right edge at 40 and its bottom at
// 60.
D2D1_RECT_F Box(float x, float y, float width, float height) { return D2D1::RectF(x, y, x + width, y + height); }

}  // namespace

void DrawRoundRectD2D(ID2D1RenderTarget* target, COLORREF fill, float x, float y, float width, float height,
                      float radius, float fillOpacity, float borderWidth, COLORREF borderColour, float borderOpacity,
                      bool outlineOnly) {
    if (!target) return;
    ID2D1SolidColorBrush* fillBrush = nullptr;
    ID2D1SolidColorBrush* borderBrush = nullptr;
    target->CreateSolidColorBrush(ColourToD2D(fill, fillOpacity), &fillBrush);
    // A border opacity of 0.0 stands for the fill's: with fill 0.5 and border 0.0 the border is
    // drawn at 0.5.
    target->CreateSolidColorBrush(ColourToD2D(borderColour, borderOpacity == 0.0f ? fillOpacity : borderOpacity),
                                  &borderBrush);
    const D2D1_ROUNDED_RECT shape = D2D1::RoundedRect(Box(x, y, width, height), radius, radius);
    // The stroke is centred on the outline and the fill comes second, so an opaque fill covers its
    // inner half: of a border 2 wide, 1 stays visible, outside the box.
    if (borderBrush) target->DrawRoundedRectangle(shape, borderBrush, borderWidth);
    if (fillBrush && !outlineOnly) target->FillRoundedRectangle(shape, fillBrush);
    SafeRelease(borderBrush);
    SafeRelease(fillBrush);
}

void FillRectD2D(ID2D1RenderTarget* target, COLORREF colour, float x, float y, float width, float height,
                 float opacity) {
    if (!target) return;
    ID2D1SolidColorBrush* brush = nullptr;
    // A paint is no place for a message box: without a brush the fill is skipped.
    if (FAILED(target->CreateSolidColorBrush(ColourToD2D(colour, opacity), &brush)) || !brush) return;
    target->FillRectangle(Box(x, y, width, height), brush);
    brush->Release();
}

ID2D1Bitmap* CreateBitmapFromShellIcon(ID2D1RenderTarget* target, const wchar_t* path, int size) {
    if (!target || size <= 0) return nullptr;
    HICON icon = GetFileIconLarge(path);
    if (!icon) return nullptr;
    ID2D1Bitmap* bitmap = nullptr;
    {
        pv::MemoryCanvas canvas(nullptr, size, size, pv::MemoryCanvas::Kind::kDib32);
        if (canvas.Ok()) {
            DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
            // GDI may still hold the icon drawing in its batch; it must reach the pixels before
            // they are read directly.
            GdiFlush();
            const D2D1_BITMAP_PROPERTIES properties = D2D1::BitmapProperties(
                D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
            // CreateBitmap copies the pixels, so the canvas may go at the end of this block.
            if (FAILED(target->CreateBitmap(D2D1::SizeU(size, size), canvas.Pixels(), 4 * size, &properties,
                                            &bitmap)))
                bitmap = nullptr;
        }
    }
    DestroyIcon(icon);
    return bitmap;
}

void DrawBitmapD2D(ID2D1Bitmap* bitmap, ID2D1RenderTarget* target, int x, int y, int size) {
    if (!bitmap || !target) return;
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    // The source rectangle is in the bitmap's own units, which equal pixels at 96 DPI, as
    // CreateBitmapFromShellIcon sets.
    const D2D1_SIZE_U pixels = bitmap->GetPixelSize();
    const D2D1_RECT_F source = D2D1::RectF(0, 0, static_cast<float>(pixels.width), static_cast<float>(pixels.height));
    const D2D1_RECT_F destination = Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(size),
                                        static_cast<float>(size));
    target->DrawBitmap(bitmap, &destination, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &source);
}

void DrawGdiOnD2D(HWND hwnd, ID2D1RenderTarget* target, const GdiOnD2DPainter& painter) {
    if (!target || !painter) return;
    ID2D1GdiInteropRenderTarget* interop = nullptr;
    if (FAILED(target->QueryInterface(__uuidof(ID2D1GdiInteropRenderTarget), reinterpret_cast<void**>(&interop))) ||
        !interop)
        return;
    HDC dc = nullptr;
    // COPY keeps what the target already holds, so the painter draws over it. The DC must be
    // released before the target is used again, EndDraw included.
    if (SUCCEEDED(interop->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc)) && dc) {
        painter(hwnd, dc);
        interop->ReleaseDC(nullptr);
    }
    interop->Release();
}

void DrawInRoundedClip(HWND hwnd, ID2D1RenderTarget* target, float x, float y, float width, float height,
                       float radius, const RoundedClipCallback& callback) {
    if (!target || !gD2DFactory) return;
    ID2D1Layer* layer = nullptr;
    ID2D1RoundedRectangleGeometry* geometry = nullptr;
    target->CreateLayer(nullptr, &layer);
    gD2DFactory->CreateRoundedRectangleGeometry(D2D1::RoundedRect(Box(x, y, width, height), radius, radius),
                                                &geometry);
    // Without the mask the callback is not run, so nothing is drawn unclipped.
    if (layer && geometry) {
        target->PushLayer(D2D1::LayerParameters(D2D1::InfiniteRect(), geometry, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                                D2D1::IdentityMatrix(), 1.0f, nullptr, D2D1_LAYER_OPTIONS_NONE),
                          layer);
        // The callback gets whole numbers cut toward zero: x = 10.7 arrives as 10 while the mask
        // stays at 10.7.
        if (callback)
            callback(hwnd, target, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                     static_cast<int>(height));
        target->PopLayer();
    }
    SafeRelease(geometry);
    SafeRelease(layer);
}

void DrawInRoundedClipAt(HWND hwnd, ID2D1RenderTarget* target, float x, float y, float width, float height,
                         float radius, const RoundedClipCallback& callback) {
    DrawInRoundedClip(hwnd, target, x, y, width, height, radius, callback);
}
