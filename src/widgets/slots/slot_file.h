#pragma once

// The file envelope the desktop widgets share: one section "##<slot>" for each slot 1
// to 31, each holding one object named "Object", the whole file rewritten through the
// program's writer on every save. No window needed.

#include <string>
#include <string_view>

#include "markup/kxs_document.h"

namespace pv {

inline constexpr int kSlotInUse = 0;
inline constexpr int kSlotFree = -1;
inline constexpr int kSlotFileMissing = -2;

inline constexpr int kFirstWidgetSlot = 1;
inline constexpr int kLastWidgetSlot = 31;
inline constexpr int kWidgetTableSize = 32;  // slot 0 is never used

inline bool IsWidgetSlot(int slot) { return slot >= kFirstWidgetSlot && slot <= kLastWidgetSlot; }

bool WidgetFileExists(const std::wstring& path);

// The object "Object" of one slot's section. Section "1" also matches the header "10"
// when "1" is missing; that object is stored as "0Object", so asking for "Object" by
// name keeps slot 10's data out of slot 1.
//
// A missing section is a free slot. A file that cannot be opened, or whose section for
// the slot is there but cannot be read, is damaged: it is copied aside once and the user
// told, before any save writes over it (`path` and `pathA` name the same file).
class SlotReader {
public:
    SlotReader(const std::wstring& path, const std::string& pathA, int slot);
    // The field is left as it was when the key is missing or holds no number.
    void Int(const char* key, int& field);
    void Double(const char* key, double& field);
    // Code page 936 decoded; empty when the key is missing.
    std::wstring Text(const char* key) { return TextOf(doc_, key); }
    KxsFileDocument& Document() { return doc_; }

    static std::wstring TextOf(KxsFileDocument& doc, const char* key);

private:
    KxsFileDocument doc_;
};

// "##<slot>\nObject{<fields>}\n###\n"
std::wstring SlotSection(int slot, std::wstring_view fields);

// Writes the text in code page 936 with CR LF line ends through the writer. On failure
// the old file stays, the user is told and false is returned.
bool WriteSlotFile(const std::wstring& path, const std::wstring& text);

// The smallest slot whose record is free, or 0 when every slot is in use.
template <class Table>
int SmallestFreeSlot(const Table& table) {
    for (int slot = kFirstWidgetSlot; slot <= kLastWidgetSlot; ++slot)
        if (table[slot].enable == 0) return slot;
    return 0;
}

// Reads the slots not read yet in this run, so that a save never drops widgets that were
// not restored (a crash-recovery start restores none).
template <class Table, class Load>
void ReadUnreadSlots(const Table& table, Load load) {
    for (int slot = kFirstWidgetSlot; slot <= kLastWidgetSlot; ++slot)
        if (!table[slot].fileRead) load(slot);
}

}  // namespace pv
