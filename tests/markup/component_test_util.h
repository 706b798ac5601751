#pragma once

// Helpers shared by the component document tests: a folder of their own for
// documents and value files, and a message pump with a deadline.

#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/harness/harness.h"
#include "ui/util/data_paths.h"

namespace componenttest {

namespace fs = std::filesystem;

// A fresh folder, also made the Components folder ("%Local"), removed at the end.
class ComponentFolder {
public:
    ComponentFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                (L"pv-components-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        fs::create_directories(path_);
        std::wcsncpy(saved_, gDataPaths.componentsDir, 259);
        std::wcsncpy(gDataPaths.componentsDir, path_.wstring().c_str(), 259);
    }
    ~ComponentFolder() {
        std::wcsncpy(gDataPaths.componentsDir, saved_, 259);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ComponentFolder(const ComponentFolder&) = delete;
    ComponentFolder& operator=(const ComponentFolder&) = delete;

    // Writes the bytes as they are and gives the file's full path.
    std::wstring Write(const std::wstring& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return file.wstring();
    }
    std::wstring Path() const { return path_.wstring(); }

private:
    fs::path path_;
    wchar_t saved_[260] = {};
};

// Dispatches this thread's messages until the predicate holds or the time is up.
using pvtest::PumpUntil;

inline void PumpFor(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

}  // namespace componenttest
