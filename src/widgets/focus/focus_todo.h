#pragma once

// One entry of the focus space's to-do list, the list's order and the current-task rule.
// No window needed: times come in as arguments.

#include <cstdint>
#include <string>
#include <vector>

// An entry: a line of text whose leading time such as "09:00-10:30" or "14:00" gives it a
// period of the day; the rest of the line is its name.
struct FocusTodo {
    std::wstring rawText;      // as entered; stored and offered by "编辑"
    std::wstring displayText;  // the text with its time prefix removed
    int startHour = -1, startMinute = -1;  // -1: no time
    int endHour = -1, endMinute = -1;      // -1: open-ended
    std::uint8_t finished = 0;

    // Takes a new text: the time is read anew, the finished flag is left alone.
    void SetText(const std::wstring& text);
    bool HasStart() const { return startHour != -1; }
    bool HasEnd() const { return endHour != -1; }
    // Seconds since midnight of the start; an entry without a time has -3660.
    int StartKey() const { return startHour * 3600 + startMinute * 60; }
    int EndKey() const { return endHour * 3600 + endMinute * 60; }
};

// Sorts by start, ascending; entries of equal start keep their order.
void SortFocusTodos(std::vector<FocusTodo*>& list);

inline constexpr wchar_t kFocusIdleText[] = L"空闲";

struct FocusCurrentTask {
    std::wstring text = kFocusIdleText;  // the current entry's name, or "空闲"
    int remainingSeconds = -1;           // -1: none
    int currentIndex = -1;               // list position; -1: none
};

// The entry whose period holds the local time (hour, minute, second), in list order. An
// open-ended entry lasts until the next entry's start, the last one two hours and two
// minutes. The time left counts whole minutes only.
FocusCurrentTask FindFocusCurrentTask(const std::vector<const FocusTodo*>& list, int hour, int minute, int second);

// The block's "剩余时间:" value: "暂无" without a time left, hours and minutes while more
// than a minute is left, else "即将过期".
enum class FocusRemainingLook { kNone, kGreen, kRed };
struct FocusRemainingText {
    std::wstring text;
    FocusRemainingLook look;
};
FocusRemainingText DescribeRemaining(int remainingSeconds);

// The text "+  待办" offers: one minute after (hour, minute), rolled over, then " 事件".
std::wstring NewTodoOffer(int hour, int minute);

// The text colour of a finished row: each channel moved by 60, up on a dark colour (channel
// sum below 387) and down on a light one, kept within 0 to 255.
std::uint32_t FinishedTodoColour(std::uint32_t colour);
