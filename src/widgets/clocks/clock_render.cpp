/*
 * Draws a clock's time as antialiased glyphs and shows them as a layered window with per-pixel
 * opacity. RenderClockText settles the alpha, has DrawClockGlyphs fill a 32-bit canvas, passes
 * that to UpdateLayeredWindow and notes in the record the minute and alpha used. The window's size
 * and position are read from the window itself, not from the record.
 */
#include "widgets/clocks/clock_render.h"

#include <gdiplus.h>

#include <memory>

#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "widgets/clocks/clock_record.h"

namespace {

std::unique_ptr<Gdiplus::FontFamily> MakeFamily(const std::wstring& name) {
    auto family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
    // An unknown font name shows only in the status, and null lets the caller fall back to arial.
    if (family->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return family;
}

}  // namespace

bool DrawClockGlyphs(std::uint32_t* pixels, int w, int h, const ClockRecord& clock, const SYSTEMTIME& now, int alpha) {
    if (!pixels || w <= 0 || h <= 0) return false;
    auto family = MakeFamily(clock.FontFamily);
    if (!family) family = MakeFamily(L"arial");
    if (!family) return false;
    // The bitmap works directly on the caller's pixels, so these must outlive it. Premultiplied
    // colour is the form UpdateLayeredWindow expects with AC_SRC_ALPHA.
    Gdiplus::Bitmap bitmap(w, h, w * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels));
    Gdiplus::Graphics graphics(&bitmap);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const std::wstring text = ClockTimeText(clock.FontFamily, now.wHour, now.wMinute);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    // A null string format is refused with InvalidParameter here.
    Gdiplus::StringFormat format;
    path.AddString(text.c_str(), -1, family.get(), Gdiplus::FontStyleRegular, static_cast<Gdiplus::REAL>(clock.cy),
                   Gdiplus::RectF(10, 10, 0, 0), &format);
    const Gdiplus::Color colour(static_cast<BYTE>(alpha), static_cast<BYTE>(pv::RedOf(clock.coltxt)),
                                static_cast<BYTE>(pv::GreenOf(clock.coltxt)), static_cast<BYTE>(pv::BlueOf(clock.coltxt)));
    // Both ends have the same colour, so the fill is even.
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(0, 90), colour, colour);
    graphics.FillPath(&brush, &path);
    return true;
}

BOOL RenderClockText(HWND hwnd, ClockRecord& clock) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int w = client.right, h = client.bottom;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The lift serves one rendering: it is read here and cleared at once, so the next call goes
    // back to the record's own alpha.
    const int alpha = clock.lifted ? kClockLiftedAlpha : clock.alpha;
    clock.lifted = 0;

    pv::WindowDc windowDc(hwnd);
    // A bitmap compatible with the window's DC can lose its alpha channel: draw into a DIB.
    pv::MemoryCanvas canvas(windowDc.Get(), w, h, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) return FALSE;
    DrawClockGlyphs(canvas.Pixels(), w, h, clock, now, alpha);
    // Finishes any batched GDI work before the canvas is used as a source.
    GdiFlush();
    // UpdateLayeredWindow fails on a window without this style.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    POINT position{window.left, window.top};
    SIZE size{w, h};
    POINT source{0, 0};
    // The constant alpha of 255 leaves opacity to the pixels alone, which already carry the
    // clock's alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL shown =
        UpdateLayeredWindow(hwnd, windowDc.Get(), &position, &size, canvas.Dc(), &source, 0, &blend, ULW_ALPHA);
    clock.shownMinute = now.wMinute;
    clock.shownAlpha = alpha;
    return shown;
}
