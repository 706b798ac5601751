/*
 * Draws one calendar into a device context: a face with header band, weekday row and day numbers,
 * then an optional bar at the right. Sizes follow from the client height and the month through
 * MeasureCalendar, and LayOutCalendarDays puts the day cells into the record just before they are
 * drawn. Painting therefore writes to gCalendars as well as reading it.
 */
#include "widgets/calendars/calendar_painter.h"

#include <cwchar>

#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/backdrop_viewers.h"
#include "widgets/calendars/calendar_record.h"
#include "widgets/slots/slot_file.h"

namespace {

constexpr COLORREF kFaceColour = 0xF4F4F4;
constexpr COLORREF kShadowColour = 0x141414;
constexpr const wchar_t* kWeekdays[] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    pv::GdiBrush brush(CreateSolidBrush(colour));
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush.Get());
}

// "Segoe UI" at a character height, one line, centred in the rectangle.
void DrawCentred(HDC dc, const RECT& box, const wchar_t* text, int height, COLORREF colour) {
    pv::GdiFont font(CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI"));
    // Declared after the font and so destroyed before it; a font still selected into a device
    // context should not be deleted.
    pv::SelectedObject selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = box;
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void PaintFace(HDC dc, CalendarRecord& c, const SYSTEMTIME& now, const RECT& windowRect, int w, int fullWidth, int h) {
    const CalendarMetrics m = MeasureCalendar(h, now.wMonth);
    const int band = static_cast<int>(m.bandHeight);
    const int b = m.dayNumberSize;
    if (c.theme == 1) {
        // The order matters, as each alpha fill blends with what is already there: the backdrop at
        // the window's screen position, a tint over all of it, then a second tint that sets off
        // the band.
        pv::CopyBackdrop(nullptr, dc, 0, 0, fullWidth, h, windowRect.left, windowRect.top);
        FillRectAlpha(dc, 0, 0, fullWidth, h, 100, c.coltxt);
        FillRectAlpha(dc, 0, 0, fullWidth, band, 50, c.coltxt);
    } else {
        Fill(dc, 0, 0, w, h, kFaceColour);
        DrawLinearGradient(dc, 0, 0, w, band, CalendarHeaderStart(c.coltxt), c.coltxt, 45);
    }
    // The month takes the part of the band above the day number: with a band of 120 and b of 60 it
    // gets the top 60 pixels at size 20.
    DrawTextAlignedWithFont(dc, 0, 0, w, band - b, MonthAbbreviation(now.wMonth), b / 3, L"Segoe UI Bold", 1,
                            kFaceColour);
    wchar_t day[8];
    std::swprintf(day, 8, L"%02d", now.wDay);
    DrawTextAlignedWithFont(dc, 0, 0, w, band + 10, day, b, L"Segoe UI Bold", 1, kFaceColour);
    // A shadow that fades downwards: strength 100 on the first line, 50 on the sixth, 0 on the
    // eleventh.
    for (int i = 0; i <= 10; ++i) FillRectAlpha(dc, 0, band + i, w, 1, 100 - 10 * i, kShadowColour);

    const int glyphSide = m.cell + 2;
    for (int column = 1; column <= 7; ++column) {
        // Columns count from 1, which leaves one pitch free at the left: at a pitch of 30 Sunday
        // starts at 30 and Saturday at 210.
        const RECT box{m.pitch * column, band + 10, m.pitch * column + glyphSide, band + 10 + glyphSide};
        DrawCentred(dc, box, kWeekdays[column - 1], static_cast<int>(m.cell * 0.7), kShadowColour);
    }
    LayOutCalendarDays(c, h, now.wYear, now.wMonth, now.wDay);
    for (int d = 1; d <= DaysInMonth(now.wYear, now.wMonth); ++d) {
        const CalendarDayCell& cell = c.days[d];
        const RECT box{cell.x, cell.y, cell.x + cell.cx, cell.y + cell.cy};
        DrawCentred(dc, box, cell.text, cell.fontSize, cell.colour);
    }
}

void PaintBar(HDC dc, int fullWidth, int h) {
    // Places are measured from the right edge wf, so the bar keeps its layout at every widget
    // width.
    const int wf = fullWidth, l = wf - kCalendarBarWidth, t = 0;
    const COLORREF text = pv::PaletteText();
    Fill(dc, l, t, wf, h, pv::PaletteTone10());
    Fill(dc, l, t, wf, t + 42, pv::PaletteTone35());
    DrawCentred(dc, {l, t - 3, wf - 110, t + 27}, L"+", 20, 0x9CBC1A);
    DrawCentred(dc, {l, t + 25, wf - 110, t + 40}, L"链接", 11, text);
    Fill(dc, wf - 100, t + 7, wf - 87, t + 20, 0x6A8A04);
    Fill(dc, wf - 95, t + 10, wf - 82, t + 22, 0x9CBC1A);
    DrawCentred(dc, {wf - 110, t + 25, wf - 70, t + 40}, L"混合", 11, text);
    Fill(dc, wf - 67, t + 8, wf - 54, t + 20, 0x7773FF);
    Fill(dc, wf - 61, t + 8, wf - 48, t + 20, 0x6ED426);
    DrawCentred(dc, {wf - 76, t + 25, wf - 36, t + 40}, L"标签色", 10, text);
    Fill(dc, wf - 146, 50, wf - 2, 72, pv::PaletteColor());
    DrawTextAligned(dc, wf - 146, 50, 144, 22, L"关闭", 15, 1, text);
}

}  // namespace

void PaintCalendar(HDC dc, int slot, const SYSTEMTIME& now, const RECT& windowRect, SIZE client) {
    if (!pv::IsWidgetSlot(slot)) return;
    CalendarRecord& c = gCalendars[slot];
    c.shownMinute = now.wMinute;
    const int fullWidth = client.cx, h = client.cy;
    const int w = c.barOpen == 1 ? fullWidth - kCalendarBarWidth : fullWidth;
    // A theme other than 0 or 1 gets no face. The bar comes last because the theme 1 face covers
    // the full width, the bar's strip included.
    if (c.theme == 0 || c.theme == 1) PaintFace(dc, c, now, windowRect, w, fullWidth, h);
    if (c.barOpen == 1) PaintBar(dc, fullWidth, h);
}
