/*
 * Keeps a tree of named objects in memory and mirrors it to one file under the data folder.
 * Loading reads and checks that file; if this fails, the file is renamed aside, a template is
 * written and read back. Look-ups walk down from the root by name, add what is missing, and throw
 * while there is no root. Changes stay in memory until a save writes the whole tree, which also
 * happens at normal process exit.
 */
#include "markup/local_storage.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"

LocalStorage gLocalStorage;

namespace {

namespace fs = std::filesystem;

void Report(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
}

void ReportError(const char* message) {
    Report("Error!");
    Report(message);
    Report("\n");
}

std::string ToUtf8(const std::wstring& text) { return pv::EncodeUtf8(text); }

// Code points from 0x10000 up need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
void AppendUtf16(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        std::size_t length = 0;
        // least is the smallest code point that needs this length. It refuses overlong forms: C0
        // 80 decodes to 0, below 0x80, and so is not accepted as a NUL.
        char32_t cp = 0, least = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, least = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, least = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, least = 0x10000;
        }
        // A length of 0 means a stray continuation byte or an impossible lead byte; a sequence cut
        // off by the end of the text fails here too, before its bytes are read.
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            valid = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is given up, so the bytes after it are tried afresh: E4 followed
            // by 41 becomes U+FFFD and then 'A'.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

// The file is read as text lines joined with no separator: line feeds and the
// carriage return of a CR LF pair are dropped. Read in binary, so that a Ctrl-Z
// inside a stored string does not end the file as text mode would.
std::wstring DecodeLines(const std::string& bytes) {
    std::string joined;
    joined.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        joined.push_back(bytes[i]);
    }
    return DecodeUtf8(joined);
}

// ReadFile lets only integer, double and string nodes through, so the default case is the string
// one; wcstod reads its leading number and gives 0 when there is none.
double VersionOf(const ObjectTreeNode& node) {
    switch (node.kind) {
        case ObjectTreeKind::Int64: return static_cast<double>(node.intValue);
        case ObjectTreeKind::Double: return node.doubleValue;
        default: return std::wcstod(node.text.c_str(), nullptr);
    }
}

}  // namespace

// Empty while no data folder is set; callers must test for that before touching the disk.
std::wstring LocalStorage::FilePath() {
    if (gDataPaths.dataRoot[0] == L'\0') return {};
    return std::wstring(gDataPaths.dataRoot) + L"\\LocalStorage.kxs";
}

// ReadFile reports its own failures and returns false, so the catch here serves the steps between
// the two reads, chiefly WriteFile, which throws. The second read fills root and the version
// fields from the template just written.
bool LocalStorage::Load() {
    try {
        Report("Loading LocalStorage from AppData...\n");
        if (ReadFile()) return true;
        Report("Cannot load from LocalStorage.kxs.\nTry to Write LocalStorage.kxs Template...\n");
        if (!KeepFileAside()) {
            // The file holds what could not be read; without a root nothing writes over it.
            root.reset();
            return false;
        }
        WriteFile(kLocalStorageTemplate);
        return ReadFile();
    } catch (const std::exception& e) {
        ReportError(e.what());
        return false;
    }
}

bool LocalStorage::ReadFile() {
    try {
        std::wstring path = FilePath();
        std::string bytes;
        if (path.empty() || !pv::ReadFileBytes(path, bytes)) throw LocalStorageError("Cannot open file.");
        std::unique_ptr<ObjectTreeNode> tree = ParseObjectTree(DecodeLines(bytes));
        // Installed before the version check, so a file that parses but fails the check still
        // leaves root set. Nodes handed out from an earlier tree must not be used after this.
        root = std::move(tree);
        const ObjectTreeNode* versionNode = root->FindChild(L"Version");
        const ObjectTreeNode* textNode = root->FindChild(L"VersionText");
        bool versionOk = versionNode && (versionNode->kind == ObjectTreeKind::Int64 ||
                                         versionNode->kind == ObjectTreeKind::Double ||
                                         versionNode->kind == ObjectTreeKind::String);
        if (!versionOk || !textNode || textNode->kind != ObjectTreeKind::String)
            throw LocalStorageError("LocalStorage.kxs is broken.");
        version = VersionOf(*versionNode);
        versionText = textNode->text;
        return true;
    } catch (const std::exception& e) {
        ReportError(e.what());
        return false;
    }
}

// True means the path is free for the template. It has to run before WriteFile, which replaces
// whatever is at the path.
bool LocalStorage::KeepFileAside() {
    std::wstring path = FilePath();
    if (path.empty()) return true;  // no file to keep; writing reports the missing folder
    std::error_code ec;
    bool exists = fs::exists(path, ec);
    // A missing file is reported as false without an error; an error means its existence is
    // unknown, and that counts as a file to protect.
    if (ec) {
        ReportError("Cannot look at LocalStorage.kxs; it is left as it was.");
        return false;
    }
    if (!exists) return true;
    std::wstring aside = pv::AsideFileName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        ReportError("Cannot keep LocalStorage.kxs aside; it is left as it was.");
        return false;
    }
    Report("The unreadable LocalStorage.kxs was kept as " + ToUtf8(aside) + "\n");
    return true;
}

void LocalStorage::WriteFile(std::string_view utf8) {
    std::wstring folder = gDataPaths.dataRoot;
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    // The folder itself is tested again rather than the result of creating it, so one that another
    // process made in the meantime is accepted.
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        Report("Cannot Create Dir \"" + ToUtf8(folder + L"\\") + "\"");
        throw LocalStorageError("Cannot Create LocalStorage Dir.");
    }
    if (!pv::WriteFileReplacing(FilePath(), utf8))
        throw LocalStorageError("Cannot Open LocalStorage.kxs For Initialization.");
}

// Throws when writing fails; code that runs at exit goes through SaveLocalStorageBeforeExit
// instead.
void LocalStorage::Save() {
    Report("Saving LocalStorage....");
    if (root) {
        WriteFile(pv::EncodeUtf8(root->Serialize()));
        return;
    }
    // Without a root the file was never read (or could not be): the template only
    // goes where there is no file yet.
    std::wstring path = FilePath();
    std::error_code ec;
    // A failed existence test counts as an existing file. An empty path goes on to WriteFile,
    // which reports the missing folder and throws.
    if (!path.empty() && (fs::exists(path, ec) || ec)) return;
    WriteFile(kLocalStorageTemplate);
}

// An existing child is returned whatever its kind; only a missing one is added as an object. The
// node stays part of the tree, so edits to it are written by the next Save.
ObjectTreeNode* LocalStorage::GetOrCreateObject(const std::wstring& key) {
    if (!root || root->kind != ObjectTreeKind::Object) throw LocalStorageError("Storage hasn't initalized.");
    if (ObjectTreeNode* found = root->FindChild(key)) return found;
    return root->AddChild(key, ObjectTreeNode::MakeObject());
}

// Adds nothing to the tree: the item holds just the storage pointer and the key, and its object is
// looked up, or created, on each use.
LocalStorageItem LocalStorage::Item(const std::wstring& key) {
    if (!root) throw LocalStorageError("Storage hasn't initalized.");
    return LocalStorageItem{this, key};
}

ObjectTreeNode* LocalStorageItem::GetOrCreateObject(const std::wstring& name) {
    if (!storage) throw LocalStorageError("Item has been deleted.");
    ObjectTreeNode* item = storage->GetOrCreateObject(key);
    if (ObjectTreeNode* found = item->FindChild(name)) return found;
    return item->AddChild(name, ObjectTreeNode::MakeObject());
}

// Changes only the tree in memory; the file follows at the next Save. A second call does nothing.
void LocalStorageItem::Remove() {
    if (!storage) return;
    if (!storage->root) throw LocalStorageError("Storage hasn't initalized.");
    // Every member of that name: a hand-edited file may hold one twice, and a remaining
    // one would be found again by the next look-up.
    std::erase_if(storage->root->children, [&](const auto& child) { return child->key && *child->key == key; });
    // The null pointer marks the item as deleted: later look-ups through it, or through a child
    // that refers to it, throw instead of creating the object again.
    storage = nullptr;
    key.clear();
}

// Walks three levels, creating each if missing: item key "A", child key "B" and name "C" lead to
// root, A, B and then the string C, which starts empty.
ObjectTreeNode* LocalStorageChild::GetOrCreateString(const std::wstring& name) {
    if (!item || !item->storage) throw LocalStorageError("Item has been deleted.");
    ObjectTreeNode* object = item->GetOrCreateObject(key);
    if (ObjectTreeNode* found = object->FindChild(name)) return found;
    return object->AddChild(name, ObjectTreeNode::MakeString(L""));
}

bool LoadLocalStorage() { return gLocalStorage.Load(); }

// Runs from a destructor at exit, where an escaping exception would end the process, so each
// failure is only reported. Without a root it returns at once, so no template is written here.
void SaveLocalStorageBeforeExit() noexcept {
    if (!gLocalStorage.root) return;
    try {
        gLocalStorage.Save();
    } catch (const std::exception& e) {
        ReportError(e.what());
    } catch (...) {
        ReportError("unknown failure");
    }
}

namespace {

// Saves once more when the process ends normally. Defined after gLocalStorage in
// this file, so it is destroyed first, while the store still holds its tree.
struct SaveLocalStorageAtExit {
    ~SaveLocalStorageAtExit() { SaveLocalStorageBeforeExit(); }
} const gSaveAtExit;

}  // namespace
