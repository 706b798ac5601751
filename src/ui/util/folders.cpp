/*
 * Creates folders one level at a time and looks up the short application-data path in wide and
 * narrow form. Folder creation returns no status, so callers must check for themselves.
 */
#include "ui/util/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <io.h>
#include <cwchar>

void CreateDirectoryTree(const wchar_t* path) {
    if (!path) return;
    wchar_t copy[513] = {};
    wcsncpy(copy, path, 512);
    for (wchar_t* p = copy; *p; ++p) {
        if (*p != L'/') continue;
        *p = L'\0';
        // "C:/a/b" tests "C:" and "C:/a" here, and the whole path after the loop. A leading '/'
        // gives an empty prefix, which is skipped.
        if (copy[0] && _waccess(copy, 0) != 0) _wmkdir(copy);
        *p = L'/';
    }
    if (_waccess(copy, 0) != 0) _wmkdir(copy);
}

void CreateDirectoryIfMissing(const wchar_t* path) {
    if (path && _waccess(path, 0) != 0) _wmkdir(path);
}

void GetAppDataShortPathW(wchar_t* buffer) {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list) return;
    wchar_t longPath[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(list, longPath);
    CoTaskMemFree(list);
    if (!ok) return;
    wchar_t shortPath[MAX_PATH] = {};
    DWORD n = GetShortPathNameW(longPath, shortPath, MAX_PATH);
    // 0 means failure; a value of MAX_PATH or more is the size needed, with no usable path
    // written.
    if (n == 0 || n >= MAX_PATH) return;
    wcscpy(buffer, shortPath);
}

void GetAppDataShortPathA(char* buffer) {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list) return;
    char longPath[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListA(list, longPath);
    CoTaskMemFree(list);
    if (!ok) return;
    char shortPath[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(longPath, shortPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    strcpy(buffer, shortPath);
}
