/*
 * Both dialogs take the same steps in wide and narrow characters: COM is started for the call, the
 * filter is built from the title, and the chosen path is copied from a stack buffer to a new[]
 * one. The out parameter is written after the dialog has succeeded, so the early returns leave it
 * alone.
 */
#include "ui/windows/file_dialogs.h"

#include <commdlg.h>
#include <objbase.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "ui/util/file_filter.h"

namespace {

constexpr int kPathCapacity = 260;

// COM for the calling thread while a dialog runs (its shell views need it).
class ComForDialog {
public:
    // S_FALSE, for a thread already initialised, counts as success and needs its own
    // CoUninitialize; a thread in another COM mode fails here and must not be uninitialised.
    ComForDialog() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForDialog() {
        if (initialised_) CoUninitialize();
    }
    ComForDialog(const ComForDialog&) = delete;
    ComForDialog& operator=(const ComForDialog&) = delete;

private:
    bool initialised_;
};

}  // namespace

int ShowOpenFileDialog(wchar_t** path, HWND owner, const wchar_t* filterTitle) {
    if (!path) return 0;
    ComForDialog com;
    const std::wstring filter = OpenFileFilterFromTitle(filterTitle ? filterTitle : L"");
    wchar_t file[kPathCapacity] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // The filter is a list with embedded NULs, and its string has to live until the dialog
    // returns.
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathCapacity;
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ofn.lpstrDefExt = L"";
    if (!GetOpenFileNameW(&ofn)) return 0;
    file[kPathCapacity - 1] = L'\0';
    auto* chosen = new wchar_t[kPathCapacity];
    std::wmemcpy(chosen, file, kPathCapacity);
    *path = chosen;
    return static_cast<int>(std::wcslen(chosen));
}

int ShowOpenFileDialogA(char** path, HWND owner, const char* filterTitle) {
    if (!path) return 0;
    ComForDialog com;
    const std::string filter = OpenFileFilterFromTitle(filterTitle ? filterTitle : "");
    char file[kPathCapacity] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    // The dialog reads this buffer for a preset file name, so it has to start out zeroed.
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathCapacity;
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ofn.lpstrDefExt = "";
    if (!GetOpenFileNameA(&ofn)) return 0;
    file[kPathCapacity - 1] = '\0';
    auto* chosen = new char[kPathCapacity];
    std::memcpy(chosen, file, kPathCapacity);
    *path = chosen;
    return static_cast<int>(std::strlen(chosen));
}
