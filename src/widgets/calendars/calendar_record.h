#pragma once

// The calendar record, the table of 32 of them and the month arithmetic and layout the
// painter uses. Plain data, no window needed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kCalendarCellColour = 0x141414;

struct CalendarDayCell {
    int day = 0;
    wchar_t text[16] = L"00";
    int x = 0, y = 0, cx = 0, cy = 0;  // client coordinates, set by the painter
    int fontSize = 0;
    std::uint32_t colour = kCalendarCellColour;
};

// One calendar. The fields with a file key are kept in "Pavolet_Calendars.kxs".
struct CalendarRecord {
    int x = 100, y = 100;     // window position on the screen
    int cx = 380, cy = 140;   // client size; the window is a pixel taller on the modern path
    int enable = 0;           // 0 free slot, 1 in use
    std::wstring launch = L"NULL";
    int theme = 0;            // 0 normal, 1 see-through; others draw only the bar
    int alpha = 255;          // 1..255
    std::uint32_t coltxt;     // header, today's number and hover colour
    int barOpen = 0;          // 1 while the side bar is out
    int state = 0;            // 2 while the calendar fades out for deletion
    std::uint16_t shownMinute = 0;
    std::vector<CalendarDayCell> days;  // index = day of the month; 0 unused
    int litDay = 0;                     // the day last drawn as today
    std::uint8_t fileRead = 0;          // 1 once this slot was read from the file in this run

    CalendarRecord();
};

inline constexpr int kCalendarBarWidth = 150;
inline constexpr int kCalendarMinimumSide = 50;
inline constexpr int kCalendarMaximumSide = 8192;
inline constexpr int kCalendarMinimumAlpha = 1;

// Exactly 32 records; slot 0 is never used.
extern std::vector<CalendarRecord> gCalendars;
// The colour dialog's last answer (black at first) and its custom colours, shared by all calendars.
extern std::uint32_t gCalendarDialogColour;
extern std::array<std::uint32_t, 16> gCalendarCustomColours;

// Rebuilds the table from defaults; called once the palette is derived, so that a new
// record's colour is the palette's text colour.
void ResetCalendarTable();

int DaysInMonth(int year, int month);
// "Jan." ... "Dec." ("Oct" has no dot); "Error" outside 1..12.
const wchar_t* MonthAbbreviation(int month);
// 0 Sunday .. 6 Saturday, Gregorian.
int WeekdayOf(int year, int month, int day);

// The face's measures for a client height and month.
struct CalendarMetrics {
    int dayNumberSize;   // b
    double bandHeight;   // T, truncated where used as a size
    int cell;            // c
    int pitch;           // p
};
CalendarMetrics MeasureCalendar(int clientHeight, int month);

// Lays out the cells 1..DaysInMonth of the month for the client height; today's cell
// takes coltxt, the others keep their colour.
void LayOutCalendarDays(CalendarRecord& calendar, int clientHeight, int year, int month, int today);

// The hover colour: each channel 30 lighter below a sum of 387, else 30 darker, kept in 0..255.
std::uint32_t CalendarHoverColour(std::uint32_t coltxt);
// The header gradient's start: 30 off each channel, wrapping below 0.
std::uint32_t CalendarHeaderStart(std::uint32_t coltxt);
