#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "shell/data_paths.h"

namespace pvtest {

// Points gDataPaths at a fresh temporary data folder, as BuildDataPaths would lay it out.
inline std::wstring UseTemporaryDataFolder(const std::wstring& name) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / (L"pavolet-shell-" + name);
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    DataPaths& d = gDataPaths;
    d = DataPaths{};
    const std::wstring base = root.wstring();
    const std::string baseA = root.string();
    wcscpy(d.appDataRoot, base.c_str());
    wcscpy(d.dataRoot, (base + L"\\Pavolet").c_str());
    strcpy(d.dataRootA, (baseA + "\\Pavolet").c_str());
    std::wstring slash = std::wstring(d.dataRoot);
    for (wchar_t& c : slash)
        if (c == L'\\') c = L'/';
    wcscpy(d.dataRootSlash, slash.c_str());
    wcscpy(d.componentsDir, (std::wstring(d.dataRoot) + L"\\Components").c_str());
    strcpy(d.componentsDirA, (std::string(d.dataRootA) + "\\Components").c_str());
    wcscpy(d.cardsDir, (std::wstring(d.dataRoot) + L"\\Cards").c_str());
    wcscpy(d.reslibDir, (std::wstring(d.dataRoot) + L"\\reslib").c_str());
    wcscpy(d.settingsFile, (std::wstring(d.dataRoot) + L"\\Pavolet.kxs").c_str());
    strcpy(d.settingsFileA, (std::string(d.dataRootA) + "\\Pavolet.kxs").c_str());
    fs::create_directories(d.dataRoot, ec);
    return d.dataRoot;
}

}  // namespace pvtest
