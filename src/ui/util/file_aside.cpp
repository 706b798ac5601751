/*
 * Copies an unreadable file to a dated name once per run and remembers the paths where that
 * failed, so that a writer can ask before replacing them. Both sets are guarded by one
 * non-recursive lock, and their entries last until the process ends.
 */
#include "ui/util/file_aside.h"

#include <ctime>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace pv {

namespace {

namespace fs = std::filesystem;

// The crash hooks save on whichever thread failed.
std::mutex gAsideLock;
std::set<std::wstring> gFilesSeenUnreadable;
std::set<std::wstring> gFilesNotToRewrite;

}  // namespace

std::wstring AsideFileName(const std::wstring& path) {
    wchar_t stamp[32] = L"";
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) std::wcsftime(stamp, 32, L"%Y%m%d-%H%M%S", local);
    const std::wstring base = path + L".bad-" + stamp;
    std::wstring name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) && n < 1000; ++n) name = base + L"-" + std::to_wstring(n);
    return name;
}

std::optional<std::wstring> KeepUnreadableFileAside(const std::wstring& path) {
    std::lock_guard<std::mutex> hold(gAsideLock);
    // The path is recorded before the copy is tried, so a failed copy is not retried and the user
    // is told once. Paths are compared exactly as spelled.
    if (!gFilesSeenUnreadable.insert(path).second) return std::nullopt;
    const std::wstring aside = AsideFileName(path);
    std::error_code ec;
    if (fs::copy_file(path, aside, fs::copy_options::none, ec) && !ec)
        return L"文件无法读取,已另存为:\n" + aside;
    // Clears away a partial copy before the path is barred from rewriting.
    fs::remove(aside, ec);
    gFilesNotToRewrite.insert(path);
    return L"文件无法读取,也无法另存,不会被覆盖:\n" + path;
}

bool IsKeptFromRewriting(const std::wstring& path) {
    std::lock_guard<std::mutex> hold(gAsideLock);
    return gFilesNotToRewrite.count(path) != 0;
}

}  // namespace pv
