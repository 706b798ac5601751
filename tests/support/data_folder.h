#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "ui/util/data_paths.h"

namespace pvtest {

// Points gDataPaths at a fresh temporary data folder, laid out by BuildDataPaths.
inline std::wstring UseTemporaryDataFolder(const std::wstring& name) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / (L"pavolet-shell-" + name);
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    BuildDataPathsUnder(root.wstring().c_str(), root.string().c_str());
    return gDataPaths.dataRoot;
}

}  // namespace pvtest
