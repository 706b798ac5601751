/*
 * Exercises the key list, member map and iterators of basic_object, partly on objects built by
 * hand and partly on texts parsed through the shared helpers. Values travel as std::any, so what
 * decides whether a read succeeds is the exact stored type. Keys and values are held apart: the
 * key list records each Set or parsed member in order, while the map keeps one current value per
 * key. The iterators walk a name list and look the values up from it.
 */
#include "markup/kxs_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/kxs_test_util.h"

using kxs::parser::basic_object;

TEST(KxsObject, SetListsEveryKeyAndGetTakesOnlyStrings) {
    basic_object<char> object;
    object.Set("s", std::string("text"));
    object.Set("n", 5);
    object.Set("e", pv::kKxsEmptyValue);
    object.Set("s", std::string("again"));
    // A second Set of "s" appends the key again and replaces the value, so the list has four
    // entries although only three keys hold values.
    EXPECT_EQ(object.keys, (std::vector<std::string>{"s", "n", "e", "s"}));

    std::string out = "kept";
    EXPECT_TRUE(object.Get("s", out));
    EXPECT_EQ(out, "again");
    out = "kept";
    EXPECT_FALSE(object.Get("n", out));
    EXPECT_FALSE(object.Get("e", out));
    EXPECT_FALSE(object.Get("missing", out));
    // Get writes its output only on success. The three failures above, a wrong type, the empty
    // marker and an absent key, all leave "kept" in place, so callers can preload a default.
    EXPECT_EQ(out, "kept");

    basic_object<char> copy = object;
    basic_object<char> moved = std::move(copy);
    EXPECT_EQ(moved.keys, object.keys);
    EXPECT_TRUE(moved.Get("s", out));
}

TEST(KxsObject, MemberIteratorYieldsTheCurrentValueForEveryListedKey) {
    auto parsed = kxstest::ParseText<wchar_t>("A{x(1),y(\"s\"),x(3),n{z(2)}}");
    ASSERT_TRUE(parsed.ok);
    std::vector<std::string> seen;
    // Find returns null for an unknown name and the loop dereferences it unchecked, so the text
    // must keep its A object.
    for (const auto& [key, value] : *parsed.Find("A"))
        seen.push_back(kxstest::Narrow(key) + "=" + kxstest::Describe<wchar_t>(value));
    EXPECT_EQ(seen, (std::vector<std::string>{"x=int:3", "y=str:s", "x=int:3", "n=object"}));
}

TEST(KxsObject, ObjectIteratorWalksListedNamesWithCaretsRemoved) {
    auto parsed = kxstest::ParseText<char>("A{x(1)} $hidden{x(0)} A{x(2)} B^c{x(3)}");
    ASSERT_TRUE(parsed.ok);
    // An iterator is the two containers plus an index into names; the end is the index
    // names.size().
    KxsObjectIterator<char> it{&parsed.objects, &parsed.names, 0};
    KxsObjectIterator<char> end{&parsed.objects, &parsed.names, parsed.names.size()};
    std::vector<std::string> seen;
    for (; it != end; ++it) {
        auto [name, object] = *it;
        EXPECT_EQ(object.name, name);
        int x = 0;
        bool isInt = TryGetEntry<char, int>(KxsMemberEntry<char>("x", object.members.at("x")), x);
        EXPECT_TRUE(isInt);
        seen.push_back(name + "=" + std::to_string(x));
    }
    // $hidden is absent from the names, and the two A entries yield their own objects, x=1 and
    // then x=2, not the first one twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"A=1", "A=2", "Bc=3"}));
}

TEST(KxsObject, TryGetEntryTakesOnlyItsOwnClass) {
    auto narrow = kxstest::ParseText<char>("A{i(7),s(\"7\"),o{k(1)},e()}");
    auto wide = kxstest::ParseText<wchar_t>("A{i(7),s(\"7\"),o{k(1)}}");
    ASSERT_TRUE(narrow.ok && wide.ok);
    std::vector<std::string> accepted;
    for (const auto& entry : *narrow.Find("A")) {
        int i = -1;
        std::string s = "untouched";
        basic_object<char> o;
        if (TryGetEntry<char, int>(entry, i)) accepted.push_back(entry.first + ":int" + std::to_string(i));
        if (TryGetEntry<char, std::string>(entry, s)) accepted.push_back(entry.first + ":str" + s);
        if (TryGetEntry<char, basic_object<char>>(entry, o)) accepted.push_back(entry.first + ":obj" + o.keys.at(0));
        if (entry.first != "i") {
            EXPECT_EQ(i, -1);
        }
        if (entry.first != "s") {
            EXPECT_EQ(s, "untouched");
        }
        if (entry.first != "o") {
            EXPECT_TRUE(o.keys.empty());
        }
    }
    // The member e() holds the empty marker, which is none of the three classes, so it adds
    // nothing here.
    EXPECT_EQ(accepted, (std::vector<std::string>{"i:int7", "s:str7", "o:objk"}));

    accepted.clear();
    for (const auto& entry : *wide.Find("A")) {
        int i = -1;
        std::wstring s = L"untouched";
        if (TryGetEntry<wchar_t, int>(entry, i)) accepted.push_back(kxstest::Narrow(entry.first) + ":int");
        if (TryGetEntry<wchar_t, std::wstring>(entry, s)) accepted.push_back(kxstest::Narrow(entry.first) + ":str");
        if (entry.first != L"s") {
            EXPECT_EQ(s, L"untouched");
        }
    }
    EXPECT_EQ(accepted, (std::vector<std::string>{"i:int", "s:str"}));
}
