#pragma once

#include <string>
#include <string_view>

// The filter list of an open-file dialog built from one filter title whose patterns stand
// in its last parentheses: "应用入口 (*.exe,*.kxs,*.lnk)" gives
// "应用入口 (*.exe,*.kxs,*.lnk)\0*.exe;*.kxs;*.lnk\0\0". The dialog reads pairs of texts up
// to an empty one, so a bare title would send it reading past its end. A title without
// patterns offers every file ("*.*").
std::wstring OpenFileFilterFromTitle(std::wstring_view title);
// The same for the narrow dialog; the parentheses, commas and semicolons are ASCII, which
// no double-byte character of code page 936 uses as its second byte.
std::string OpenFileFilterFromTitle(std::string_view title);
