#pragma once

// The text of "Cards.kxs": one section per slot 1 to 31, each "Cards{cache("<path>")}",
// unused slots holding "zny!CEYO". No window needed.

#include <string>
#include <vector>

inline constexpr int kFirstCardSlot = 1;
inline constexpr int kLastCardSlot = 31;
inline constexpr wchar_t kCardUnused[] = L"zny!CEYO";

// The 31 sections for the paths of slots 1, 2, ... (missing ones unused); each path is
// escaped (blank, line feed, '#', parentheses, quote).
std::wstring FormatCardsText(const std::vector<std::wstring>& paths);
// The paths of slots 1, 2, ... up to the first slot that is unused or cannot be read.
// `damaged` is set when reading stopped at a slot that is not marked unused while the
// text still has a section for it or a later slot: a save of what was read would lose
// those cards.
std::vector<std::wstring> ParseCardsText(const std::wstring& text, bool* damaged = nullptr);
