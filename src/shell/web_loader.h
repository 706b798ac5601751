#pragma once

// The program's one HTTP helper for small texts from the web service.

#include <string>

inline constexpr wchar_t kWebPageErrorText[] = L"Error: Failed to load webpage content";

// The reply body decoded from UTF-8, or kWebPageErrorText when the address is not one
// the program requests, the request fails or the reply's status is not 200.
std::wstring LoadWebPage(const std::wstring& url);
