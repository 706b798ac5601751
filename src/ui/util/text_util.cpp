/*
 * ReplaceAll does the replacing on a std::wstring; the buffer and pointer variants copy their
 * input into a string, call it and write the result back in their own form. The other helpers
 * stand alone.
 */
#include "ui/util/text_util.h"

#include <cstring>
#include <cwchar>
#include <random>

std::wstring FileNameFromPath(std::wstring path) {
    const std::size_t cut = path.find_last_of(L"/\\");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

void ReplaceAll(std::wstring& text, std::wstring pattern, std::wstring replacement) {
    if (pattern.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(pattern, at)) != std::wstring::npos) {
        text.replace(at, pattern.size(), replacement);
        // Stepping past the insertion keeps a replacement that contains the pattern from matching
        // again: "a" to "aa" turns "aba" into "aabaa" and ends.
        at += replacement.size();
    }
}

void ReplaceAllInBuffer(wchar_t* text, std::size_t capacity, const wchar_t* pattern, const wchar_t* replacement) {
    if (!text || capacity == 0 || !pattern || !*pattern) return;
    std::wstring grown(text, wcsnlen(text, capacity - 1));
    ReplaceAll(grown, pattern, replacement ? replacement : L"");
    // One character is held back for the terminator: with capacity 4, "abcdef" is stored as "abc".
    const std::size_t n = std::min(grown.size(), capacity - 1);
    std::wmemcpy(text, grown.data(), n);
    text[n] = L'\0';
}

void ReplaceAllInText(wchar_t** text, const wchar_t* pattern, const wchar_t* replacement) {
    if (!text) return;
    std::wstring copy = *text ? *text : L"";
    ReplaceAll(copy, pattern ? pattern : L"", replacement ? replacement : L"");
    auto* out = new wchar_t[copy.size() + 1];
    std::wmemcpy(out, copy.c_str(), copy.size() + 1);
    *text = out;
}

int CountLines(const wchar_t* text) {
    if (!text || !*text) return 0;
    int lines = 0;
    const wchar_t* p = text;
    for (; *p; ++p)
        if (*p == L'\n') ++lines;
    // p stands on the terminator and the text is not empty, so p[-1] exists; "a\nb" gives 1 + 1 =
    // 2.
    if (p[-1] != L'\n') ++lines;
    return lines;
}

int RandomZeroToTen() {
    std::random_device device;
    std::ranlux48_base engine(device());
    std::uniform_int_distribution<int> pick(0, 10);
    return pick(engine);
}
