#pragma once

#include <windows.h>

// The file's 48 x 48 shell icon (the extra-large system image list), or 0 when the file
// has none or the list cannot be had. The caller destroys the icon.
HICON GetFileIconLarge(const wchar_t* path);
// The file's shell icon drawn at size x size; nothing for the paths "NULL", "" and " ".
void DrawFileIcon(HDC hdc, const wchar_t* path, int x, int y, int size);
