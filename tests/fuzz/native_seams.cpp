// Native stand-ins for the Windows calls the readers reach: whole-file reads and
// the replacing writer, the code page conversions and the notice pop-up. The
// readers themselves are compiled unchanged.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "widgets/slots/widget_notice.h"

namespace fs = std::filesystem;

// Carries out the file and text calls with standard streams, std::filesystem and hand-written
// conversions. Wide text is treated as UTF-16 code units even where wchar_t is wider, so
// EncodeUtf8 joins surrogate pairs and Utf8ToWide splits them again. The code page functions share
// Cp936Byte and keep only characters below 256; others become '?' and don't come back. This object
// is the one piece of state defined here, and it starts zeroed.
DataPaths gDataPaths;

namespace pv {

// The bytes go to a neighbouring file that is then renamed over the target, so a write that breaks
// off leaves the old contents in place. A path that IsKeptFromRewriting reports is refused before
// anything is created.
bool WriteFileReplacing(const std::wstring& path, std::string_view bytes) {
    if (IsKeptFromRewriting(path)) return false;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp-fuzz";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a write error to light while the target is still untouched; the closing
        // brace then closes the stream before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

// Code page 936 is not at hand natively: a character below 256 is its own byte.
char Cp936Byte(wchar_t c) { return static_cast<unsigned long>(c) < 256 ? static_cast<char>(c) : '?'; }

// Expects bare line feeds: each one gains a carriage return without a look at the character before
// it.
std::string EncodeCp936Crlf(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) {
        if (c == L'\n') out += '\r';
        out += Cp936Byte(c);
    }
    return out;
}

// The pair D83D DE00 joins to U+1F600 and is written as F0 9F 98 80. A surrogate without its
// partner becomes U+FFFD, so the output is well-formed for any UTF-16 input.
std::string EncodeUtf8(std::wstring_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        // Wide texts are UTF-16 on Windows; join a surrogate pair as it would.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// When the file can't be opened, out keeps its old contents; an empty file succeeds and empties
// it. Binary mode leaves CR LF as stored.
bool ReadFileBytes(const std::wstring& path, std::string& out) {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// As MultiByteToWideChar does it: a malformed sequence gives U+FFFD, a code point above
// U+FFFF a surrogate pair.
std::wstring Utf8ToWide(const std::string& text) {
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they
        // get length 0, as do stray continuation bytes.
        const std::size_t length = lead < 0x80                  ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        // Checking the length against the text first keeps the loop below from reading past the
        // end of a cut-off sequence.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Catches what the lead byte alone can't: overlong forms such as E0 80 80, encoded
        // surrogates such as ED A0 80, and F4 90 80 80, which would be 0x110000.
        if (whole && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            whole = false;
        if (!whole) {
            out += static_cast<wchar_t>(0xFFFD);
            // Only one byte is skipped, so the next one is tried as a lead: E2 41 gives U+FFFD and
            // then 'A'.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
        i += length;
    }
    return out;
}

std::string WideToCp936(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += Cp936Byte(c);
    return out;
}

std::wstring Cp936ToWide(const std::string& text) {
    std::wstring out;
    for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

}  // namespace pv

// The caller owns the array and must release it with delete[]. The terminator is set by hand
// because copy() doesn't add one.
wchar_t* Cp936ToNewWide(std::string text) {
    std::wstring wide = pv::Cp936ToWide(text);
    auto* out = new wchar_t[wide.size() + 1];
    wide.copy(out, wide.size());
    out[wide.size()] = L'\0';
    return out;
}

void ShowWidgetNotice(int, int, const wchar_t*) {}
