#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "support/data_folder.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"

namespace notetest {

inline void ResetNoteTable() { gStickyNotes.assign(kStickyNoteTableSize, StickyNoteRecord{}); }

// A fresh data folder with its Components folder and an unread table of defaults.
inline void UseNoteFolder(const std::wstring& name) {
    pvtest::UseTemporaryDataFolder(L"notes-" + name);
    std::filesystem::create_directories(gDataPaths.componentsDir);
    ResetNoteTable();
}

// The file as the program writes it: code page 936, CR LF.
inline void WriteNoteFile(const std::wstring& text) {
    pv::WriteFileReplacing(StickyNotesFilePath(), pv::EncodeCp936Crlf(text));
}

inline std::string ReadNoteFile() {
    std::string bytes;
    pv::ReadFileBytes(StickyNotesFilePath(), bytes);
    return bytes;
}

// A slot's section as the writer emits it for a record of defaults with the given enable.
inline std::wstring DefaultSection(int slot, int enable = 0) {
    return L"##" + std::to_wstring(slot) +
           L"\nObject{x(100),y(100),cx(280),cy(100),txt(\"NULL\"),hover(\"NULL\"),launch(\"NULL\"),theme(0),"
           L"alpha(255),coltxt(1315860),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
           L"StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.000000),enable(" +
           std::to_wstring(enable) + L")}\n###\n";
}

}  // namespace notetest
