#pragma once

// Readers of the sectioned ".kxs" mark-up over a narrow file, a wide file and an
// in-memory wide text. Each parses its source once, on the first lookup or an
// explicit Parse, and answers typed lookups by key and object name.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "markup/kxs_object.h"

// The file's bytes as characters; the program writes its files in code page 936
// and callers convert the texts they take out.
class KxsFileDocument {
public:
    explicit KxsFileDocument(const char* path);

    // Reads the stream with the selected section; a second call only repeats the
    // first call's result.
    bool Parse();
    bool ParseObject(char first);
    bool ParseSections();

    // The value of `key` in the object named `objectName`, or in the first listed
    // object without a name. True only when the value is exactly of class T;
    // `out` is untouched on false.
    template <class T>
        requires(std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
                 std::is_same_v<T, double> || std::is_same_v<T, bool>)
    bool Get(const std::string& key, T& out, std::optional<std::string> objectName = std::nullopt);

    KxsObjectIterator<char> begin() const;
    KxsObjectIterator<char> end() const;

    std::string section;  // the section to read ("1", "Main"); empty for a file of bare objects
    std::optional<KxsObjectMap<char>> objects;  // engaged once parsing began
    std::vector<std::string> names;             // listed object names in file order

private:
    std::fstream stream_;
    bool parseResult_ = false;
};

// Each byte of the file becomes the wide character of the same value: text
// beyond ASCII is not decoded as code page 936.
class KxsWideFileDocument {
public:
    explicit KxsWideFileDocument(const wchar_t* path);

    bool Parse();
    bool ParseObject(wchar_t first);
    bool ParseSections();

    template <class T>
        requires(std::is_same_v<T, std::wstring> || std::is_same_v<T, int>)
    bool Get(const std::wstring& key, T& out, std::optional<std::wstring> objectName = std::nullopt);

    KxsObjectIterator<wchar_t> begin() const;
    KxsObjectIterator<wchar_t> end() const;

    std::wstring section;
    std::optional<KxsObjectMap<wchar_t>> objects;
    std::vector<std::wstring> names;

private:
    std::wfstream stream_;
    bool parseResult_ = false;
};

// A copy of a wide text, read as it is.
class KxsStringDocument {
public:
    explicit KxsStringDocument(const wchar_t* text);

    bool Parse();
    bool ParseObject(wchar_t first);
    bool ParseSections();

    template <class T>
        requires std::is_same_v<T, std::wstring>
    bool Get(const std::wstring& key, T& out, std::optional<std::wstring> objectName = std::nullopt);

    KxsObjectIterator<wchar_t> begin() const;
    KxsObjectIterator<wchar_t> end() const;

    std::wstring section;
    std::optional<KxsObjectMap<wchar_t>> objects;
    std::vector<std::wstring> names;

private:
    std::wstringstream stream_;
    bool parseResult_ = false;
};
