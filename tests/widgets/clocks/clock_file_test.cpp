/*
 * Checks how clock records travel between gClocks and the clock file, and how the time text is
 * built. Records are saved and compared as bytes, saved and loaded again, or loaded from text
 * written by hand with faults in it. The table has to be reset between saving and loading, or a
 * load could be judged by values still in memory.
 */
#include "widgets/clocks/clock_file.h"

#include <gtest/gtest.h>

#include "clock_test_util.h"
#include "support/harness/harness.h"
#include "widgets/slots/slot_file.h"

using clocktest::FileWith;
using clocktest::ReadClockFile;
using clocktest::Section;
using clocktest::UseClockFolder;
using clocktest::WriteClockFile;

namespace {

TEST(ClocksFile, IsWrittenWholeWithQuotedLaunchAndFamily) {
    UseClockFolder(L"format");
    ClockRecord& c = gClocks[2];
    c.enable = 1;
    c.x = -10;
    c.y = 30;
    c.cy = 60;
    c.launch = L"C:\\My Apps\\a (1)#\"b\".exe";
    c.FontFamily = L"Noto Sans #1";
    c.alpha = 200;
    c.coltxt = 0x00FF00;
    c.theme = 3;
    ASSERT_TRUE(SaveClocks());
    // Spaces become %20, parentheses %a1 and %a2, a hash %23, and a quote gets a backslash in
    // front, while path backslashes stay single. The launch's "a (1)#" is therefore stored as
    // a%20%a11%a2%23, and the negative x is kept.
    EXPECT_EQ(ReadClockFile(),
              pv::EncodeCp936Crlf(FileWith({{2, Section(2, -10, 30, 60, L"C:\\My%20Apps\\a%20%a11%a2%23\\\"b\\\".exe",
                                                        200, 0x00FF00, L"Noto%20Sans%20%231", 1, 3)}})));
    // Escaping applies to the file's text alone; saving must not change the record.
    EXPECT_EQ(c.launch, L"C:\\My Apps\\a (1)#\"b\".exe");
}

TEST(ClocksFile, LaunchesAndFamiliesReadBackAsTyped) {
    const struct { const wchar_t* launch; const wchar_t* family; const wchar_t* launchBack; } cases[] = {
        {L"NULL", L"Segoe UI Black", L"NULL"},
        {L"C:\\Program Files (x86)\\app.exe", L"Microsoft YaHei UI", L"C:\\Program Files (x86)\\app.exe"},
        {L"D:\\图片\\海 边.lnk", L"微软雅黑", L"D:\\图片\\海 边.lnk"},
        {L"https://example.com/#top", L"Font #2", L"https://example.com/#top"},
        {L"say \"hi\" (now)", L"\"Quoted\" Family", L"say \"hi\" (now)"},
        {L"a%20b", L"Liberation Sans", L"a b"},  // a typed escape has no escape of its own
    };
    UseClockFolder(L"texts");
    // Case i goes to slot i + 1, because slots are numbered from 1.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        gClocks[i + 1].enable = 1;
        gClocks[i + 1].launch = cases[i].launch;
        gClocks[i + 1].FontFamily = cases[i].family;
    }
    ASSERT_TRUE(SaveClocks());
    ResetClockTable();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(LoadClock(i + 1), pv::kSlotInUse);
        EXPECT_EQ(gClocks[i + 1].launch, cases[i].launchBack);
        EXPECT_EQ(gClocks[i + 1].FontFamily, cases[i].family);
    }
}

TEST(ClocksFile, BadInputGetsDefaultsOrIsBroughtIntoRange) {
    UseClockFolder(L"bad");
    EXPECT_EQ(LoadClock(1), pv::kSlotFileMissing);
    WriteClockFile(
        L"##1\nObject{x(abc),y(20),cy(3),launch(\"NULL\"),alpha(2),coltxt(0),FontFamily(\"Arial\"),enable(1)}\n###\n"
        L"##2\nOther{x(5),enable(1)}\n###\n"
        L"##3\nObject{cy(5000),alpha(999),coltxt(255),enable(1)}\n###\n"
        L"##4\nObject{launch(\"old#raw\"),FontFamily(\"A#B\"),enable(1)}\n###\n"
        L"##5\nObject{x(9),enable(0)}\n###\n"
        L"##6\nObject{x(1),y(2),cy(3");
    // x(abc) is no number and falls back to 100, while cy 3 and alpha 2 are numbers below the
    // range and are raised to its minimum.
    ASSERT_EQ(LoadClock(1), pv::kSlotInUse);
    const ClockRecord& one = gClocks[1];
    EXPECT_EQ(one.x, 100);
    EXPECT_EQ(one.y, 20);
    EXPECT_EQ(one.cy, kClockMinimumSize);
    EXPECT_EQ(one.alpha, kClockMinimumAlpha);
    EXPECT_EQ(one.coltxt, 0xFFFFFFu);  // a stored black reads as white
    // The block is called Other instead of Object, so its enable(1) does not count.
    EXPECT_EQ(LoadClock(2), pv::kSlotFree);
    ASSERT_EQ(LoadClock(3), pv::kSlotInUse);
    // Here the values lie above the range: 5000 and 999 come down to the maximum size and 255.
    EXPECT_EQ(gClocks[3].cy, kClockMaximumSize);
    EXPECT_EQ(gClocks[3].alpha, 255);
    EXPECT_EQ(gClocks[3].coltxt, 255u);
    EXPECT_EQ(gClocks[3].FontFamily, L"");  // missing: the renderer falls back to "arial"
    ASSERT_EQ(LoadClock(4), pv::kSlotInUse);
    // An unescaped hash is read as it stands.
    EXPECT_EQ(gClocks[4].launch, L"old#raw");
    EXPECT_EQ(gClocks[4].FontFamily, L"A#B");
    EXPECT_EQ(LoadClock(5), pv::kSlotFree);
    // The stored x of 9 is not taken over from a disabled slot; the default of 100 remains.
    EXPECT_EQ(gClocks[5].x, 100);
    EXPECT_EQ(LoadClock(6), pv::kSlotFree);  // cut short: the file is kept aside, and the user told
    EXPECT_EQ(pvtest::CloseOwnNotices(L"文件无法读取,已另存为"), 1);
}

TEST(ClocksFile, TimeTextSpacesTheColonForBlackFamilies) {
    // Hours and minutes are padded to two digits, and the text ends in a tab with either kind of
    // colon.
    EXPECT_EQ(ClockTimeText(L"Segoe UI Black", 9, 5), L"09 : 05\t");
    EXPECT_EQ(ClockTimeText(L"Arial Black", 23, 59), L"23 : 59\t");
    EXPECT_EQ(ClockTimeText(L"Segoe UI", 0, 0), L"00:00\t");
    EXPECT_EQ(ClockTimeText(L"", 12, 30), L"12:30\t");
}

}  // namespace
