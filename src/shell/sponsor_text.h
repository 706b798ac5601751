#pragma once

// The sponsor lists from the web service, turned into the texts the pages show. No
// window is needed here.

#include <string>

// The first five comma-separated entries of `text`, joined by ",".
std::wstring TakeFirstFiveNames(const std::wstring& text);

// The strings of the array after the first "\"sponsors\":[" of a JSON reply, joined
// by line feeds; empty when there is no such array.
std::wstring ExtractSponsorsArray(const std::wstring& json);

inline constexpr wchar_t kSponsorsLoadingText[] = L"正在获取赞助者";
inline constexpr wchar_t kSponsorsFailedText[] = L"获取赞助者失败啦！";
inline constexpr wchar_t kSponsorsMoreText[] = L"\n查看全部...";

// The thanks banner's text for a reply to the monthly request: the first five names
// of its "sponsors" value, one per line, then "查看全部...".
std::wstring MonthlySponsorsBannerText(const std::wstring& reply);

// Only these addresses are requested: https, and plain http to 127.0.0.1 for tests.
bool IsAllowedWebAddress(const std::wstring& address);
