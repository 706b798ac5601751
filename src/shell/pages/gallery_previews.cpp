/*
 * Paints the pictures on the gallery's cards in layers. Three of them fill a flat base, draw their
 * shapes in a derived shadow colour, blur that, and draw the shapes again in light colours on top,
 * so the order of the steps makes the soft shadow. The fourth stretches a bitmap resource and
 * writes two words over it. Text and shape sizes come mostly from GalleryPreviewSize, capped so
 * that they stop growing on large cards.
 */
#include <algorithm>
#include <cwchar>

#include "resource.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/pages/gallery_tabs.h"
#include "shell/pages/sponsor_card.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "widgets/calendars/calendar_record.h"

namespace {

constexpr wchar_t kBold[] = L"Segoe UI Bold";

// Four rows of three 25-pixel squares with gaps of 10. The places are fixed, so the shadow pass
// and the light pass coincide.
void Squares(HDC dc, COLORREF colour) {
    for (int top : {10, 45, 80, 115})
        for (int left : {20, 55, 90}) FillSolidRect(dc, left, top, left + 25, top + 25, colour);
}

}  // namespace

void PaintCalendarPreview(HWND window, HDC dc) {
    const COLORREF base = RGB(143, 182, 238);
    FillSolidRect(dc, 0, 0, 240, 240, base);
    const int s = GalleryPreviewSize(window);
    const COLORREF shadow = DeriveHoverColour(base);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t day[16];
    std::swprintf(day, 16, L"%02d\t.", now.wDay);
    // Half the preview up to 110: 180 gives 90, 240 gives 110. The month's top is taken from it
    // too, 10 pixels higher.
    const int size = std::min(s / 2, 110);
    DrawTextAlignedWithFont(dc, 75, -20, s + 20, s, day, size, kBold, 2, shadow);
    Squares(dc, shadow);
    // Blurs what is drawn so far; anything that must stay sharp comes after it.
    BlurDcArea(dc, 2, 4, false, 0, 0, s - 15, s);
    Squares(dc, RGB(153, 192, 248));
    DrawTextAlignedWithFont(dc, 75, -20, s + 20, s, day, size, kBold, 2, 0xF4F4F4);
    DrawTextAlignedWithFont(dc, 75, size - 10, s + 20, s, MonthAbbreviation(now.wMonth),
                            std::min(static_cast<int>(0.15 * s), 30), kBold, 2, 0xF4F4F4);
}

void PaintTimePreview(HWND window, HDC dc) {
    const COLORREF base = RGB(157, 215, 208);
    FillSolidRect(dc, 0, 0, 240, 240, base);
    const int s = GalleryPreviewSize(window);
    const COLORREF shadow = DeriveHoverColour(base);
    // g is both the text size and the top of the date's box, so the two move together.
    const int g = std::min(s / 2, 110);
    DrawTextAlignedWithFont(dc, -5, -15, s + 20, s, L"TIME", g, kBold, 2, shadow);
    DrawSolidRoundRect(dc, 10, g, 125, g + 33, 16, shadow);
    RECT client{};
    GetClientRect(window, &client);
    const int k = client.right - client.left > 900 ? 10 : 0;
    BlurDcArea(dc, 2, 4, false, 0, 5, s - k, s + 10);
    DrawTextAlignedWithFont(dc, -10, -20, s + 20, s, L"TIME", g, kBold, 2, 0xF4F4F4);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t date[32];
    std::swprintf(date, 32, L"%d-%02d-%02d\t", now.wYear, now.wMonth, now.wDay);
    DrawSupersampledBox(window, dc, {10, g, 120, 35, 16, base, date, 11, g + 1, 115, 30});
}

void PaintNotePreview(HWND window, HDC dc) {
    const COLORREF base = RGB(248, 235, 196);
    FillSolidRect(dc, 0, 0, 240, 240, base);
    const int s = GalleryPreviewSize(window);
    const COLORREF shadow = DeriveHoverColour(base);
    // A preview of 240 gives b = 96: the circle's side, the size of "NO" and the base for the
    // place of "TE".
    const int b = std::min(static_cast<int>(0.4 * s), 110);
    const int te = std::min(static_cast<int>(0.35 * s), 110);
    // One lambda for both passes keeps the shadow and the light letters at the same places.
    auto texts = [&](COLORREF colour) {
        DrawTextAlignedWithFont(dc, 25, -35, s + 20, 2 * s, L"NO", b, kBold, 4, colour);
        DrawTextAlignedWithFont(dc, 25, b - 45, s + 20, 2 * s, L"TE", te, kBold, 4, colour);
    };
    texts(shadow);
    DrawSolidRoundRect(dc, s / 2, b, s / 2 + b, 2 * b, b, shadow);
    BlurDcArea(dc, 2, 4, false, 0, 0, s - 10, s);
    // The corner equals the side, which makes the box a circle. The next one is inset by 8 on each
    // side, 80 across for b = 96.
    DrawSupersampledBox(window, dc, {s / 2, b, b, b, b, base, L"", s / 2 + 1, b + 1, b - 5, b - 5});
    DrawSupersampledBox(window, dc,
                        {s / 2 + 8, b + 8, b - 16, b - 16, b, RGB(255, 255, 216), L"", s / 2 + 9, b + 9, b - 21, b - 21});
    // Drawn last so that the letters lie over the circles.
    texts(0xF4F4F4);
}

void PaintMinecraftPreview(HWND window, HDC dc) {
    FillSolidRect(dc, 0, 0, 300, 300, RGB(194, 157, 98));
    const int s = GalleryPreviewSize(window);
    pv::GdiBitmap plank(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PLANK), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // If the bitmap does not load, the flat fill stays as the background and the words are still
    // drawn.
    if (plank) {
        pv::MemoryDc source(dc);
        pv::SelectedObject useSource(source.Get(), plank.Get());
        pv::MemoryCanvas stretched(dc, s + 40, s + 40);
        if (stretched.Ok()) {
            // COLORONCOLOR blends no neighbouring pixels, so the 16 x 16 source keeps hard edges
            // when enlarged.
            SetStretchBltMode(stretched.Dc(), COLORONCOLOR);
            StretchBlt(stretched.Dc(), 0, 0, s + 40, s + 40, source.Get(), 0, 0, 16, 16, SRCCOPY);
            BitBlt(dc, 0, 0, s + 40, s, stretched.Dc(), 15, 15, SRCCOPY);
        }
    }
    DrawTextAlignedWithFont(dc, 26, 0, 240, 115, L"PAVO", 30, kBold, 0, 0xFFFFFF);
    DrawTextAlignedWithFont(dc, 114, 0, 240, 115, L"LET", 30, kBold, 0, 0x000000);
}
