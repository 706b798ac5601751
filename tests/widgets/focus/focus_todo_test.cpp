#include "widgets/focus/focus_todo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FocusTodo Todo(const std::wstring& text) {
    FocusTodo t;
    t.SetText(text);
    return t;
}

TEST(FocusTodo, SetTextReadsTheLeadingTimeAndKeepsTheRestAsTheName) {
    const struct {
        const wchar_t* text;
        int sh, sm, eh, em;
        const wchar_t* shown;
    } cases[] = {
        {L"09:00-10:30 写报告", 9, 0, 10, 30, L" 写报告"},
        {L"14:00 开会", 14, 0, -1, -1, L" 开会"},
        {L"没有时间", -1, -1, -1, -1, L"没有时间"},
        {L"10:30-09:45 x", 10, 30, -1, -1, L" x"},     // an end before the start
        {L"09:00-09:00 x", 9, 0, -1, -1, L" x"},       // an end equal to the start
        {L"25:00 x", -1, -1, -1, -1, L" x"},           // out of range: no time, prefix still gone
        {L"12:60 x", -1, -1, -1, -1, L" x"},
        {L"09:00-24:00 x", -1, -1, -1, -1, L" x"},
        {L"10:60 事件", -1, -1, -1, -1, L" 事件"},
        {L"备注: 10:00", -1, -1, -1, -1, L"备注: 10:00"},  // no leading time: the prefix is empty
        {L"12 x", -1, -1, -1, -1, L"12 x"},            // no colon at all
        {L"9:5", 9, 5, -1, -1, L""},
        {L"08:00-", -1, -1, -1, -1, L""},              // not all four numbers
        {L"-1:-1-02:00 x", -1, -1, -1, -1, L" x"},     // negative numbers are out of range
        {L":: x", -1, -1, -1, -1, L" x"},
        {L"08:00 a 08:00 b", 8, 0, -1, -1, L" a  b"},  // every copy of the prefix goes
        {L"", -1, -1, -1, -1, L""},
    };
    for (const auto& c : cases) {
        const FocusTodo t = Todo(c.text);
        EXPECT_EQ(t.rawText, c.text);
        EXPECT_EQ(t.startHour, c.sh) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(t.startMinute, c.sm) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(t.endHour, c.eh) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(t.endMinute, c.em) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(t.displayText, c.shown) << testing::PrintToString(std::wstring(c.text));
    }
    // A new text drops the old time, keeps the finished flag.
    FocusTodo t = Todo(L"09:00-10:00 a");
    t.finished = 1;
    t.SetText(L"b");
    EXPECT_FALSE(t.HasStart());
    EXPECT_FALSE(t.HasEnd());
    EXPECT_EQ(t.finished, 1);
}

TEST(FocusTodo, TheListIsOrderedByStartWithUntimedEntriesFirst) {
    FocusTodo a = Todo(L"15:00-16:00 a"), b = Todo(L"b"), c = Todo(L"08:30 c"), d = Todo(L"c2"),
              e = Todo(L"08:30-09:00 e");
    std::vector<FocusTodo*> list{&a, &b, &c, &d, &e};
    SortFocusTodos(list);
    EXPECT_EQ(list, (std::vector<FocusTodo*>{&b, &d, &c, &e, &a}));
    EXPECT_EQ(b.StartKey(), -3660);
}

FocusCurrentTask At(const std::vector<FocusTodo>& todos, int h, int m, int s) {
    std::vector<const FocusTodo*> list;
    for (const FocusTodo& t : todos) list.push_back(&t);
    return FindFocusCurrentTask(list, h, m, s);
}

TEST(FocusTodo, TheCurrentTaskAcrossTheDay) {
    const std::vector<FocusTodo> day{Todo(L"13:00 a"), Todo(L"15:00-16:00 b")};
    const struct {
        int h, m, s;
        const wchar_t* text;
        int index, remaining;
    } cases[] = {
        {12, 59, 59, L"空闲", -1, -1},
        {13, 0, 0, L" a", 0, 7200},
        {14, 58, 30, L" a", 0, 120},   // the seconds of the minute do not count
        {14, 59, 0, L" a", 0, 60},
        {15, 0, 0, L" a", 0, 0},       // the open-ended entry holds its end second
        {15, 0, 1, L" b", 1, 3600},
        {16, 0, 0, L" b", 1, 0},
        {16, 0, 1, L"空闲", -1, -1},    // after an entry with an end
    };
    for (const auto& c : cases) {
        const FocusCurrentTask t = At(day, c.h, c.m, c.s);
        EXPECT_EQ(t.text, c.text) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(t.currentIndex, c.index) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(t.remainingSeconds, c.remaining) << c.h << ":" << c.m << ":" << c.s;
    }
    // An open-ended last entry lasts two hours and two minutes and has no time left.
    const std::vector<FocusTodo> evening{Todo(L"22:00 x")};
    EXPECT_EQ(At(evening, 23, 59, 59).text, L" x");
    EXPECT_EQ(At(evening, 23, 59, 59).remainingSeconds, -1);
    EXPECT_EQ(At(evening, 21, 59, 59).text, L"空闲");
    const std::vector<FocusTodo> morning{Todo(L"08:00 x")};
    EXPECT_EQ(At(morning, 10, 2, 0).text, L" x");
    EXPECT_EQ(At(morning, 10, 2, 1).text, L"空闲");  // nothing holds the time, with or without ends
    // An untimed first entry is current from midnight to the next start.
    const std::vector<FocusTodo> untimed{Todo(L"读书"), Todo(L"09:00-10:00 y")};
    EXPECT_EQ(At(untimed, 0, 0, 0).text, L"读书");
    EXPECT_EQ(At(untimed, 8, 0, 0).remainingSeconds, 3600);
    EXPECT_EQ(At(untimed, 9, 0, 1).text, L" y");
    const std::vector<FocusTodo> atMidnight{Todo(L"读书"), Todo(L"00:00-01:00 y")};
    EXPECT_EQ(At(atMidnight, 0, 0, 0).currentIndex, 0);
    EXPECT_EQ(At(atMidnight, 0, 0, 0).remainingSeconds, -1);  // an end of 0 gives no time left
    EXPECT_EQ(At({}, 12, 0, 0).text, L"空闲");
}

TEST(FocusTodo, TheTimeLeftTextAndTheOfferedText) {
    EXPECT_EQ(DescribeRemaining(-1).text, L"暂无");
    EXPECT_EQ(DescribeRemaining(-1).look, FocusRemainingLook::kNone);
    EXPECT_EQ(DescribeRemaining(120).text, L"00小时02分钟");
    EXPECT_EQ(DescribeRemaining(120).look, FocusRemainingLook::kGreen);
    EXPECT_EQ(DescribeRemaining(61).text, L"00小时01分钟");
    EXPECT_EQ(DescribeRemaining(5 * 3600 + 7 * 60).text, L"05小时07分钟");
    EXPECT_EQ(DescribeRemaining(60).text, L"即将过期");
    EXPECT_EQ(DescribeRemaining(60).look, FocusRemainingLook::kRed);
    EXPECT_EQ(DescribeRemaining(0).look, FocusRemainingLook::kRed);

    EXPECT_EQ(NewTodoOffer(10, 30), L"10:31 事件");
    EXPECT_EQ(NewTodoOffer(10, 59), L"11:00 事件");
    EXPECT_EQ(NewTodoOffer(23, 59), L"00:00 事件");
    EXPECT_EQ(NewTodoOffer(0, 0), L"00:01 事件");

    EXPECT_EQ(FinishedTodoColour(0x000000), 0x3C3C3Cu);   // dark: up
    EXPECT_EQ(FinishedTodoColour(0xF4F4F4), 0xB8B8B8u);   // light: down
    EXPECT_EQ(FinishedTodoColour(0xFF0020), 0xFF3C5Cu);   // sum 287: up, kept at 255
    EXPECT_EQ(FinishedTodoColour(0x818181), 0x454545u);   // sum 387: down
}

}  // namespace
