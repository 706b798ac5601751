#pragma once

// The chest inventory shared by the chest screen and the hotbar, and its two files in
// the Components folder: "Pavolet_MC_Chest.kxs" (the main chest, code page 936) and
// "Pavolet_MC_MultiChest.kxs" (the named chests' chest rows, UTF-8). No window needed.

#include <string>
#include <vector>

inline constexpr int kChestEntryCount = 64;   // entry 0 is not a slot
inline constexpr int kChestLastSlot = 63;
inline constexpr int kChestRowsEnd = 27;      // slots 1-27: the chest rows
inline constexpr int kHotbarFirstSlot = 55;   // slots 55-63: the hotbar row
inline constexpr std::size_t kChestNameMaxLength = 64;

inline constexpr wchar_t kChestFileName[] = L"\\Pavolet_MC_Chest.kxs";
inline constexpr wchar_t kNamedChestsFileName[] = L"\\Pavolet_MC_MultiChest.kxs";

// 64 slot texts once loaded: 1-27 the chest, 28-54 the inventory, 55-63 the hotbar.
// "NULL" or an empty text holds nothing.
struct ChestInventory {
    std::vector<std::wstring> slots;

    // Fills the slots from the main file (64 "NULL" when it is missing) and leaves
    // named-chest mode. A file that exists but cannot be read is kept aside first.
    void Load();
    // Writes entries 1 to 63 to the main file. The stored texts keep the file's form
    // afterwards (blanks as "%20", double quotes gone); readers decode them. On failure
    // the user is told, the old file stays and false is returned.
    bool Save();
};

extern ChestInventory gChestInventory;      // the one the chest screen and the hotbar show
extern ChestInventory gSavedMainInventory;  // the main chest while a named chest is open
extern int gNamedChestOpen;                 // 1 while a named chest is open
extern std::wstring gNamedChestName;        // the named chest last opened

std::wstring ChestFilePath();
std::wstring NamedChestsFilePath();

// A slot text as the files store it: blanks as "%20", double quotes removed.
std::wstring EncodeChestText(std::wstring text);
// A stored slot text as the user typed it: "%20" a blank, "%a1" "(", "%a2" ")".
std::wstring DecodeChestText(std::wstring text);
// True for a slot that holds nothing ("NULL" or empty).
bool IsEmptyChestSlot(const std::wstring& text);

// The main file's text for entries 1 to 63 (wide, '\n' line ends, no line end at the end).
std::wstring FormatChestText(const ChestInventory& inventory);

// A chest name is 1 to 64 letters, digits, '_' or '-'.
bool IsValidChestName(const std::wstring& name);
// The named chest's line without its line end: NAME.NAME{d1("..."),...,d27("...")}.
std::wstring NamedChestLine(const std::wstring& name, const std::vector<std::wstring>& slots);

// Saves after a change of gChestInventory: the main file, or with a named chest open its
// line in the named-chests file and the inventory and hotbar rows in the main file (whose
// chest rows stay the main chest's). False when a file could not be written.
bool SaveChest();
// Makes sure the named-chests file has the chest's line (a new one goes first, followed
// by an empty line). True when it was there already.
bool EnsureNamedChest(const wchar_t* name);
// Fills gChestInventory from the named chest's rows and the main file's other rows and
// enters named-chest mode; false (nothing changed) for a name that is not valid.
bool LoadNamedChest(const wchar_t* name);
// Leaves named-chest mode: the main chest's rows come back into gChestInventory.
void LeaveNamedChest();
