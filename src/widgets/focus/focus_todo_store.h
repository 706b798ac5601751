#pragma once

// The to-do list's place in LocalStorage: the item "OpenSpace", one object per entry keyed
// "0Todo", "1Todo", ... in list order, each with the strings "Name" and "bFinished".

#include <string>
#include <vector>

class LocalStorage;

inline constexpr wchar_t kFocusStorageItem[] = L"OpenSpace";

struct StoredFocusTodo {
    std::wstring name;
    bool finished = false;
};

// Loads the store and reads the item, in stored order. A store that cannot be loaded, no
// item or one that is not an object gives an empty list; members that are not strings
// read as empty. Failures go to the error stream; never throws.
std::vector<StoredFocusTodo> ReadFocusTodos(LocalStorage& storage);
// Loads the store again, makes the item anew from `todos` and saves. Nothing is written
// over a store that could not be loaded. False on any failure (reported); never throws.
bool WriteFocusTodos(LocalStorage& storage, const std::vector<StoredFocusTodo>& todos);
