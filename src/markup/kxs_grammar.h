#pragma once

// The grammar of the sectioned ".kxs" mark-up over a character stream, narrow
// (the file's bytes) or wide. Every document reader applies these.
//
// Outside values the stream skips white space itself (formatted extraction with
// skipws), as its locale classifies it; inside a value skipping is off and only
// IsKxsSpace applies.

#include <charconv>
#include <cstdint>
#include <istream>
#include <locale>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "markup/kxs_object.h"

namespace kxs::parser {

// Objects nest this deep at most; deeper text is refused instead of exhausting the stack.
inline constexpr int kMaxNesting = 100;

// The six blanks the C library's isspace knows below 256; a code above 255 never is one.
template <class C>
bool IsKxsSpace(C c) {
    auto code = static_cast<std::make_unsigned_t<C>>(c);
    return code == ' ' || code == '\t' || code == '\n' || code == '\v' || code == '\f' || code == '\r';
}

// The next character, under the stream's own white-space skipping.
template <class C>
bool ReadNext(std::basic_istream<C>& in, C& c) {
    return static_cast<bool>(in >> c);
}

// The first character that is not white space; 0 at end of input (the stream
// then tests false, which tells it from a NUL character).
template <class C>
C SkipSpaces(std::basic_istream<C>& in) {
    C c;
    while (ReadNext(in, c))
        if (!IsKxsSpace(c)) return c;
    return C(0);
}

// Appends characters to `text` until `first` or `second` is met and returns the
// one met (consumed, not appended); 0 at end of input.
template <class C>
C ReadUntil(std::basic_istream<C>& in, C first, C second, std::basic_string<C>& text) {
    C c = SkipSpaces(in);
    if (!in) return C(0);
    for (;;) {
        if (c == first || c == second) return c;
        text += c;
        if (!ReadNext(in, c)) return C(0);
    }
}

namespace detail {

template <class C>
class NoSkipGuard {
public:
    explicit NoSkipGuard(std::basic_istream<C>& in) : in_(in), flags_(in.flags()) {
        in_.unsetf(std::ios_base::skipws);
    }
    ~NoSkipGuard() { in_.flags(flags_); }
    NoSkipGuard(const NoSkipGuard&) = delete;
    NoSkipGuard& operator=(const NoSkipGuard&) = delete;

private:
    std::basic_istream<C>& in_;
    std::ios_base::fmtflags flags_;
};

template <class C>
bool IsDigit(C c) {
    return c >= C('0') && c <= C('9');
}

template <class C>
bool StartsWith(const std::basic_string<C>& text, const char* word) {
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || text[i] != C(word[i])) return false;
    return true;
}

// The leading decimal number as strtol reads it; false when there is none or it
// does not fit an int.
template <class C>
bool LeadingInt(const std::basic_string<C>& text, int& out) {
    std::size_t i = 0;
    bool negative = !text.empty() && text[0] == C('-');
    if (negative) i = 1;
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        value = value * 10 + (text[i] - C('0'));
        if (value > 2147483648LL) return false;
    }
    if (digits == 0) return false;
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    out = static_cast<int>(value);
    return true;
}

// The leading number as strtod reads it; false when there is none or it is out of range.
template <class C>
bool LeadingDouble(const std::basic_string<C>& text, double& out) {
    // Only digits, '.' and '-' reach here, so the narrow copy is exact.
    std::string narrow(text.begin(), text.end());
    double value = 0;
    auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value,
                                  std::chars_format::fixed);
    if (result.ec != std::errc()) return false;
    out = value;
    return true;
}

template <class C>
std::any ClassifyValue(const std::basic_string<C>& text, bool intKind, bool doubleKind) {
    if (intKind) {
        int value;
        if (LeadingInt(text, value)) return value;
    } else if (doubleKind) {
        double value;
        if (LeadingDouble(text, value)) return value;
    } else if (StartsWith(text, "true")) {
        return true;
    } else if (StartsWith(text, "false")) {
        return false;
    }
    return text;
}

}  // namespace detail

// A value after its opening parenthesis, up to and including the closing one.
// False when the input ends inside it.
template <class C>
bool ParseValue(std::basic_istream<C>& in, std::any& value) {
    detail::NoSkipGuard<C> noSkip(in);
    C c = SkipSpaces(in);
    if (!in) return false;
    if (c == C(')')) {
        value = pv::kKxsEmptyValue;
        return true;
    }
    std::basic_string<C> text;
    bool intKind = true, doubleKind = true, minusSeen = false;
    auto endsWithBackslash = [&text] { return !text.empty() && text.back() == C('\\'); };
    for (;;) {
        if (c == C(')')) break;
        if (detail::IsDigit(c)) {
            text += c;
        } else if (c == C('-') && !minusSeen) {
            text += c;
            minusSeen = true;
        } else if (c == C('.')) {
            text += c;
            intKind = false;
        } else if (c == C('"') && endsWithBackslash()) {
            text.back() = c;
        } else if (c == C('"')) {
            intKind = doubleKind = false;
            // A quoted run: everything is kept up to an unescaped quote.
            bool valueEnded = false;
            for (;;) {
                if (!ReadNext(in, c)) return false;
                if (c != C('"')) {
                    text += c;
                    continue;
                }
                if (!endsWithBackslash()) break;
                // \" right before the closing parenthesis is a path's final
                // backslash and the closing quote; anywhere else an escaped quote.
                std::basic_string<C> blanks;
                C next;
                for (;;) {
                    if (!ReadNext(in, next)) return false;
                    if (!IsKxsSpace(next)) break;
                    blanks += next;
                }
                if (next == C(')')) {
                    valueEnded = true;
                    break;
                }
                text.back() = C('"');
                text += blanks;
                if (next == C('"')) break;  // the escaped quote closes straight after
                text += next;
            }
            if (valueEnded) break;
        } else {
            text += c;
            intKind = doubleKind = false;
        }
        if (!ReadNext(in, c)) return false;
    }
    value = detail::ClassifyValue(text, intKind, doubleKind);
    return true;
}

// An object's members after its opening brace, up to and including the closing
// one. A body needs at least one member.
template <class C>
bool ParseObjectBody(std::basic_istream<C>& in, basic_object<C>& object, int depth = 0) {
    if (depth >= kMaxNesting) return false;
    for (;;) {
        std::basic_string<C> key;
        C met = ReadUntil(in, C('('), C('{'), key);
        if (met == C('(')) {
            std::any value;
            if (!ParseValue(in, value)) return false;
            object.Set(key, value);
        } else if (met == C('{')) {
            basic_object<C> nested;
            if (!ParseObjectBody(in, nested, depth + 1)) return false;
            object.Set(key, nested);
        } else {
            return false;
        }
        // Anything but the closing brace is a separator (writers use ',').
        if (SkipSpaces(in) == C('}') && in) return true;
    }
}

// One object whose name begins with `first`; stored under its name, with '^'
// appended while the name is taken. Names beginning with '$' or '@' are
// reachable by name only and are not listed.
template <class C>
bool ParseObject(std::basic_istream<C>& in, C first, KxsObjectMap<C>& objects,
                 std::vector<std::basic_string<C>>& names) {
    std::basic_string<C> name(1, first);
    if (first == C(0) || ReadUntil(in, C('{'), C(0), name) != C('{')) return false;
    basic_object<C> object;
    if (!ParseObjectBody(in, object)) return false;
    while (objects.count(name)) name += C('^');
    objects.emplace(name, std::move(object));
    if (name[0] != C('$') && name[0] != C('@')) names.push_back(name);
    return true;
}

// The sectioned form after the document's first '#': the objects of the first
// section whose header begins with `section`.
template <class C>
bool ParseSections(std::basic_istream<C>& in, const std::basic_string<C>& section,
                   KxsObjectMap<C>& objects, std::vector<std::basic_string<C>>& names) {
    if (section.empty()) return true;
    C c;
    for (;;) {
        if (!ReadNext(in, c) || c != C('#')) return false;
        bool matched = true;
        for (C wanted : section) {
            if (!ReadNext(in, c)) return false;
            if (c != wanted) {
                matched = false;
                break;
            }
        }
        if (matched) {
            // The header's remaining characters begin the first object's name.
            c = SkipSpaces(in);
            while (in && c != C('#')) {
                ParseObject(in, c, objects, names);
                ReadNext(in, c);
            }
            if (!in) return false;
            C second, third;
            return ReadNext(in, second) && second == C('#') && ReadNext(in, third) && third == C('#');
        }
        // Another section: skip to its closing line, then past the next header's first '#'.
        while (c != C('#'))
            if (!ReadNext(in, c)) return false;
        for (int i = 0; i < 3; ++i)
            if (!ReadNext(in, c) || c != C('#')) return false;
    }
}

// Where ParseDocument over `text` (a copy of the whole stream) comes to read the
// section `section`: the offset of the '#' that opens the first header beginning
// with it, found by skipping as ParseSections does, with the stream's white space
// (`ctype`). 0 when the text is no run of sections (ParseDocument reads it from the
// start), npos when ParseSections fails before any header matches (nothing is
// stored). Reading on from that '#' gives what reading from the start gives, without
// a formatted read for each character of the sections before it.
template <class C>
std::size_t SectionReadingStart(const std::basic_string<C>& text, const std::basic_string<C>& section,
                                const std::ctype<C>& ctype) {
    std::size_t at = 0;
    auto next = [&](C& c) {
        while (at < text.size() && ctype.is(std::ctype_base::space, text[at])) ++at;
        if (at == text.size()) return false;
        c = text[at++];
        return true;
    };
    C c;
    if (section.empty() || !next(c) || c != C('#')) return 0;
    std::size_t header = at - 1;
    for (;;) {
        if (!next(c) || c != C('#')) return std::basic_string<C>::npos;
        bool matched = true;
        for (C wanted : section) {
            if (!next(c)) return std::basic_string<C>::npos;
            if (c != wanted) {
                matched = false;
                break;
            }
        }
        if (matched) return header;
        // Blanks are never '#': the skip to the closing line is a plain search.
        if (c != C('#')) {
            at = text.find(C('#'), at);
            if (at == std::basic_string<C>::npos) return at;
            ++at;
        }
        for (int i = 0; i < 3; ++i)
            if (!next(c) || c != C('#')) return std::basic_string<C>::npos;
        header = at - 1;
    }
}

// A whole document: a run of objects, or a run of sections of which `section`
// is read. Objects stored before a failure stay.
template <class C>
bool ParseDocument(std::basic_istream<C>& in, const std::basic_string<C>& section,
                   KxsObjectMap<C>& objects, std::vector<std::basic_string<C>>& names) {
    C c;
    if (!ReadNext(in, c)) return false;
    if (c == C('#')) return ParseSections(in, section, objects, names);
    for (;;) {
        if (!ParseObject(in, c, objects, names)) return false;
        c = SkipSpaces(in);
        if (!in) return true;
    }
}

}  // namespace kxs::parser
