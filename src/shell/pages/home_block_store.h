#pragma once

// The home blocks' stored form in LocalStorage, free of windows: the item "HomeStickers"
// holds one object per block (Block0, Block1, ...) with the string members "Name",
// "Cover", "Event" and "Color" (the colour as an unsigned decimal COLORREF).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/object_tree.h"

namespace pv {

inline constexpr wchar_t kHomeStickersItem[] = L"HomeStickers";
inline constexpr std::uint32_t kDefaultHomeBlockColour = 0xC85C6C;

struct HomeBlockRecord {
    std::wstring name;
    std::wstring cover;
    std::wstring event;
    std::uint32_t colour = kDefaultHomeBlockColour;
};

// A decimal from 0 to 16777215, digits only; anything else is none.
std::optional<std::uint32_t> ParseHomeBlockColour(std::wstring_view text);

// The blocks of every root child keyed "HomeStickers", in order. An entry that is not
// an object and a member that is not a string are skipped; an unreadable colour gives
// kDefaultHomeBlockColour.
std::vector<HomeBlockRecord> HomeBlocksFromTree(const ObjectTreeNode& root);

// Replaces every "HomeStickers" item of the root by one holding `blocks`, appended as
// the root's last child; an empty list leaves no item.
void PutHomeBlocksInTree(ObjectTreeNode& root, const std::vector<HomeBlockRecord>& blocks);

}  // namespace pv
