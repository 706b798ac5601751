#include "markup/kxs_escape.h"

namespace pv {
namespace {

// Escaped forms never hold a character that another escape replaces, so one
// pass gives what the writers' chains of replacements give in any order.
template <class C>
std::basic_string<C> Escape(std::basic_string_view<C> text, unsigned escapes) {
    auto put = [](std::basic_string<C>& out, const char* form) {
        while (*form) out += C(*form++);
    };
    std::basic_string<C> out;
    out.reserve(text.size() + text.size() / 4);
    for (C c : text) {
        if (c == C('\r') && (escapes & kKxsEscapeLineFeed)) continue;
        if (c == C('\n') && (escapes & kKxsEscapeLineFeed)) put(out, "%10");
        else if (c == C(' ') && (escapes & kKxsEscapeBlank)) put(out, "%20");
        else if (c == C('#') && (escapes & kKxsEscapeHash)) put(out, "%23");
        else if (c == C('(') && (escapes & kKxsEscapeParens)) put(out, "%a1");
        else if (c == C(')') && (escapes & kKxsEscapeParens)) put(out, "%a2");
        else if (c == C('"') && (escapes & kKxsEscapeQuote)) put(out, "\\\"");
        else out += c;
    }
    return out;
}

// Every escaped form begins with the only '%' it holds, so matches never overlap
// and one pass equals any order of replacements.
template <class C>
std::basic_string<C> Unescape(std::basic_string_view<C> text, unsigned escapes) {
    std::basic_string<C> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == C('%') && i + 2 < text.size()) {
            C a = text[i + 1], b = text[i + 2];
            C plain = 0;
            if (a == C('2') && b == C('0') && (escapes & kKxsEscapeBlank)) plain = C(' ');
            else if (a == C('1') && b == C('0') && (escapes & kKxsEscapeLineFeed)) plain = C('\n');
            else if (a == C('2') && b == C('3') && (escapes & kKxsEscapeHash)) plain = C('#');
            else if (a == C('a') && b == C('1') && (escapes & kKxsEscapeParens)) plain = C('(');
            else if (a == C('a') && b == C('2') && (escapes & kKxsEscapeParens)) plain = C(')');
            if (plain) {
                out += plain;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string EscapeKxsText(std::string_view text, unsigned escapes) { return Escape(text, escapes); }
std::wstring EscapeKxsText(std::wstring_view text, unsigned escapes) { return Escape(text, escapes); }
std::string UnescapeKxsText(std::string_view text, unsigned escapes) { return Unescape(text, escapes); }
std::wstring UnescapeKxsText(std::wstring_view text, unsigned escapes) { return Unescape(text, escapes); }

}  // namespace pv
