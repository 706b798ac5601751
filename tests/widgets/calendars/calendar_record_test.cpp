#include "widgets/calendars/calendar_record.h"

#include <gtest/gtest.h>

#include "ui/drawing/palette.h"

namespace {

TEST(CalendarRecord, DaysInMonthFollowsTheGregorianLeapYears) {
    const struct { int year, month, days; } cases[] = {
        {2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {2023, 2, 28}, {2023, 1, 31},
        {2023, 4, 30}, {2023, 7, 31}, {2023, 8, 31}, {2023, 9, 30}, {2023, 12, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_STREQ(MonthAbbreviation(1), L"Jan.");
    EXPECT_STREQ(MonthAbbreviation(5), L"May.");
    EXPECT_STREQ(MonthAbbreviation(10), L"Oct");
    EXPECT_STREQ(MonthAbbreviation(12), L"Dec.");
    EXPECT_STREQ(MonthAbbreviation(0), L"Error");
    EXPECT_STREQ(MonthAbbreviation(13), L"Error");
}

TEST(CalendarRecord, DaysAreLaidOutByWeekWithTodayInTheCalendarsColour) {
    CalendarRecord c;
    c.coltxt = 0x2D89EF;
    // September 2024 begins on a Sunday; with H = 230: e = 18, c = 18, p = 26.
    LayOutCalendarDays(c, 230, 2024, 9, 10);
    const int top = static_cast<int>(230 / 3.2 - 10 + 1 * 18 * 1.32) + 20;
    EXPECT_EQ(c.days[1].x, 26);
    EXPECT_EQ(c.days[1].y, top);
    EXPECT_EQ(c.days[1].cx, 20);
    EXPECT_EQ(c.days[1].fontSize, 18);
    EXPECT_STREQ(c.days[1].text, L"01");
    EXPECT_EQ(c.days[7].x, 26 * 7);  // Saturday
    EXPECT_EQ(c.days[8].x, 26);       // the next Sunday starts row 2
    EXPECT_EQ(c.days[8].y, static_cast<int>(230 / 3.2 - 10 + 2 * 18 * 1.32) + 20);
    EXPECT_EQ(c.days[10].colour, 0x2D89EFu);
    EXPECT_EQ(c.days[9].colour, kCalendarCellColour);

    // June 2024 begins on a Saturday: the 1st alone in column 7, the 2nd in row 2, column 1.
    CalendarRecord june;
    LayOutCalendarDays(june, 230, 2024, 6, 1);
    EXPECT_EQ(june.days[1].x, 26 * 7);
    EXPECT_EQ(june.days[1].y, top);
    EXPECT_EQ(june.days[2].x, 26);
    EXPECT_EQ(june.days[2].y, static_cast<int>(230 / 3.2 - 10 + 2 * 18 * 1.32) + 20);

    // July's cells are two pixels smaller for the same height.
    CalendarRecord july;
    LayOutCalendarDays(july, 230, 2024, 7, 1);
    EXPECT_EQ(july.days[1].cx, june.days[1].cx - 2);
    EXPECT_EQ(july.days[1].fontSize, 16);

    // The next day's layout gives yesterday its plain colour back.
    LayOutCalendarDays(c, 230, 2024, 9, 11);
    EXPECT_EQ(c.days[10].colour, kCalendarCellColour);
    EXPECT_EQ(c.days[11].colour, 0x2D89EFu);
}

TEST(CalendarRecord, HoverAndHeaderColoursStayInRange) {
    EXPECT_EQ(CalendarHoverColour(pv::Rgb(250, 250, 20)), pv::Rgb(220, 220, 0));
    EXPECT_EQ(CalendarHoverColour(pv::Rgb(10, 20, 30)), pv::Rgb(40, 50, 60));
    EXPECT_EQ(CalendarHoverColour(pv::Rgb(240, 240, 240)), pv::Rgb(210, 210, 210));
    EXPECT_EQ(CalendarHoverColour(pv::Rgb(240, 100, 40)), pv::Rgb(255, 130, 70));  // sum 380: lighter, capped
    // The header's gradient starts 30 darker, a channel below 30 wrapping round.
    EXPECT_EQ(CalendarHeaderStart(pv::Rgb(100, 20, 30)), pv::Rgb(70, 246, 0));
}

TEST(CalendarRecord, NewRecordsTakeThePalettesTextColour) {
    gThemePalette.textR = 1;
    gThemePalette.textG = 2;
    gThemePalette.textB = 3;
    ResetCalendarTable();
    EXPECT_EQ(gCalendars.size(), 32u);
    EXPECT_EQ(gCalendars[5].coltxt, pv::Rgb(1, 2, 3));
    EXPECT_EQ(gCalendars[5].days.size(), 32u);
    EXPECT_STREQ(gCalendars[5].days[3].text, L"00");
    gThemePalette = ThemePalette{};
    ResetCalendarTable();
}

}  // namespace
