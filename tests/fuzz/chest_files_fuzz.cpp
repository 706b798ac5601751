// The chest's two files over any bytes: the main chest read, saved and read again,
// and a named chest's rows read from the named-chests file, saved and read again. A
// saved chest must read back to what was saved: after one save the slots keep the
// file's form, so a second save must change nothing. Bit 0 of the first byte picks
// the file; a damaged file's aside copy is removed.

#include <cstdio>

#include "fuzz_input.h"
#include "mcwidgets/chest/chest_inventory.h"

namespace {

void RemoveFiles() { fuzz::RemoveScratchFiles("Components\\"); }

void Same(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b, const char* what) {
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i) same = fuzz::SameReadBack(a[i], b[i]);
    if (same) return;
    std::fprintf(stderr, "\n%s: the slots differ after a second save\n", what);
    __builtin_trap();
}

void CheckMainChest() {
    ChestInventory first;
    first.Load();
    if (first.slots.size() != kChestEntryCount) __builtin_trap();
    if (!first.Save()) return;
    // Save leaves the slots in the file's form, so the comparison takes them as read.
    ChestInventory second;
    second.Load();
    const std::vector<std::wstring> read = second.slots;
    if (!second.Save()) return;
    ChestInventory third;
    third.Load();
    Same(read, third.slots, "main chest");
}

void CheckNamedChest() {
    if (!LoadNamedChest(L"a")) __builtin_trap();
    if (gChestInventory.slots.size() != kChestEntryCount) __builtin_trap();
    if (!SaveChest()) return;
    LeaveNamedChest();
    LoadNamedChest(L"a");
    const std::vector<std::wstring> saved = gChestInventory.slots;
    if (!SaveChest()) return;
    LeaveNamedChest();
    LoadNamedChest(L"a");
    Same(saved, gChestInventory.slots, "named chest");
    LeaveNamedChest();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::ComponentsFolder();
    const bool named = data[0] & 1;
    fuzz::WriteWholeFile(std::filesystem::path(named ? NamedChestsFilePath() : ChestFilePath()),
                         fuzz::AsText(data + 1, size - 1));
    if (named)
        CheckNamedChest();
    else
        CheckMainChest();
    RemoveFiles();
    return 0;
}
