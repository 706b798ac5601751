#pragma once

// The escapes that writers of the sectioned mark-up apply to string values and
// that readers undo after a getter returns the text. Each file's owner picks
// the escapes its fields take.

#include <string>
#include <string_view>

namespace pv {

enum KxsEscape : unsigned {
    kKxsEscapeBlank = 1u << 0,     // ' '  <-> "%20"
    kKxsEscapeLineFeed = 1u << 1,  // '\n' <-> "%10"; carriage returns are dropped when writing
    kKxsEscapeHash = 1u << 2,      // '#'  <-> "%23"
    kKxsEscapeParens = 1u << 3,    // '(' <-> "%a1", ')' <-> "%a2"
    kKxsEscapeQuote = 1u << 4,     // '"'  -> backslash and quote; the value parser undoes it
    kKxsEscapeAll = (1u << 5) - 1,
};

// '%' itself has no escape, so a typed "%20" reads back as a blank.
std::string EscapeKxsText(std::string_view text, unsigned escapes = kKxsEscapeAll);
std::wstring EscapeKxsText(std::wstring_view text, unsigned escapes = kKxsEscapeAll);
std::string UnescapeKxsText(std::string_view text, unsigned escapes = kKxsEscapeAll);
std::wstring UnescapeKxsText(std::wstring_view text, unsigned escapes = kKxsEscapeAll);

}  // namespace pv
