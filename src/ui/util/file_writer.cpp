#include "ui/util/file_writer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/util/file_aside.h"

namespace pv {

namespace {

constexpr wchar_t kTempMark[] = L".tmp";
constexpr wchar_t kBackupSuffix[] = L".bak";
// A reader that opened the old file without sharing its deletion (a scanner, a viewer)
// holds the replace off for as long as it reads: the replace is tried again meanwhile.
constexpr int kReplaceTries = 25;
constexpr DWORD kReplaceRetryMs = 20;

bool HeldByAnotherProgram(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

bool IsRunning(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// "<name>.tmp<pid>" files that a writer killed mid-write left beside `path`; a live
// writer's own temporary is left alone.
void RemoveLeftoverTemporaries(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? L"" : path.substr(0, cut + 1);
    const std::wstring prefix = path.substr(folder.size()) + kTempMark;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + kTempMark + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::wstring digits = name.substr(prefix.size());
        if (digits.size() > 10 || digits.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        const DWORD pid = static_cast<DWORD>(std::stoull(digits));
        if (pid == GetCurrentProcessId() || !IsRunning(pid)) DeleteFileW((folder + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A second name for the old file's data, made before the replace so that the replace
// stays one rename (ReplaceFileW's own backup renames the old file away first, leaving
// a moment with no file at all). It becomes "<name>.bak" once the replace is done;
// where links are not possible, a copy.
std::wstring LinkPendingBackup(const std::wstring& path) {
    // A file another program holds without sharing its deletion cannot be replaced, and a
    // second name made for it could not be taken away again.
    HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return {};
    CloseHandle(probe);
    const std::wstring pending = path + kBackupSuffix + L".new";
    DeleteFileW(pending.c_str());
    if (CreateHardLinkW(pending.c_str(), path.c_str(), nullptr) || CopyFileW(path.c_str(), pending.c_str(), FALSE))
        return pending;
    return {};
}

}  // namespace

bool WriteFileReplacing(const std::wstring& path, std::string_view bytes) {
    if (IsKeptFromRewriting(path)) return false;
    RemoveLeftoverTemporaries(path);
    std::wstring temp = path + kTempMark + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    ok = ok && FlushFileBuffers(file);
    CloseHandle(file);
    std::wstring backup;
    for (int attempt = 1; ok; ++attempt) {
        backup = LinkPendingBackup(path);
        if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) break;
        const DWORD error = GetLastError();
        if (!backup.empty()) DeleteFileW(backup.c_str());
        backup.clear();
        ok = attempt < kReplaceTries && HeldByAnotherProgram(error);
        if (ok) Sleep(kReplaceRetryMs);
    }
    if (!ok) DeleteFileW(temp.c_str());
    if (ok && !backup.empty()) MoveFileExW(backup.c_str(), (path + kBackupSuffix).c_str(), MOVEFILE_REPLACE_EXISTING);
    return ok;
}

std::string EncodeCp936Crlf(std::wstring_view text) {
    std::wstring crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    if (crlf.empty()) return {};
    int n = WideCharToMultiByte(936, 0, crlf.data(), static_cast<int>(crlf.size()), nullptr, 0, "?", nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(936, 0, crlf.data(), static_cast<int>(crlf.size()), out.data(), n, "?", nullptr);
    return out;
}

std::string EncodeUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool ReadFileBytes(const std::wstring& path, std::string& out) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return true;
}

}  // namespace pv
