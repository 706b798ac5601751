/*
 * Supplies the month arithmetic, cell layout and derived colours of a calendar, together with the
 * shared table of records. LayOutCalendarDays is the centre: it takes its sizes from
 * MeasureCalendar and its columns from WeekdayOf, and writes the result into the record's day
 * cells. Those cells hold state between layouts, since a cell's colour stays until something
 * replaces it.
 */
#include "widgets/calendars/calendar_record.h"

#include <algorithm>
#include <cwchar>

#include "ui/drawing/palette.h"
#include "widgets/slots/slot_file.h"

std::vector<CalendarRecord> gCalendars(pv::kWidgetTableSize);
std::uint32_t gCalendarDialogColour = 0;
std::array<std::uint32_t, 16> gCalendarCustomColours{};

CalendarRecord::CalendarRecord() : coltxt(pv::PaletteText()), days(32) {}

void ResetCalendarTable() { gCalendars.assign(pv::kWidgetTableSize, CalendarRecord{}); }

int DaysInMonth(int year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

const wchar_t* MonthAbbreviation(int month) {
    static const wchar_t* const kNames[] = {L"Jan.", L"Feb.", L"Mar.", L"Apr.", L"May.", L"Jun.",
                                            L"Jul.", L"Aug.", L"Sep.", L"Oct",  L"Nov.", L"Dec."};
    return month >= 1 && month <= 12 ? kNames[month - 1] : L"Error";
}

// January and February count as months of the year before, so a leap day falls at that year's end.
// For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
int WeekdayOf(int year, int month, int day) {
    static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) --year;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[(month - 1) % 12] + day) % 7;
}

// Each step truncates. A height of 140 gives e = 11, a pitch of 14 + 3 = 17 and a cell of 11, or 9
// in July.
CalendarMetrics MeasureCalendar(int clientHeight, int month) {
    const int h = clientHeight;
    const int e = static_cast<int>(h * 0.08);
    CalendarMetrics m{};
    m.dayNumberSize = static_cast<int>((h / 3) / 1.5);
    m.bandHeight = h / 3.2;
    m.cell = month == 7 ? e - 2 : e;
    m.pitch = static_cast<int>(e * 0.3 + e) + 3;
    return m;
}

void LayOutCalendarDays(CalendarRecord& calendar, int clientHeight, int year, int month, int today) {
    const CalendarMetrics m = MeasureCalendar(clientHeight, month);
    calendar.days.resize(32);
    // After midnight yesterday's number goes back to the plain colour.
    if (calendar.litDay != today && calendar.litDay >= 1 && calendar.litDay <= 31)
        calendar.days[calendar.litDay].colour = kCalendarCellColour;
    calendar.litDay = today;
    int row = 1;
    for (int d = 1; d <= DaysInMonth(year, month); ++d) {
        const int column = WeekdayOf(year, month, d) + 1;
        // Sunday is column 1 and opens a new row; the test on d keeps a month that begins on a
        // Sunday in row 1.
        if (d > 1 && column == 1) ++row;
        CalendarDayCell& cell = calendar.days[d];
        cell.day = d;
        std::swprintf(cell.text, 16, L"%02d", d);
        cell.x = m.pitch * column;
        cell.y = static_cast<int>(clientHeight / 3.2 - 10 + row * m.cell * 1.32) + 20;
        cell.cx = cell.cy = m.cell + 2;
        cell.fontSize = m.cell;
        if (d == today) cell.colour = calendar.coltxt;
    }
}

std::uint32_t CalendarHoverColour(std::uint32_t coltxt) {
    const int r = pv::RedOf(coltxt), g = pv::GreenOf(coltxt), b = pv::BlueOf(coltxt);
    const int step = r + g + b < 387 ? 30 : -30;
    auto channel = [step](int v) { return std::clamp(v + step, 0, 255); };
    return pv::Rgb(channel(r), channel(g), channel(b));
}

std::uint32_t CalendarHeaderStart(std::uint32_t coltxt) {
    // Rgb keeps the low byte, so a channel below 30 wraps to the top of the range.
    return pv::Rgb(pv::RedOf(coltxt) - 30, pv::GreenOf(coltxt) - 30, pv::BlueOf(coltxt) - 30);
}
