#pragma once

// A parsed object of the sectioned ".kxs" mark-up and the iterators over its
// members and over a document's objects. Plain values, no window needed.

#include <any>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pv {

// The program-wide mark for a missing or empty string, compared as a whole text.
// The parser gives it no meaning of its own.
inline constexpr char kKxsSentinel[] = "zny!CEYO";
inline constexpr wchar_t kKxsSentinelW[] = L"zny!CEYO";

// What a value with nothing but blanks between its parentheses holds, in the
// narrow and the wide object alike. No typed getter accepts it.
inline constexpr const char* kKxsEmptyValue = "";

}  // namespace pv

template <class C> struct KxsMemberIterator;

namespace kxs::parser {

template <class C>
class basic_object {
public:
    using string_type = std::basic_string<C>;

    string_type name;  // empty in stored objects; the document keys them by name
    std::unordered_map<string_type, std::any> members;
    std::vector<string_type> keys;  // in the order set; a key set twice is listed twice

    void Set(const string_type& key, const std::any& value) {
        members[key] = value;
        keys.push_back(key);
    }

    // The string value of `key`; false with `out` untouched when the key is absent
    // or holds another class of value.
    template <class T>
    bool Get(const string_type& key, T& out) const {
        static_assert(std::is_same_v<T, string_type>, "an object hands out string values only");
        auto it = members.find(key);
        if (it == members.end()) return false;
        const T* value = std::any_cast<T>(&it->second);
        if (!value) return false;
        out = *value;
        return true;
    }

    KxsMemberIterator<C> begin() const;
    KxsMemberIterator<C> end() const;
};

}  // namespace kxs::parser

template <class C>
using KxsObjectMap = std::unordered_map<std::basic_string<C>, kxs::parser::basic_object<C>>;

// (key, copy of the value) as the member iterator yields it.
template <class C>
using KxsMemberEntry = std::pair<std::basic_string<C>, std::any>;

// (name without '^', copy of the object) as the object iterator yields it.
template <class C>
using KxsObjectEntry = std::pair<std::basic_string<C>, kxs::parser::basic_object<C>>;

// Walks an object's keys in the order they were set.
template <class C>
struct KxsMemberIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = KxsMemberEntry<C>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    const std::unordered_map<std::basic_string<C>, std::any>* members = nullptr;
    const std::vector<std::basic_string<C>>* keys = nullptr;
    std::size_t index = 0;

    value_type operator*() const {
        const std::basic_string<C>& key = (*keys)[index];
        auto it = members->find(key);
        return {key, it != members->end() ? it->second : std::any()};
    }
    KxsMemberIterator& operator++() {
        ++index;
        return *this;
    }
    KxsMemberIterator operator++(int) {
        KxsMemberIterator before = *this;
        ++index;
        return before;
    }
    bool operator==(const KxsMemberIterator& other) const {
        return keys == other.keys && index == other.index;
    }
};

template <class C>
KxsMemberIterator<C> kxs::parser::basic_object<C>::begin() const {
    return {&members, &keys, 0};
}

template <class C>
KxsMemberIterator<C> kxs::parser::basic_object<C>::end() const {
    return {&members, &keys, keys.size()};
}

// The entry for a stored object: duplicates are stored as A, A^, A^^, so every
// '^' is taken out of the name, and the copy carries that cleaned name.
template <class C>
KxsObjectEntry<C> MakeObjectEntry(const std::basic_string<C>& storedName,
                                  const kxs::parser::basic_object<C>& stored) {
    std::basic_string<C> name;
    name.reserve(storedName.size());
    for (C c : storedName)
        if (c != C('^')) name += c;
    kxs::parser::basic_object<C> copy;
    copy.name = name;
    copy.members = stored.members;
    copy.keys = stored.keys;
    return {std::move(name), std::move(copy)};
}

// Walks a document's listed object names in file order.
template <class C>
struct KxsObjectIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = KxsObjectEntry<C>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    const KxsObjectMap<C>* objects = nullptr;
    const std::vector<std::basic_string<C>>* names = nullptr;
    std::size_t index = 0;

    value_type operator*() const {
        const std::basic_string<C>& stored = (*names)[index];
        if (objects) {
            auto it = objects->find(stored);
            if (it != objects->end()) return MakeObjectEntry<C>(stored, it->second);
        }
        return MakeObjectEntry<C>(stored, kxs::parser::basic_object<C>());
    }
    KxsObjectIterator& operator++() {
        ++index;
        return *this;
    }
    KxsObjectIterator operator++(int) {
        KxsObjectIterator before = *this;
        ++index;
        return before;
    }
    bool operator==(const KxsObjectIterator& other) const {
        return names == other.names && index == other.index;
    }
};

// The value of a member entry when it is exactly of class T (int, a string of
// the entry's character type, a nested object); false with `out` untouched otherwise.
template <class C, class T>
bool TryGetEntry(const KxsMemberEntry<C>& entry, T& out) {
    const T* value = std::any_cast<T>(&entry.second);
    if (!value) return false;
    out = *value;
    return true;
}
