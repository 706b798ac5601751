/*
 * Draws text with a brush and a text format made for each call and released after it. The public
 * functions differ in font, weight and alignment and end in DrawTextIn. gDWriteFactory must exist
 * by then; without it, or with a null target, text or family, nothing is drawn.
 */
#include "ui/drawing/d2d_text.h"

#include <dwrite.h>

#include <cwchar>

#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/icon_font.h"

namespace {

void DrawTextIn(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width, float height,
                float size, COLORREF colour, const wchar_t* family, float opacity, int weight, bool centre) {
    if (!target || !text || !family || !gDWriteFactory) return;
    IDWriteFontCollection* collection = nullptr;  // the system's
    // Family and collection change together, because the icon font is looked up by name in its own
    // collection. While that collection is null, the given name is looked up among the system's
    // fonts.
    if (IsIconFontFamily(family) && gIconFontCollection) {
        collection = gIconFontCollection;
        family = IconFontFamilyName();
    }
    ID2D1SolidColorBrush* brush = nullptr;
    IDWriteTextFormat* format = nullptr;
    target->CreateSolidColorBrush(ColourToD2D(colour, opacity), &brush);
    // The size is in device-independent pixels, not points: 16 here is 12 points.
    gDWriteFactory->CreateTextFormat(family, collection, static_cast<DWRITE_FONT_WEIGHT>(weight),
                                     DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, size, L"", &format);
    if (brush && format) {
        if (centre) format->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
        // The rectangle sets where lines wrap but does not clip: without the clip option, text too
        // long for the height runs on below it.
        target->DrawText(text, static_cast<UINT32>(std::wcslen(text)), format,
                         D2D1::RectF(x, y, x + width, y + height), brush, D2D1_DRAW_TEXT_OPTIONS_NONE,
                         DWRITE_MEASURING_MODE_NATURAL);
    }
    if (format) format->Release();
    if (brush) brush->Release();
}

}  // namespace

void DrawTextD2D(ID2D1RenderTarget* target, const wchar_t* text, int x, int y, int width, int height, float size,
                 COLORREF colour, const wchar_t* family, float opacity) {
    DrawTextIn(target, text, x, y, width, height, size, colour, family, opacity, DWRITE_FONT_WEIGHT_NORMAL, false);
}

void DrawTextSegoeD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width, float height,
                      float size, COLORREF colour, float opacity, int centre) {
    // Only 1 centres; another value, such as 2, leaves the default alignment.
    DrawTextIn(target, text, x, y, width, height, size, colour, L"Segoe UI", opacity, DWRITE_FONT_WEIGHT_NORMAL,
               centre == 1);
}

void DrawTextWeightD2D(ID2D1RenderTarget* target, const wchar_t* text, int x, int y, int width, int height,
                       float size, COLORREF colour, const wchar_t* family, float opacity, int weight) {
    // The weight is passed on unchecked; DirectWrite rejects values outside 1 to 999, and the text
    // is then not drawn.
    DrawTextIn(target, text, x, y, width, height, size, colour, family, opacity, weight, false);
}

void DrawTextFontD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width, float height,
                     float size, COLORREF colour, const wchar_t* family, float opacity, int centre) {
    DrawTextIn(target, text, x, y, width, height, size, colour, family, opacity, DWRITE_FONT_WEIGHT_NORMAL,
               centre == 1);
}

void DrawTextSemiboldD2D(ID2D1RenderTarget* target, const wchar_t* text, float x, float y, float width,
                         float height, float size, COLORREF colour, float opacity) {
    DrawTextIn(target, text, x, y, width, height, size, colour, L"Segoe UI", opacity,
               DWRITE_FONT_WEIGHT_SEMI_BOLD, false);
}
