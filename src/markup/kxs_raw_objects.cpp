/*
 * Splits a text into objects and members in one forward pass with a single index, never stepping
 * back. Each object is built aside and added only once its closing brace is met, so a text that
 * breaks off midway yields the objects before the break and leaves the completeness flag false.
 * Numbers stay text until a caller converts a member.
 */
#include "markup/kxs_raw_objects.h"

#include <charconv>

namespace pv {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(std::string text) {
    while (!text.empty() && Blank(text.front())) text.erase(text.begin());
    while (!text.empty() && Blank(text.back())) text.pop_back();
    return text;
}

}  // namespace

KxsRawScan ScanKxsRawObjects(const std::string& bytes) {
    KxsRawScan scan;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::size_t brace = bytes.find('{', i);
        if (brace == std::string::npos) {
            // Blanks after the last object still count as a complete text; a stray name with no
            // brace does not.
            scan.complete = Trimmed(bytes.substr(i)).empty();
            return scan;
        }
        KxsRawObject object{Trimmed(bytes.substr(i, brace - i)), {}};
        i = brace + 1;
        bool closed = false;
        while (i < n) {
            while (i < n && (Blank(bytes[i]) || bytes[i] == ',')) ++i;
            if (i < n && bytes[i] == '}') {
                ++i;
                closed = true;
                break;
            }
            const std::size_t open = bytes.find('(', i);
            if (open == std::string::npos) return scan;
            std::string key = Trimmed(bytes.substr(i, open - i));
            i = open + 1;
            while (i < n && Blank(bytes[i])) ++i;
            std::string value;
            bool quoted = false;
            if (i < n && bytes[i] == '"') {
                quoted = true;
                ++i;
                for (; i < n; ++i) {
                    if (bytes[i] != '"') {
                        value += bytes[i];
                        continue;
                    }
                    // In C:\dir\" followed by ) the backslash stays and the value ends; in a\"b
                    // the backslash is overwritten by the quote and reading goes on.
                    if (value.empty() || value.back() != '\\') break;
                    // \" right before ')' is a final backslash and the closing quote.
                    std::size_t next = i + 1;
                    while (next < n && Blank(bytes[next])) ++next;
                    if (next < n && bytes[next] == ')') break;
                    value.back() = '"';
                }
                if (i >= n) return scan;
                ++i;
            }
            // Searched only after the closing quote, so a quoted value may itself contain a
            // closing parenthesis; an unquoted one ends at the first.
            const std::size_t close = bytes.find(')', i);
            if (close == std::string::npos) return scan;
            if (!quoted) value = Trimmed(bytes.substr(i, close - i));
            i = close + 1;
            object.members.push_back({std::move(key), std::move(value), quoted});
        }
        if (!closed) return scan;
        scan.objects.push_back(std::move(object));
    }
    scan.complete = true;
    return scan;
}

bool ParseKxsRawInt(const KxsRawMember& member, int& out) {
    const std::string& value = member.value;
    if (member.quoted || value.empty()) return false;
    int parsed = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, parsed);
    // from_chars stops at the first character it cannot use, so "12a" parses 12 but is refused
    // here, as is a number too large for int; out is then untouched.
    if (error != std::errc() || at != end) return false;
    out = parsed;
    return true;
}

}  // namespace pv
