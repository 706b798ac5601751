// A child for the kill-safe write test: rewrites one of the program's files
// through the program's own writer, alternating two contents, until it is killed.
//
//   file_rewriter.exe settings|notes|storage <data folder> <event name>
//
// It first writes the two contents it alternates between to "<file>.one" and
// "<file>.two" (plain copies for the test to compare against), then signals the
// event after its first rewrite and loops.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "ui/util/file_writer.h"
#include "markup/local_storage.h"
#include "ui/util/data_paths.h"
#include "shell/settings.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"

namespace {

void LayOut(const std::wstring& root) {
    DataPaths& d = gDataPaths;
    wcscpy(d.dataRoot, root.c_str());
    wcscpy(d.componentsDir, (root + L"\\Components").c_str());
    wcscpy(d.settingsFile, (root + L"\\Pavolet.kxs").c_str());
    CreateDirectoryW(d.componentsDir, nullptr);
}

// A long text makes each rewrite take long enough for kills to land inside it.
std::wstring Filler(wchar_t c, std::size_t n) { return std::wstring(n, c); }

struct Kind {
    std::wstring path;
    std::string (*contents)(int which);
    bool (*write)(int which);
};

std::string SettingsContents(int which) {
    gAppSettings.hidemin = which;
    wcscpy(gAppSettings.ud, which ? L"abcdefghij" : L"zny!CEYO");
    return pv::EncodeCp936Crlf(FormatSettingsText());
}

bool WriteSettings(int which) {
    SettingsContents(which);
    return WriteSettingsFile();
}

void SetNotes(int which) {
    for (StickyNoteRecord& n : gStickyNotes) n.fileRead = 1;
    StickyNoteRecord& n = gStickyNotes[1];
    n.enable = 1;
    n.txt = which ? Filler(L'b', 40000) : L"第一张 note";
    n.x = which ? 640 : 10;
}

std::string NotesContents(int which) {
    SetNotes(which);
    return pv::EncodeCp936Crlf(FormatStickyNotesText());
}

bool WriteNotes(int which) {
    SetNotes(which);
    return SaveStickyNotes();
}

void SetStorage(int which) {
    gLocalStorage.root = ParseObjectTree(std::wstring(kLocalStorageTemplate.begin(), kLocalStorageTemplate.end()));
    ObjectTreeNode* item = gLocalStorage.GetOrCreateObject(L"Chests");
    item->AddChild(L"Chest1", ObjectTreeNode::MakeString(which ? Filler(L'c', 60000) : L"stone 64"));
}

std::string StorageContents(int which) {
    SetStorage(which);
    return pv::EncodeUtf8(gLocalStorage.root->Serialize());
}

bool WriteStorage(int which) {
    SetStorage(which);
    try {
        gLocalStorage.Save();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    // The program's writers report on the standard error; the test does not want it.
    _wfreopen(L"NUL", L"w", stderr);
    const std::wstring kind = argv[1];
    LayOut(argv[2]);
    Kind k;
    if (kind == L"settings") {
        k = {gDataPaths.settingsFile, SettingsContents, WriteSettings};
    } else if (kind == L"notes") {
        k = {StickyNotesFilePath(), NotesContents, WriteNotes};
    } else if (kind == L"storage") {
        k = {LocalStorage::FilePath(), StorageContents, WriteStorage};
    } else {
        return 2;
    }
    if (!pv::WriteFileReplacing(k.path + L".one", k.contents(0)) ||
        !pv::WriteFileReplacing(k.path + L".two", k.contents(1)))
        return 3;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    for (int round = 0;; ++round) {
        if (!k.write(round & 1)) return 4;
        if (round == 0 && ready) SetEvent(ready);
    }
}
