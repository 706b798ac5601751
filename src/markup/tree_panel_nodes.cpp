/*
 * Reads typed values out of parsed nodes and falls back to a default instead of failing. TreeInt
 * and TreeString look a child up by key and accept it only if its kind fits; ReadTreeRect and
 * ResolveTreeColor build on TreeInt. No state is kept between calls.
 */
#include "markup/tree_panel_nodes.h"

#include <algorithm>

#include "ui/drawing/palette.h"

namespace pv {

int TreeInt(const ObjectTreeNode& node, std::wstring_view key, int fallback) {
    if (node.kind != ObjectTreeKind::Object) return fallback;
    const ObjectTreeNode* child = node.FindChild(key);
    if (!child || child->kind != ObjectTreeKind::Int64) return fallback;
    // 4294967297 becomes 1 and 4294967295 becomes -1.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(child->intValue)));
}

std::wstring TreeString(const ObjectTreeNode& node, std::wstring_view key, std::wstring_view fallback) {
    if (node.kind != ObjectTreeKind::Object) return std::wstring(fallback);
    const ObjectTreeNode* child = node.FindChild(key);
    if (!child || child->kind != ObjectTreeKind::String) return std::wstring(fallback);
    return child->text;
}

}  // namespace pv

TreeRect ReadTreeRect(const ObjectTreeNode& node) {
    return {pv::TreeInt(node, L"x", 0), pv::TreeInt(node, L"y", 0), pv::TreeInt(node, L"cx", 0),
            pv::TreeInt(node, L"cy", 0)};
}

std::uint32_t ResolveTreeColor(const ObjectTreeNode* colourNode) {
    if (!colourNode || colourNode->kind != ObjectTreeKind::Object || !colourNode->name) return pv::kTreeWhite;
    const std::wstring& name = *colourNode->name;
    if (name == L"Background") return pv::TreeArgb(255, pv::PaletteColor());
    if (name == L"SemiTransparentBackground") return pv::TreeArgb(127, pv::PaletteColor());
    if (name == L"Foreground" || name == L"Text") return pv::TreeArgb(255, pv::PaletteText());
    if (name == L"Argb" || name == L"Color") {
        auto channel = [colourNode](const wchar_t* key) {
            // Clamped before packing, because TreeArgb keeps only the low eight bits of alpha: 300
            // becomes 255 here, where the mask alone would give 44.
            return std::clamp(pv::TreeInt(*colourNode, key, 255), 0, 255);
        };
        return pv::TreeArgb(channel(L"a"), pv::Rgb(channel(L"r"), channel(L"g"), channel(L"b")));
    }
    return pv::kTreeWhite;
}
