#include "shell/sponsor_text.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <vector>

#include "markup/kxs_document.h"

namespace {

// Reads four hex digits, most significant first: "00e9" runs through 0, 0, 14 and 14 * 16 + 9 =
// 233. Too few characters or a non-hex one gives nullopt.
std::optional<unsigned> HexQuad(const std::wstring& text, size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    unsigned value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const wchar_t c = text[i];
        if (!std::iswxdigit(c)) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(c <= L'9' ? c - L'0' : (std::towlower(c) - L'a' + 10));
    }
    return value;
}

bool IsHighSurrogate(unsigned c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(unsigned c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The \u escape whose four digits start at `at`: appends its character (a surrogate
// pair joined, a lone half or a malformed escape as '?') and returns the index after it.
size_t AppendUnicodeEscape(const std::wstring& json, size_t at, std::wstring& out) {
    const std::optional<unsigned> code = HexQuad(json, at);
    if (!code) {
        out += L'?';
        return std::min(at + 4, json.size());
    }
    if (IsHighSurrogate(*code)) {
        if (at + 6 <= json.size() && json[at + 4] == L'\\' && json[at + 5] == L'u') {
            const std::optional<unsigned> low = HexQuad(json, at + 6);
            if (low && IsLowSurrogate(*low)) {
                out += static_cast<wchar_t>(*code);
                out += static_cast<wchar_t>(*low);
                return at + 10;
            }
        }
        out += L'?';
        return at + 4;
    }
    out += IsLowSurrogate(*code) ? L'?' : static_cast<wchar_t>(*code);
    return at + 4;
}

// 0 means that `c` names no control character; the caller then keeps the backslash and the
// character as they were.
wchar_t EscapedCharacter(wchar_t c) {
    switch (c) {
    case L'b': return L'\b';
    case L'f': return L'\f';
    case L'n': return L'\n';
    case L'r': return L'\r';
    case L't': return L'\t';
    default: return 0;
    }
}

}  // namespace

std::wstring TakeFirstFiveNames(const std::wstring& text) {
    std::wstring out;
    if (text.empty()) return out;
    int taken = 0;
    size_t start = 0;
    // The index runs one past the last character so that the end of the text closes the final
    // entry as a comma would. Empty entries count too: "a,,b" is three of the five.
    for (size_t i = 0; i <= text.size() && taken < 5; ++i) {
        if (i < text.size() && text[i] != L',') continue;
        if (taken > 0) out += L',';
        out.append(text, start, i - start);
        ++taken;
        start = i + 1;
    }
    return out;
}

std::wstring ExtractSponsorsArray(const std::wstring& json) {
    static const std::wstring key = L"\"sponsors\":[";
    const size_t found = json.find(key);
    if (found == std::wstring::npos) return L"";
    std::vector<std::wstring> names;
    std::wstring current;
    bool inString = false;
    // The key already includes the opening bracket, so the scan starts one level deep. Brackets
    // inside strings are not counted, and strings in nested arrays are collected as well.
    int depth = 1;
    size_t i = found + key.size();
    while (i < json.size() && depth > 0) {
        const wchar_t c = json[i++];
        if (!inString) {
            if (c == L'"') {
                inString = true;
                current.clear();
            } else if (c == L'[') {
                ++depth;
            } else if (c == L']') {
                --depth;
            }
            continue;
        }
        if (c == L'"') {
            inString = false;
            // A name is stored only at its closing quote, so a reply cut off inside a string loses
            // that last partial name.
            names.push_back(current);
            continue;
        }
        if (c != L'\\') {
            current += c;
            continue;
        }
        if (i >= json.size()) break;
        const wchar_t escaped = json[i++];
        if (escaped == L'u') {
            i = AppendUnicodeEscape(json, i, current);
        } else if (escaped == L'"' || escaped == L'/' || escaped == L'\\') {
            current += escaped;
        } else if (const wchar_t control = EscapedCharacter(escaped)) {
            current += control;
        } else {
            current += L'\\';
            current += escaped;
        }
    }
    std::wstring joined;
    for (size_t n = 0; n < names.size(); ++n) {
        if (n > 0) joined += L'\n';
        joined += names[n];
    }
    return joined;
}

std::wstring MonthlySponsorsBannerText(const std::wstring& reply) {
    if (reply.find(L'{') == std::wstring::npos) return kSponsorsFailedText;
    KxsStringDocument document(reply.c_str());
    std::wstring names;
    if (!document.Get(L"sponsors", names)) return kSponsorsLoadingText;
    // The cut comes before the commas turn into line feeds, because TakeFirstFiveNames splits on
    // commas.
    std::wstring text = TakeFirstFiveNames(names);
    for (wchar_t& c : text)
        if (c == L',') c = L'\n';
    return text + kSponsorsMoreText;
}

// The address is lowered before comparing, so the prefixes must be lower case. A bare prefix is
// refused, and the loopback one ends in a colon, so a port has to follow.
bool IsAllowedWebAddress(const std::wstring& address) {
    static const std::wstring secure = L"https://";
    static const std::wstring loopback = L"http://127.0.0.1:";
    auto startsWith = [&](const std::wstring& prefix) {
        if (address.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::towlower(address[i]) != prefix[i]) return false;
        return true;
    };
    return startsWith(secure) || startsWith(loopback);
}
