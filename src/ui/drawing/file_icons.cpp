/*
 * Gets a file's icon from the shell, either handed out as an icon or drawn straight onto a DC.
 */
#include "ui/drawing/file_icons.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>

#include <cwchar>

HICON GetFileIconLarge(const wchar_t* path) {
    if (!path) return nullptr;
    SHFILEINFOW info{};
    // This flag yields only an index into the system image lists, so there is no icon in info to
    // destroy.
    if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX)) return nullptr;
    IImageList* list = nullptr;
    if (FAILED(SHGetImageList(SHIL_EXTRALARGE, __uuidof(IImageList), reinterpret_cast<void**>(&list))) || !list)
        return nullptr;
    HICON icon = nullptr;
    // GetIcon makes a new icon, which outlives the list reference released below.
    if (FAILED(list->GetIcon(info.iIcon, ILD_TRANSPARENT, &icon))) icon = nullptr;
    list->Release();
    return icon;
}

void DrawFileIcon(HDC hdc, const wchar_t* path, int x, int y, int size) {
    // Null is tested first because wcscmp must not be given it.
    if (!path || !std::wcscmp(path, L"NULL") || !std::wcscmp(path, L"") || !std::wcscmp(path, L" ")) return;
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_ICON) || !info.hIcon) return;
    DrawIconEx(hdc, x, y, info.hIcon, size, size, 0, nullptr, DI_NORMAL);
    DestroyIcon(info.hIcon);
}
