// The LocalStorage loader over any file bytes (byte-order mark, CR LF, broken
// UTF-8, the kept-aside path). A file that loads must save and load again to the
// same tree: what was read is what the next start finds. A store holding the focus
// space's to-do item must give the same list after the list is written back, and one
// holding home blocks the same blocks, with every other item left as it was.

#include <cstdio>
#include <cstring>

#include "fuzz_input.h"
#include "ui/util/file_writer.h"
#include "markup/local_storage.h"
#include "shell/pages/home_block_store.h"
#include "ui/util/data_paths.h"
#include "widgets/focus/focus_todo_store.h"

namespace {

// A member that held no value is written as "key()", which reads back as no
// member at all; nothing stored is lost by that, so such members are left out
// of the comparison.
void DropEmptyMembers(ObjectTreeNode& node) {
    auto& kids = node.children;
    std::erase_if(kids, [](const auto& child) { return child->kind == ObjectTreeKind::Null; });
    for (auto& child : kids) DropEmptyMembers(*child);
}

void CheckFocusTodos() {
    LocalStorage storage;
    const std::vector<StoredFocusTodo> read = ReadFocusTodos(storage);
    if (!WriteFocusTodos(storage, read)) return;
    LocalStorage again;
    const std::vector<StoredFocusTodo> reread = ReadFocusTodos(again);
    bool same = read.size() == reread.size();
    for (std::size_t i = 0; same && i < read.size(); ++i)
        same = read[i].name == reread[i].name && read[i].finished == reread[i].finished;
    if (!same) {
        std::fprintf(stderr, "\nto-do list: %zu entries read, %zu after writing them back\n", read.size(),
                     reread.size());
        __builtin_trap();
    }
}

// The tree without its "HomeStickers" items, as written (a copy read from its text).
std::wstring OtherItems(const ObjectTreeNode& root) {
    std::unique_ptr<ObjectTreeNode> copy = ParseObjectTree(root.Serialize());
    pv::PutHomeBlocksInTree(*copy, {});
    DropEmptyMembers(*copy);
    return copy->Serialize();
}

void CheckHomeBlocks() {
    LocalStorage storage;
    if (!storage.Load() || !storage.root || storage.root->kind != ObjectTreeKind::Object) return;
    const std::vector<pv::HomeBlockRecord> read = pv::HomeBlocksFromTree(*storage.root);
    const std::wstring others = OtherItems(*storage.root);
    pv::PutHomeBlocksInTree(*storage.root, read);
    storage.Save();
    LocalStorage again;
    if (!again.ReadFile() || !again.root) __builtin_trap();
    const std::vector<pv::HomeBlockRecord> reread = pv::HomeBlocksFromTree(*again.root);
    bool same = read.size() == reread.size();
    for (std::size_t i = 0; same && i < read.size(); ++i)
        same = read[i].name == reread[i].name && read[i].cover == reread[i].cover &&
               read[i].event == reread[i].event && read[i].colour == reread[i].colour;
    if (!same) {
        std::fprintf(stderr, "\nhome blocks: %zu read, %zu after writing them back\n", read.size(), reread.size());
        __builtin_trap();
    }
    if (OtherItems(*again.root) != others) {
        std::fprintf(stderr, "\nhome blocks: another item changed when they were written back\n");
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::wstring root = [] {
        std::wstring folder = (fuzz::ScratchFolder() / "data").wstring();
        std::filesystem::create_directories(folder);
        std::wcsncpy(gDataPaths.dataRoot, folder.c_str(), 259);
        return folder;
    }();
    (void)root;
    fuzz::WriteWholeFile(std::filesystem::path(LocalStorage::FilePath()), fuzz::AsText(data, size));

    LocalStorage storage;
    if (storage.Load() && storage.root) {
        storage.Save();
        DropEmptyMembers(*storage.root);
        const std::wstring loaded = storage.root->Serialize();
        LocalStorage again;
        const bool read = again.ReadFile() && again.root;
        if (read) DropEmptyMembers(*again.root);
        const std::wstring reloaded = read ? again.root->Serialize() : L"(unreadable)";
        if (reloaded != loaded) {
            // Code units as they are: a lone surrogate and U+FFFD print alike in UTF-8.
            for (const auto& [what, text] : {std::pair{"loaded", &loaded}, std::pair{"reloaded", &reloaded}}) {
                std::fprintf(stderr, "\n%s:\n", what);
                for (wchar_t c : *text) std::fprintf(stderr, c >= 32 && c < 127 ? "%lc" : "\\u%04x", c);
            }
            std::fprintf(stderr, "\n");
            __builtin_trap();
        }
        if (storage.root->FindChild(kFocusStorageItem)) CheckFocusTodos();
        if (storage.root->FindChild(pv::kHomeStickersItem)) CheckHomeBlocks();
    }
    fuzz::RemoveKeptAside();
    return 0;
}
