/*
 * Turns a typed line into a period of the day and a name, orders entries by start, and finds which
 * one is current at a given time and how long it has left. FindFocusCurrentTask relies on
 * ascending order, because an open-ended entry takes its end from the entry after it. The seconds
 * it returns are put into words by DescribeRemaining.
 */
#include "widgets/focus/focus_todo.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "ui/drawing/palette.h"
#include "ui/util/text_util.h"

namespace {

bool IsTimeCharacter(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L':' || c == L'-'; }

bool InDay(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

}  // namespace

void FocusTodo::SetText(const std::wstring& text) {
    rawText = text;
    startHour = startMinute = endHour = endMinute = -1;
    std::wstring shown = text;
    if (text.find(L':') != std::wstring::npos) {
        // Only leading time characters count, and the space after them stays: "09:00 tea" gives
        // the prefix "09:00" and the name " tea".
        std::size_t n = 0;
        while (n < text.size() && IsTimeCharacter(text[n])) ++n;
        const std::wstring prefix = text.substr(0, n);
        if (prefix.find(L'-') != std::wstring::npos) {
            int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
            // All four numbers must be read and lie within the day; "09:00-10" yields only three,
            // so no time is set.
            if (std::swscanf(prefix.c_str(), L"%d:%d-%d:%d", &h1, &m1, &h2, &m2) == 4 && InDay(h1, m1) &&
                InDay(h2, m2)) {
                startHour = h1;
                startMinute = m1;
                // An end not after the start leaves the entry open-ended.
                if (h2 > h1 || (h2 == h1 && m2 > m1)) {
                    endHour = h2;
                    endMinute = m2;
                }
            }
        } else {
            int h = 0, m = 0;
            if (std::swscanf(prefix.c_str(), L"%d:%d", &h, &m) == 2 && InDay(h, m)) {
                startHour = h;
                startMinute = m;
            }
        }
        ReplaceAll(shown, prefix, L"");
    }
    displayText = shown;
}

void SortFocusTodos(std::vector<FocusTodo*>& list) {
    // Untimed entries, with their negative key, come before one at 00:00, whose key is 0.
    std::stable_sort(list.begin(), list.end(),
                     [](const FocusTodo* a, const FocusTodo* b) { return a->StartKey() < b->StartKey(); });
}

FocusCurrentTask FindFocusCurrentTask(const std::vector<const FocusTodo*>& list, int hour, int minute, int second) {
    FocusCurrentTask task;
    const int now = hour * 3600 + minute * 60 + second;
    const int nowMinute = hour * 3600 + minute * 60;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FocusTodo& entry = *list[i];
        const bool last = i + 1 == list.size();
        const int start = entry.StartKey();
        // A last, open-ended entry at 14:00 ends at (14 + 2) * 3600 + (0 + 2) * 60 = 57720, which
        // is 16:02.
        int end = 0;
        if (entry.HasEnd())
            end = entry.EndKey();
        else if (!last)
            end = list[i + 1]->StartKey();
        else
            end = (entry.startHour + 2) * 3600 + (entry.startMinute + 2) * 60;
        // Both bounds are inclusive, so at exactly 10:00:00 an entry ending then wins over a later
        // one starting then.
        if (start <= now && now <= end) {
            task.text = entry.displayText;
            task.currentIndex = static_cast<int>(i);
            // The last open-ended entry is current but keeps -1, so it shows no time left.
            if ((entry.HasEnd() || !last) && end != 0) task.remainingSeconds = end - nowMinute;
            return task;
        }
    }
    return task;
}

FocusRemainingText DescribeRemaining(int remainingSeconds) {
    if (remainingSeconds == -1) return {L"暂无", FocusRemainingLook::kNone};
    if (remainingSeconds > 60) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%02d小时%02d分钟", remainingSeconds / 3600, remainingSeconds % 3600 / 60);
        return {text, FocusRemainingLook::kGreen};
    }
    return {L"即将过期", FocusRemainingLook::kRed};
}

std::wstring NewTodoOffer(int hour, int minute) {
    int h = hour, m = minute + 1;
    // At 23:59 the minute becomes 60, then 0, and the hour wraps from 24 to 0, giving "00:00 事件".
    if (m >= 60) {
        m -= 60;
        h = (h + 1) % 24;
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%02d:%02d 事件", h, m);
    return text;
}

std::uint32_t FinishedTodoColour(std::uint32_t colour) {
    const int r = pv::RedOf(colour), g = pv::GreenOf(colour), b = pv::BlueOf(colour);
    // Black becomes (60, 60, 60) and white (195, 195, 195), so both move towards the middle.
    const int step = r + g + b < 387 ? 60 : -60;
    auto move = [step](int v) { return std::clamp(v + step, 0, 255); };
    return pv::Rgb(move(r), move(g), move(b));
}
