#pragma once

// The program-wide store for small structured data that outlives a run: an object
// tree kept in "LocalStorage.kxs" (UTF-8, one line) in the data folder.
//
//   Manifest{Version(0),VersionText("..."),<item>(<unnamed_object>{<entry>(<unnamed_object>{<field>("text")})})}
//
// Users load the store, walk to their item, change string fields (node->text) and
// save. Node pointers stay valid until the next Load replaces the tree.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "markup/object_tree.h"

inline constexpr std::string_view kLocalStorageTemplate =
    "Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\")}";

// "Storage hasn't initalized.", "Item has been deleted." and the file failures.
class LocalStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocalStorageItem;

class LocalStorage {
public:
    std::unique_ptr<ObjectTreeNode> root;  // null until a load succeeds
    double version = 0;
    std::wstring versionText = L"Preparation for a new form of cache.";

    // Reads the file into a new root. A missing file, or one that cannot be read or
    // parsed, is replaced by the template; an existing one is first kept aside as
    // "LocalStorage.kxs.bad-<time>". When it cannot be kept aside it is left alone,
    // the store stays without a root and false is returned. Never throws.
    bool Load();
    // Writes the tree, or the template when there is none and no file yet.
    // Throws LocalStorageError when the file cannot be written.
    void Save();
    // Reads, parses and checks the file; reports a failure on the error stream.
    bool ReadFile();
    // Writes `utf8` as the whole file, creating the data folder when missing.
    void WriteFile(std::string_view utf8);

    // The root's first child with `key`; a new empty object appended when none.
    ObjectTreeNode* GetOrCreateObject(const std::wstring& key);
    LocalStorageItem Item(const std::wstring& key);

    // gDataPaths.dataRoot + "\LocalStorage.kxs"; empty before the data paths are built.
    static std::wstring FilePath();

private:
    bool KeepFileAside();
};

// A handle to one top-level item object, made on first use.
struct LocalStorageItem {
    LocalStorage* storage = nullptr;  // null once the item was removed
    std::wstring key;

    ObjectTreeNode* GetOrCreateObject(const std::wstring& name);
    void Remove();
};

// A handle to one object inside an item.
struct LocalStorageChild {
    LocalStorageItem* item = nullptr;
    std::wstring key;

    ObjectTreeNode* GetOrCreateString(const std::wstring& name);
};

extern LocalStorage gLocalStorage;

// Start-up: loads gLocalStorage once the data paths are built. Never throws.
bool LoadLocalStorage();
// Saves gLocalStorage when it was loaded; a failure is reported, never thrown.
// The shell calls it before every ExitProcess; a static destructor runs it again
// when the process ends normally.
void SaveLocalStorageBeforeExit() noexcept;
