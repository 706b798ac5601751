// Conversions between the interface's texts (UTF-16, UTF-8) and Duktape's
// internal text, in which every UTF-16 code unit, a lone surrogate too, is one
// CESU-8 sequence. Keeping code units one to one is what makes string lengths
// and charCodeAt agree with the UTF-16 texts the host hands in.
#pragma once

#include <cstddef>
#include <string>

namespace pv::engine {

std::string WideToEngineText(const wchar_t* text, size_t length);

// Also reads 4-byte UTF-8 sequences (as C code may push them) as surrogate
// pairs; a byte that starts no valid sequence becomes U+FFFD.
std::wstring EngineTextToWide(const char* text, size_t length);

// Standard UTF-8 in; invalid or overlong sequences and encoded surrogates
// become U+FFFD.
std::string Utf8ToEngineText(const char* text, size_t length);

}  // namespace pv::engine
