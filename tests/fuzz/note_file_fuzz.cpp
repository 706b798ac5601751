// The sticky notes' record reader over any file bytes: the slots the program
// reads at start-up, and one picked by the first byte. A damaged file is copied
// aside once per run; that copy is removed again.

#include "fuzz_input.h"
#include "widgets/notes/note_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::ComponentsFolder();
    fuzz::WriteWholeFile(std::filesystem::path(StickyNotesFilePath()), fuzz::AsText(data + 1, size - 1));

    gStickyNotes.assign(kStickyNoteTableSize, StickyNoteRecord{});
    for (int slot : {1, 10, 31, 1 + data[0] % kLastStickyNoteSlot}) {
        LoadStickyNote(slot);
        const StickyNoteRecord& n = gStickyNotes[slot];
        if (n.alpha < 0 || n.alpha > 255 || !(n.iScale >= 0.0 && n.iScale <= kMaxNoteTextScale)) __builtin_trap();
    }
    fuzz::RemoveKeptAside();
    return 0;
}
