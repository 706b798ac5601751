#pragma once

#include <string>

// Conversions between the ANSI code page of the program's files (936) and wide text.

// new[] wide text converted from code page 936; the caller frees it with delete[].
wchar_t* Cp936ToNewWide(std::string text);

namespace pv {

std::wstring Cp936ToWide(const std::string& text);
std::string WideToCp936(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

}  // namespace pv
