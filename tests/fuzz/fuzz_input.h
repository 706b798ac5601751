#pragma once

// What the fuzz targets share: a scratch folder of their own and the ways an
// input becomes a file or a wide text.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/util/data_paths.h"

namespace fuzz {

// A folder for this process, removed when it ends.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("pavolet-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
        std::filesystem::create_directories(p, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return p;
    }();
    return folder;
}

// The data paths' Components folder, made in the scratch folder on first use.
inline const std::filesystem::path& ComponentsFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = ScratchFolder() / "Components";
        std::filesystem::create_directories(p);
        std::wcsncpy(gDataPaths.componentsDir, p.wstring().c_str(), 259);
        std::strncpy(gDataPaths.componentsDirA, p.string().c_str(), 259);
        return p;
    }();
    return folder;
}

// The readers join their folders and file names with a backslash, which natively is part
// of the name: "<scratch>/Components\\Pavolet_Calendars.kxs" is a file in the scratch folder.
// Removes the scratch folder's files whose name holds `part`.
inline void RemoveScratchFiles(std::string_view part) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        if (entry.path().filename().string().find(part) != std::string::npos)
            std::filesystem::remove(entry.path(), ec);
}

// Removes the copies that readers kept aside of damaged files.
inline void RemoveKeptAside() { RemoveScratchFiles(".bad-"); }

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

// Little-endian 16-bit units, as a wide text is on Windows; an odd last byte is dropped.
inline std::wstring Utf16Units(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// On Windows the readers open their files in text mode, where CR LF reads as a line feed;
// natively the CRs are read too, and the writer adds one before each line feed. Texts read
// back after a save are therefore compared without the CRs before line feeds.
inline std::wstring LineFeedsBare(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            while (!out.empty() && out.back() == L'\r') out.pop_back();
        out += c;
    }
    return out;
}

inline bool SameReadBack(const std::wstring& a, const std::wstring& b) { return LineFeedsBare(a) == LineFeedsBare(b); }

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
