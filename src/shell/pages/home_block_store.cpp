/*
 * Converts home blocks between object tree nodes and plain records, without touching windows or
 * files. Reading builds one record per object entry and leaves defaults where a member is missing
 * or unusable. Writing removes the old items and builds a fresh one. Both directions spell out the
 * same four member names, so a renamed member must be changed in both.
 */
#include "shell/pages/home_block_store.h"

#include <algorithm>

namespace pv {

namespace {

bool IsHomeStickers(const ObjectTreeNode& node) {
    return node.kind == ObjectTreeKind::Object && node.key && *node.key == kHomeStickersItem;
}

// Unknown names are ignored. If a name occurs twice the later member wins, and a missing one
// leaves the record's default.
HomeBlockRecord RecordOf(const ObjectTreeNode& entry) {
    HomeBlockRecord record;
    for (const auto& member : entry.children) {
        if (!member || member->kind != ObjectTreeKind::String || !member->key) continue;
        const std::wstring& name = *member->key;
        if (name == L"Name") record.name = member->text;
        else if (name == L"Cover") record.cover = member->text;
        else if (name == L"Event") record.event = member->text;
        else if (name == L"Color") record.colour = ParseHomeBlockColour(member->text).value_or(kDefaultHomeBlockColour);
    }
    return record;
}

}  // namespace

std::optional<std::uint32_t> ParseHomeBlockColour(std::wstring_view text) {
    // Eight digits give at most 99999999, so the sum below cannot overflow 32 bits. Leading zeros
    // count towards the length: "00000255" gives 255, while a ninth digit makes the text
    // unreadable.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    // Eight digits can still exceed a colour: 16777215 passes, 16777216 does not.
    if (value > 0xFFFFFF) return std::nullopt;
    return value;
}

std::vector<HomeBlockRecord> HomeBlocksFromTree(const ObjectTreeNode& root) {
    std::vector<HomeBlockRecord> blocks;
    for (const auto& item : root.children) {
        if (!item || !IsHomeStickers(*item)) continue;
        for (const auto& entry : item->children)
            if (entry && entry->kind == ObjectTreeKind::Object) blocks.push_back(RecordOf(*entry));
    }
    return blocks;
}

void PutHomeBlocksInTree(ObjectTreeNode& root, const std::vector<HomeBlockRecord>& blocks) {
    auto& items = root.children;
    // The old items go first, otherwise the next read would return old and new blocks together.
    // Null children are left where they are.
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& child) { return child && IsHomeStickers(*child); }),
                items.end());
    if (blocks.empty()) return;
    ObjectTreeNode* item = root.AddChild(kHomeStickersItem, ObjectTreeNode::MakeObject());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Keys are numbered afresh from 0 at each write. Reading goes by position and does not
        // look at them, so the order of `blocks` is what survives.
        ObjectTreeNode* entry = item->AddChild(L"Block" + std::to_wstring(i), ObjectTreeNode::MakeObject());
        const HomeBlockRecord& b = blocks[i];
        entry->AddChild(L"Name", ObjectTreeNode::MakeString(b.name));
        entry->AddChild(L"Cover", ObjectTreeNode::MakeString(b.cover));
        entry->AddChild(L"Event", ObjectTreeNode::MakeString(b.event));
        entry->AddChild(L"Color", ObjectTreeNode::MakeString(std::to_wstring(b.colour)));
    }
}

}  // namespace pv
