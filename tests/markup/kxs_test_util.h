/*
 * Turns short narrow literals into parsed mark-up and turns the results back into narrow strings,
 * so that one set of expectations serves both char and wchar_t. ParseText widens the text, runs
 * ParseDocument over a string stream and returns success flag, objects and names together in a
 * Parsed. Its lookups widen the key again, and Describe turns a stored value into a tagged text.
 */
#pragma once

// Helpers shared by the sectioned mark-up tests: parse a text over either
// character type and describe values as short narrow texts.

#include <any>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "markup/kxs_grammar.h"

namespace kxstest {

// Each byte to the character of the same value.
template <class C>
std::basic_string<C> Widen(std::string_view text) {
    std::basic_string<C> out;
    // The step through unsigned char stops sign extension: byte 0xE4 becomes character 0xE4 in a
    // wide text, not 0xFFE4.
    for (char c : text) out += static_cast<C>(static_cast<unsigned char>(c));
    return out;
}

template <class C>
std::string Narrow(const std::basic_string<C>& text) {
    std::string out;
    for (C c : text) {
        // Going through the unsigned type of the same width keeps a negative char from growing
        // into a huge code. Codes from 0x80 up are spelled in hex, so U+4F60 gives "<4F60>".
        auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<C>>(c));
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<%lX>", code);
            out += buf;
        }
    }
    return out;
}

// "int:12", "double:1.5", "bool:true", "str:text", "empty", "object", "none".
template <class C>
std::string Describe(const std::any& value) {
    // The pointer form of any_cast returns null on a mismatch instead of throwing, and it matches
    // exact types only, so the checks cannot shadow one another.
    if (!value.has_value()) return "none";
    if (auto v = std::any_cast<int>(&value)) return "int:" + std::to_string(*v);
    if (auto v = std::any_cast<double>(&value)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "double:%g", *v);
        return buf;
    }
    if (auto v = std::any_cast<bool>(&value)) return *v ? "bool:true" : "bool:false";
    if (auto v = std::any_cast<std::basic_string<C>>(&value)) return "str:" + Narrow(*v);
    if (auto v = std::any_cast<const char*>(&value)) return **v ? "bad-empty" : "empty";
    if (std::any_cast<kxs::parser::basic_object<C>>(&value)) return "object";
    return "foreign";
}

template <class C>
struct Parsed {
    bool ok = false;
    KxsObjectMap<C> objects;
    std::vector<std::basic_string<C>> names;

    // The pointer leads into this Parsed's own map, so it must not outlive it; an unknown name
    // gives null.
    const kxs::parser::basic_object<C>* Find(std::string_view name) const {
        auto it = objects.find(Widen<C>(name));
        return it == objects.end() ? nullptr : &it->second;
    }
    std::string Member(std::string_view object, std::string_view key) const {
        const auto* found = Find(object);
        if (!found) return "no-object";
        auto it = found->members.find(Widen<C>(key));
        return it == found->members.end() ? "none" : Describe<C>(it->second);
    }
    std::vector<std::string> NarrowNames() const {
        std::vector<std::string> out;
        for (const auto& n : names) out.push_back(Narrow(n));
        return out;
    }
};

template <class C>
Parsed<C> ParseText(std::string_view text, std::string_view section = "") {
    std::basic_istringstream<C> in(Widen<C>(text));
    // Number reading from a stream follows its locale, so the classic one keeps results
    // independent of the machine's settings.
    in.imbue(std::locale::classic());
    Parsed<C> parsed;
    parsed.ok = kxs::parser::ParseDocument(in, Widen<C>(section), parsed.objects, parsed.names);
    return parsed;
}

// A wide text with characters beyond a byte.
inline Parsed<wchar_t> ParseWide(const std::wstring& text, std::string_view section = "") {
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    Parsed<wchar_t> parsed;
    parsed.ok = kxs::parser::ParseDocument(in, Widen<wchar_t>(section), parsed.objects, parsed.names);
    return parsed;
}

}  // namespace kxstest
