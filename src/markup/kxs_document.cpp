/*
 * Turns a markup stream into a map of objects plus a list of their names, then answers typed
 * lookups from those. The three document classes differ in their stream and character type but
 * share two templates: ParseOnce fills the containers on first use, and LookUp searches them. Get
 * joins the two, so callers need no explicit Parse before a lookup, though they do before
 * iterating. The section has to be chosen before the first parse, because later changes to it have
 * no effect.
 */
#include "markup/kxs_document.h"

#include <cwchar>
#include <filesystem>
#include <locale>

#include "markup/kxs_grammar.h"

namespace {

// Byte n <-> wide character n, whatever the C run time's locale is: the
// run time's own conversion would decode code page 936 once anything has
// called setlocale(LC_ALL, "chs"), as the "wt" writers do.
class ByteWideningCodecvt : public std::codecvt<wchar_t, char, std::mbstate_t> {
protected:
    // The cast through unsigned char prevents sign extension: byte 0xC4 becomes 0x00C4, where a
    // signed char would give 0xFFC4. When the target fills up first, `partial` tells the file
    // buffer to call again from fromNext.
    result do_in(std::mbstate_t&, const char* from, const char* fromEnd, const char*& fromNext,
                 wchar_t* to, wchar_t* toEnd, wchar_t*& toNext) const override {
        while (from != fromEnd && to != toEnd) *to++ = static_cast<unsigned char>(*from++);
        fromNext = from;
        toNext = to;
        return from == fromEnd ? ok : partial;
    }
    // A character above 0xFF has no byte form and stops the conversion with an error. fromNext
    // then points at that character, and everything before it has been written.
    result do_out(std::mbstate_t&, const wchar_t* from, const wchar_t* fromEnd, const wchar_t*& fromNext,
                  char* to, char* toEnd, char*& toNext) const override {
        result r = ok;
        while (from != fromEnd && to != toEnd) {
            if (static_cast<unsigned long>(*from) > 0xFF) {
                r = error;
                break;
            }
            *to++ = static_cast<char>(*from++);
        }
        fromNext = from;
        toNext = to;
        return r == ok && from != fromEnd ? partial : r;
    }
    // The encoding has no shift state, so there is never a closing sequence to write.
    result do_unshift(std::mbstate_t&, char* to, char*, char*& toNext) const override {
        toNext = to;
        return noconv;
    }
    // A constant width of one byte per character lets the file buffer compute seek offsets by
    // multiplication.
    int do_encoding() const noexcept override { return 1; }
    // Returning true would allow the file buffer to skip do_in and do_out altogether.
    bool do_always_noconv() const noexcept override { return false; }
    // Bytes and characters correspond one to one, so the answer is the smaller count: 10 bytes
    // with a limit of 4 characters give 4.
    int do_length(std::mbstate_t&, const char* from, const char* fromEnd, std::size_t max) const override {
        std::size_t n = static_cast<std::size_t>(fromEnd - from);
        return static_cast<int>(n < max ? n : max);
    }
    int do_max_length() const noexcept override { return 1; }
};

// An engaged `objects` is the mark that parsing has begun. It is set before any reading, so a
// failed parse is not retried on the used-up stream; later calls repeat the stored result.
template <class C>
bool ParseOnce(std::basic_istream<C>& in, const std::basic_string<C>& section,
               std::optional<KxsObjectMap<C>>& objects, std::vector<std::basic_string<C>>& names,
               bool& result) {
    if (objects) return result;
    objects.emplace();
    names.clear();
    if (section.empty()) {
        result = kxs::parser::ParseDocument(in, section, *objects, names);
        return result;
    }
    // A selected section is read from a copy of the whole text: finding it is a plain scan,
    // where a formatted read of every character before it would cost each slot of a
    // sectioned file as much as the whole file.
    std::basic_ostringstream<C> whole;
    // A stream that never opened leaves the text empty.
    whole << in.rdbuf();
    std::basic_string<C> text = std::move(whole).str();
    // getloc returns a temporary, but the reference stays valid because the stream holds the same
    // locale and keeps the facet alive.
    const auto& blanks = std::use_facet<std::ctype<C>>(in.getloc());
    const std::size_t start = kxs::parser::SectionReadingStart(text, section, blanks);
    // `objects` stays engaged but empty here, so every later lookup on this document fails without
    // another scan.
    if (start == std::basic_string<C>::npos) {
        result = false;
        return result;
    }
    text.erase(0, start);
    std::basic_istringstream<C> rest(std::move(text));
    // Gives the copy the source's locale, so that blanks are classified as they were in the scan
    // above.
    rest.imbue(in.getloc());
    result = kxs::parser::ParseDocument(rest, section, *objects, names);
    return result;
}

// Engaging the map here also counts as having parsed: a later Parse reads nothing and returns the
// stored result, which is false if Parse has not run before.
template <class C>
KxsObjectMap<C>& EngagedObjects(std::optional<KxsObjectMap<C>>& objects) {
    if (!objects) objects.emplace();
    return *objects;
}

// Without an object name the first listed object is searched, and an empty list fails. Each
// failing path returns before `out` is written, so callers can preload it with a default.
template <class C, class T>
bool LookUp(const std::optional<KxsObjectMap<C>>& objects, const std::vector<std::basic_string<C>>& names,
            const std::basic_string<C>& key, T& out, const std::optional<std::basic_string<C>>& objectName) {
    if (!objects) return false;
    std::basic_string<C> wanted;
    if (objectName) {
        wanted = *objectName;
    } else {
        if (names.empty()) return false;
        wanted = names.front();
    }
    auto object = objects->find(wanted);
    if (object == objects->end()) return false;
    auto member = object->second.members.find(key);
    if (member == object->second.members.end()) return false;
    // The pointer form of any_cast yields null on a type mismatch where the reference form would
    // throw. Nothing is converted: a value stored as int is not found when asked for as double.
    const T* value = std::any_cast<T>(&member->second);
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace

// The readers only read, so a read-only file is read like any other.
KxsFileDocument::KxsFileDocument(const char* path) {
    // The classic locale keeps number and blank handling independent of the program's global
    // locale. A null path leaves the stream closed.
    stream_.imbue(std::locale::classic());
    if (path) stream_.open(path, std::ios_base::in);
}

bool KxsFileDocument::Parse() { return ParseOnce(stream_, section, objects, names, parseResult_); }

// Reads on from the stream's current position and adds to what is already held, without the
// once-only guard of Parse.
bool KxsFileDocument::ParseObject(char first) {
    return kxs::parser::ParseObject(stream_, first, EngagedObjects(objects), names);
}

bool KxsFileDocument::ParseSections() {
    return kxs::parser::ParseSections(stream_, section, EngagedObjects(objects), names);
}

template <class T>
    requires(std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
             std::is_same_v<T, double> || std::is_same_v<T, bool>)
bool KxsFileDocument::Get(const std::string& key, T& out, std::optional<std::string> objectName) {
    // The result is deliberately not tested: objects stored before a parse failed can still be
    // looked up.
    Parse();
    return LookUp(objects, names, key, out, objectName);
}

// The template's body is visible only in this file, so each permitted type needs its instantiation
// here. A new type must be added both to the constraint and to this list.
template bool KxsFileDocument::Get<std::string>(const std::string&, std::string&, std::optional<std::string>);
template bool KxsFileDocument::Get<int>(const std::string&, int&, std::optional<std::string>);
template bool KxsFileDocument::Get<double>(const std::string&, double&, std::optional<std::string>);
template bool KxsFileDocument::Get<bool>(const std::string&, bool&, std::optional<std::string>);

// The iterator points into this document, which must outlive it. Before parsing, the map pointer
// is null and the name list empty, so begin and end are both at position 0.
KxsObjectIterator<char> KxsFileDocument::begin() const {
    return {objects ? &*objects : nullptr, &names, 0};
}

KxsObjectIterator<char> KxsFileDocument::end() const {
    return {objects ? &*objects : nullptr, &names, names.size()};
}

// The locale takes ownership of the facet created with new and deletes it with its last copy.
KxsWideFileDocument::KxsWideFileDocument(const wchar_t* path) {
    // The facet must be in place before the first byte is read.
    stream_.imbue(std::locale(std::locale::classic(), new ByteWideningCodecvt));
    // Through a path, so that the wide name opens the same file on every platform.
    if (path) stream_.open(std::filesystem::path(path), std::ios_base::in);
}

bool KxsWideFileDocument::Parse() { return ParseOnce(stream_, section, objects, names, parseResult_); }

bool KxsWideFileDocument::ParseObject(wchar_t first) {
    return kxs::parser::ParseObject(stream_, first, EngagedObjects(objects), names);
}

bool KxsWideFileDocument::ParseSections() {
    return kxs::parser::ParseSections(stream_, section, EngagedObjects(objects), names);
}

// Only text and integers can be asked for here; the narrow reader also offers double and bool.
template <class T>
    requires(std::is_same_v<T, std::wstring> || std::is_same_v<T, int>)
bool KxsWideFileDocument::Get(const std::wstring& key, T& out, std::optional<std::wstring> objectName) {
    Parse();
    return LookUp(objects, names, key, out, objectName);
}

template bool KxsWideFileDocument::Get<std::wstring>(const std::wstring&, std::wstring&,
                                                     std::optional<std::wstring>);
template bool KxsWideFileDocument::Get<int>(const std::wstring&, int&, std::optional<std::wstring>);

KxsObjectIterator<wchar_t> KxsWideFileDocument::begin() const {
    return {objects ? &*objects : nullptr, &names, 0};
}

// The end position is the name count at the time of the call, so parsing must be finished before a
// loop takes it.
KxsObjectIterator<wchar_t> KxsWideFileDocument::end() const {
    return {objects ? &*objects : nullptr, &names, names.size()};
}

// The text is copied into the stream, so the caller's buffer may go away afterwards. No converting
// facet is needed because the characters are already wide. Null gives an empty document.
KxsStringDocument::KxsStringDocument(const wchar_t* text) {
    stream_.imbue(std::locale::classic());
    if (text) stream_.str(text);
}

bool KxsStringDocument::Parse() { return ParseOnce(stream_, section, objects, names, parseResult_); }

bool KxsStringDocument::ParseObject(wchar_t first) {
    return kxs::parser::ParseObject(stream_, first, EngagedObjects(objects), names);
}

bool KxsStringDocument::ParseSections() {
    return kxs::parser::ParseSections(stream_, section, EngagedObjects(objects), names);
}

// Values are available as text only, so one the parser stored as a number makes this return false.
template <class T>
    requires std::is_same_v<T, std::wstring>
bool KxsStringDocument::Get(const std::wstring& key, T& out, std::optional<std::wstring> objectName) {
    Parse();
    return LookUp(objects, names, key, out, objectName);
}

template bool KxsStringDocument::Get<std::wstring>(const std::wstring&, std::wstring&,
                                                   std::optional<std::wstring>);

// Like the file readers, this does not parse by itself; call Parse or Get first.
KxsObjectIterator<wchar_t> KxsStringDocument::begin() const {
    return {objects ? &*objects : nullptr, &names, 0};
}

KxsObjectIterator<wchar_t> KxsStringDocument::end() const {
    return {objects ? &*objects : nullptr, &names, names.size()};
}
