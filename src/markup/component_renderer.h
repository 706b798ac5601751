#pragma once

// Draws component documents (".kxs" texts whose objects "Rect", "Text" and "Load"
// are drawing instructions) with GDI into a device context on behalf of a window,
// and fetches single values from other ".kxs" files for them.

#include <windows.h>

#include <string>

#include "markup/kxs_document.h"

namespace pv {

// Where a document is drawn: the window's client rectangle, or a given width and
// height at the DC's origin.
inline constexpr int kKxsAreaClient = 0;
inline constexpr int kKxsAreaGiven = 1;

}  // namespace pv

// Reads the file as UTF-8 and draws it; a missing file draws nothing.
void DrawKxsFile(HWND hwnd, HDC hdc, const wchar_t* path, int areaMode, int areaWidth, int areaHeight);
// Draws every "Rect", "Text" and "Load" object of the document in file order.
// A "Load" that asks for a message box queues it: it shows once the caller's
// paint is over, and never while another one is open.
void DrawKxsDocument(HDC hdc, HWND hwnd, KxsStringDocument& document, int areaMode, int areaWidth, int areaHeight);

// The file read line by line, each line ending in a line feed, converted from
// UTF-8 (a leading byte-order mark dropped); empty when it cannot be opened.
std::wstring ReadUtf8TextFile(const wchar_t* path);

// The value of `key` in `objectName` of the section `section` of `file` ("%20" is
// a blank, "%Local" the Components folder; `file` is expanded in place). IsANSI 0
// reads the file as wide, 1 as code page text; another IsANSI gives "zny!CEYO".
// A value or file that cannot be read, and a file on another machine, give the
// empty text. "%20" in the value becomes a blank.
void FetchKxsValue(std::wstring& file, std::wstring& out, int isAnsi, const std::wstring& section,
                   const std::wstring& key, const std::wstring& objectName);
