/*
 * Checks the calendar file in both directions: SaveCalendars writes gCalendars out as text, and
 * LoadCalendar reads one slot back into it. Each test first names its own folder, then fills the
 * table or writes a file by hand, and compares the exact bytes or the loaded fields. The table is
 * global, so a round trip has to reset it between saving and loading. LoadCalendar's result tells
 * a used slot from a free one and from a missing file.
 */
#include "widgets/calendars/calendar_file.h"

#include <gtest/gtest.h>

#include "calendar_test_util.h"
#include "support/harness/harness.h"
#include "ui/drawing/palette.h"
#include "widgets/slots/slot_file.h"

using caltest::FileWith;
using caltest::ReadCalendarFile;
using caltest::Section;
using caltest::UseCalendarFolder;
using caltest::WriteCalendarFile;

namespace {

TEST(CalendarsFile, IsWrittenWholeWithTheLaunchBare) {
    UseCalendarFolder(L"format");
    CalendarRecord& c = gCalendars[3];
    c.enable = 1;
    // A negative position is valid and must be stored with its sign.
    c.x = -20;
    c.y = 40;
    c.cx = 230;
    c.cy = 230;
    c.launch = L"C:\\My Apps\\run (1)#2 \"x\".exe";
    c.theme = 1;
    c.alpha = 128;
    c.coltxt = 0xEF892D;
    c.barOpen = 1;  // not stored
    ASSERT_TRUE(SaveCalendars());
    // In the launch text a space becomes %20, the brackets %a1 and %a2, # becomes %23 and a quote
    // gets a backslash. So "(1)#2" is written as "%a11%a2%232", where the digits 1 and 2 stand
    // unchanged after the escapes.
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{3, Section(3, -20, 40, 230, 230,
                                                        L"C:\\My%20Apps\\run%20%a11%a2%232%20\\\"x\\\".exe", 1, 128,
                                                        0xEF892D, 1)}})));
    // Escaping applies to the written text only; the record keeps what was typed.
    EXPECT_EQ(c.launch, L"C:\\My Apps\\run (1)#2 \"x\".exe");
}

TEST(CalendarsFile, LaunchStringsReadBackAsTheyWereTyped) {
    const struct { const wchar_t* typed; const wchar_t* readBack; } cases[] = {
        {L"NULL", L"NULL"},
        {L"C:\\Program Files (x86)\\app.exe", L"C:\\Program Files (x86)\\app.exe"},
        {L"Pavolet.setwp.n:D:\\图片\\海 边.jpg", L"Pavolet.setwp.n:D:\\图片\\海 边.jpg"},
        {L"https://example.com/#top", L"https://example.com/#top"},
        {L"say \"hi\", then (go)", L"say \"hi\", then (go)"},
        {L"a%20b", L"a b"},  // a typed escape has no escape of its own
        {L"", L""},
        // What a bare value would lose: a leading line break or tab, a number's text.
        {L"\nnotepad.exe", L"\nnotepad.exe"},
        {L"\tnotepad.exe", L"\tnotepad.exe"},
        {L"12", L"12"},
        {L"-3", L"-3"},
        {L"1.50", L"1.50"},
    };
    UseCalendarFolder(L"launches");
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Slots start at 1, since slot 0 loads as free.
        gCalendars[i + 1].enable = 1;
        gCalendars[i + 1].launch = cases[i].typed;
    }
    ASSERT_TRUE(SaveCalendars());
    // Empties the table, so the texts compared below can only come from the file.
    ResetCalendarTable();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(LoadCalendar(i + 1), pv::kSlotInUse);
        EXPECT_EQ(gCalendars[i + 1].launch, cases[i].readBack);
    }
}

TEST(CalendarsFile, BadInputGetsDefaultsOrIsBroughtIntoRange) {
    UseCalendarFolder(L"bad");
    // No file has been written yet, which is reported differently from a free slot.
    EXPECT_EQ(LoadCalendar(1), pv::kSlotFileMissing);
    const std::wstring file =
        L"##1\nObject{x(abc),y(20),cx(10),cy(99999),launch(NULL),theme(0),alpha(0),coltxt(-1),enable(1)}\n###\n"
        L"##2\nOther{x(5),enable(1)}\n###\n"
        L"##3\nObject{x(7),y(8),cx(200),cy(120),alpha(300),enable(1)}\n###\n"
        L"##4\nObject{x(1),launch(old#raw),enable(1)}\n###\n"
        L"##5\nObject{x(9),enable(0)}\n###\n"
        L"##6\nObject{x(1),y(2),cx(3";
    WriteCalendarFile(file);
    ASSERT_EQ(LoadCalendar(1), pv::kSlotInUse);
    const CalendarRecord& one = gCalendars[1];
    EXPECT_EQ(one.x, 100);  // not a number: the default stays
    EXPECT_EQ(one.y, 20);
    // Numbers out of range are moved to the nearest limit: 10 rises to the minimum side, 99999
    // drops to the maximum, and alpha 0 becomes 1.
    EXPECT_EQ(one.cx, kCalendarMinimumSide);
    EXPECT_EQ(one.cy, kCalendarMaximumSide);
    EXPECT_EQ(one.alpha, 1);
    EXPECT_EQ(one.coltxt, 0xFFFFFFu);
    EXPECT_EQ(LoadCalendar(2), pv::kSlotFree);  // no "Object"
    ASSERT_EQ(LoadCalendar(3), pv::kSlotInUse);
    EXPECT_EQ(gCalendars[3].alpha, 255);
    EXPECT_EQ(gCalendars[3].launch, L"");  // a missing key gives an empty text
    ASSERT_EQ(LoadCalendar(4), pv::kSlotInUse);
    // A # that was never escaped in the file is read as it stands.
    EXPECT_EQ(gCalendars[4].launch, L"old#raw");
    EXPECT_EQ(LoadCalendar(5), pv::kSlotFree);
    EXPECT_EQ(gCalendars[5].x, 100);  // a free slot leaves the record as it was
    EXPECT_EQ(LoadCalendar(6), pv::kSlotFree);  // cut short: the file is kept aside, and the user told
    EXPECT_EQ(pvtest::CloseOwnNotices(L"文件无法读取,已另存为"), 1);
    // Usable slots run from 1 to 31; a number on either side gives a free slot.
    EXPECT_EQ(LoadCalendar(0), pv::kSlotFree);
    EXPECT_EQ(LoadCalendar(32), pv::kSlotFree);
    WriteCalendarFile(L"");
    // An empty file still exists, so the slot is free and the file is not reported missing.
    EXPECT_EQ(LoadCalendar(1), pv::kSlotFree);
}

TEST(CalendarsFile, ASaveKeepsTheSlotsThisRunNeverRead) {
    UseCalendarFolder(L"unread");
    const std::wstring file = FileWith({{4, Section(4, 1, 2, 300, 200, L"NULL", 0, 255, 0, 1)}});
    WriteCalendarFile(file);
    gCalendars[1].enable = 1;
    // Marks slot 1 as read, so the save takes it from memory. Slot 4 stays unmarked and has values
    // unlike the defaults, so its section survives only if it is carried over from the old file.
    gCalendars[1].fileRead = 1;
    ASSERT_TRUE(SaveCalendars());
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 100, 100, 380, 140, L"NULL", 0, 255, pv::PaletteText(), 1)},
                                            {4, Section(4, 1, 2, 300, 200, L"NULL", 0, 255, 0, 1)}})));
}

}  // namespace
