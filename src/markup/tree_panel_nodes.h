#pragma once

// Values of the nodes that script panels describe in the object-tree mark-up:
// rectangles, numbers, texts and colours, each with its default when a key is
// absent or holds another kind of node. No window needed.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup/object_tree.h"

namespace pv {

// 0xAABBGGRR: alpha in the top byte over a COLORREF.
inline constexpr std::uint32_t kTreeWhite = 0xFFFFFFFF;

inline constexpr std::uint32_t TreeArgb(int alpha, std::uint32_t colour) {
    return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | (colour & 0xFFFFFF);
}
inline constexpr int TreeAlphaOf(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
inline constexpr std::uint32_t TreeColourOf(std::uint32_t argb) { return argb & 0xFFFFFF; }

// The low 32 bits of the int64 child under `key`, or `fallback`.
int TreeInt(const ObjectTreeNode& node, std::wstring_view key, int fallback);
// The text of the string child under `key`, or `fallback`.
std::wstring TreeString(const ObjectTreeNode& node, std::wstring_view key, std::wstring_view fallback);

}  // namespace pv

struct TreeRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

// "x", "y", "cx", "cy", each 0 when absent.
TreeRect ReadTreeRect(const ObjectTreeNode& node);

// The colour an object node names: the palette's background ("Background",
// "SemiTransparentBackground" at alpha 127), its text colour ("Foreground",
// "Text"), or "Argb"/"Color" from its members a, r, g, b (each 255 when absent).
// Anything else, a null node included, is opaque white.
std::uint32_t ResolveTreeColor(const ObjectTreeNode* colourNode);
