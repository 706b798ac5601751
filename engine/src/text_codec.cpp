/*
 * Converts host text to and from the engine's byte text, passing through UTF-16 code units. One
 * decoder serves both byte forms: strict for UTF-8 from the host, lenient for engine text, where
 * encoded surrogates are ordinary code units. UTF-8 input is first decoded to wide text and then
 * encoded unit by unit, so a 4-byte sequence comes out as two 3-byte surrogates. No state is kept
 * between calls.
 */
#include "src/text_codec.h"

#include <cstdint>

namespace pv::engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendCodeUnit(std::string& out, char16_t unit) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

// Splits a code point above U+FFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
// 0xD83D and 0xDE00.
void AppendCodePoint(std::wstring& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(cp));
    }
}

// Decodes one sequence at text[i]; advances i. With `lenient`, encoded
// surrogates (CESU-8) are accepted as code units.
char32_t DecodeOne(const unsigned char* text, size_t length, size_t& i, bool lenient) {
    unsigned char lead = text[i];
    size_t extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Here i is below length, so the subtraction cannot wrap. Each failure advances one byte only,
    // so the bytes after a bad lead are read again: a cut-off E2 82 gives two U+FFFD.
    if (length - i <= extra) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < minimum || cp > 0x10FFFF || (!lenient && cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

std::wstring DecodeToWide(const char* text, size_t length, bool lenient) {
    std::wstring out;
    // Enough for any input, as each byte yields at most one unit.
    out.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;) AppendCodePoint(out, DecodeOne(bytes, length, i, lenient));
    return out;
}

}  // namespace

std::string WideToEngineText(const wchar_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) AppendCodeUnit(out, static_cast<char16_t>(text[i]));
    return out;
}

std::wstring EngineTextToWide(const char* text, size_t length) {
    return DecodeToWide(text, length, true);
}

std::string Utf8ToEngineText(const char* text, size_t length) {
    std::wstring wide = DecodeToWide(text, length, false);
    return WideToEngineText(wide.data(), wide.size());
}

}  // namespace pv::engine
