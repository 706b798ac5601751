/*
 * Converts text between byte strings and wide strings by calling the Windows conversion twice,
 * first without a buffer to learn the length, then to fill a string of exactly that size. The
 * exported functions only choose the code page. A failed conversion gives an empty string, just as
 * empty input does.
 */
#include "ui/util/codepage.h"

#include <windows.h>

#include <cwchar>

namespace {

std::wstring ToWide(unsigned codePage, const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string FromWide(unsigned codePage, const std::wstring& text) {
    if (text.empty()) return {};
    // WideCharToMultiByte rejects a default character for CP_UTF8, so only the other code page
    // passes "?".
    const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, fallback,
                                nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, fallback,
                            nullptr);
    return out;
}

}  // namespace

wchar_t* Cp936ToNewWide(std::string text) {
    std::wstring wide = ToWide(936, text);
    // The extra element holds the terminator that c_str() supplies, so even empty text yields a
    // valid string.
    auto* out = new wchar_t[wide.size() + 1];
    std::wmemcpy(out, wide.c_str(), wide.size() + 1);
    return out;
}

namespace pv {

std::wstring Cp936ToWide(const std::string& text) { return ToWide(936, text); }
std::string WideToCp936(const std::wstring& text) { return FromWide(936, text); }
std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(const std::wstring& text) { return FromWide(CP_UTF8, text); }

}  // namespace pv
