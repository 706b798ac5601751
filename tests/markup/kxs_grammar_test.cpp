/*
 * Pins down the grammar that turns a character stream into named objects with typed members, from
 * value classes through names, sections and nesting to damaged input. The tests feed text to
 * ParseText or ParseWide and inspect the result: ok tells whether the text was read to a proper
 * end, names lists the ordinary objects in order, and objects holds the stored ones. A failed
 * parse still keeps what was completed before the fault, and many cases rely on that. Typed tests
 * run the same checks over char and wchar_t.
 */
#include "markup/kxs_grammar.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/kxs_test_util.h"

using kxstest::ParseText;
using kxstest::ParseWide;

namespace {

struct ValueCase {
    const char* member;    // written inside A{...}
    // Can differ from the name written in member. The first non-blank character after a value is
    // consumed as the separator, comma or not, so "x(1) yz(2)" stores 2 under "z" and "x(1)y(2)"
    // stores it under an empty key.
    const char* key;
    const char* expected;  // as kxstest::Describe gives it
};

// Every case must read the same over narrow and wide characters.
const ValueCase kValueCases[] = {
    {"x(12)", "x", "int:12"},
    {"x( 12)", "x", "int:12"},
    {"x(\t\n12)", "x", "int:12"},
    {"x(12 )", "x", "str:12 "},
    {"x(-12)", "x", "int:-12"},
    {"x(1-2)", "x", "int:1"},
    {"x(5-)", "x", "int:5"},
    {"x(007)", "x", "int:7"},
    {"x(2147483647)", "x", "int:2147483647"},
    {"x(-2147483648)", "x", "int:-2147483648"},
    {"x(2147483648)", "x", "str:2147483648"},
    {"x(12345678901)", "x", "str:12345678901"},
    {"x(-)", "x", "str:-"},
    {"x(--1)", "x", "str:--1"},
    {"x(+5)", "x", "str:+5"},
    {"x(12abc)", "x", "str:12abc"},
    {"x(1e5)", "x", "str:1e5"},
    {"x(1.5)", "x", "double:1.5"},
    {"x(-0.25)", "x", "double:-0.25"},
    {"x(1.000000)", "x", "double:1"},
    {"x(1.2.3)", "x", "double:1.2"},
    {"x(.5)", "x", "double:0.5"},
    {"x(1.)", "x", "double:1"},
    {"x(.)", "x", "str:."},
    {"x(-.)", "x", "str:-."},
    {"x(.-5)", "x", "str:.-5"},
    {"x()", "x", "empty"},
    {"x(   )", "x", "empty"},
    {"x(\r\n\t )", "x", "empty"},
    {R"kxs(x(""))kxs", "x", "str:"},
    {R"kxs(x("a) b"))kxs", "x", "str:a) b"},
    {R"kxs(x("  lead"))kxs", "x", "str:  lead"},
    {R"kxs(x(" "))kxs", "x", "str: "},
    {R"kxs(x("C:\dir\"))kxs", "x", R"kxs(str:C:\dir\)kxs"},
    {R"kxs(x("C:\dir\"   ))kxs", "x", R"kxs(str:C:\dir\)kxs"},
    {R"kxs(x("say \"hi there\" now"))kxs", "x", R"kxs(str:say "hi there" now)kxs"},
    {R"kxs(x("end\""))kxs", "x", R"kxs(str:end")kxs"},
    {R"kxs(x("a\"  b"))kxs", "x", R"kxs(str:a"  b)kxs"},
    {R"kxs(x(a\"b))kxs", "x", R"kxs(str:a"b)kxs"},
    {R"kxs(x(ab"cd"ef))kxs", "x", "str:abcdef"},
    {R"kxs(x("12"))kxs", "x", "str:12"},
    {R"kxs(x("zny!CEYO"))kxs", "x", "str:zny!CEYO"},
    {"x(line one\nline two)", "x", "str:line one\nline two"},
    {"x(a\tb)", "x", "str:a\tb"},
    {"x(true)", "x", "bool:true"},
    {"x(trueish)", "x", "bool:true"},
    {R"kxs(x("true"))kxs", "x", "bool:true"},
    {"x(false)", "x", "bool:false"},
    {"x(True)", "x", "str:True"},
    {"x(tru)", "x", "str:tru"},
    {"n{x(1)}", "n", "object"},
    {"a b(1)", "ab", "int:1"},
    {"x(1)y(2)", "", "int:2"},
    {"x(1) yz(2)", "z", "int:2"},
    {"x(1),x(2)", "x", "int:2"},
    {"n{x(1)},y(2)", "y", "int:2"},
    {"x(1)\n,\ny(2)", "y", "int:2"},
};

// Runs the table for one character type. The class follows from the characters: 2147483647 is an
// int, 2147483648 no longer fits and stays text, and a decimal point leads to a double. A value
// that begins with true or false is a bool, even in quotes, whereas a quoted "12" stays text.
template <class C>
void CheckValueCases() {
    for (const ValueCase& c : kValueCases) {
        std::string text = std::string("A{") + c.member + "}";
        auto parsed = ParseText<C>(text);
        EXPECT_TRUE(parsed.ok) << text;
        // A value made of digits, minus signs and points is converted as far as it goes, so 1-2
        // gives int 1 and 1.2.3 gives double 1.2. Any other character, even the trailing blank in
        // "12 ", makes it text.
        EXPECT_EQ(parsed.Member("A", c.key), c.expected) << text;
    }
    // Numbers beyond a double's range either way stay texts.
    for (std::string number : {"1" + std::string(400, '0') + ".5", "0." + std::string(400, '0') + "1"}) {
        // A double ends near 1.8e308 and its smallest positive value is near 4.9e-324, so 400
        // zeros pass either limit.
        auto parsed = ParseText<C>("A{x(" + number + ")}");
        EXPECT_EQ(parsed.Member("A", "x"), "str:" + number);
    }
}

}  // namespace

TEST(KxsGrammar, ValueClassesNarrow) { CheckValueCases<char>(); }
TEST(KxsGrammar, ValueClassesWide) { CheckValueCases<wchar_t>(); }

// An empty fixture: it exists so that each typed test below is built once per entry of CharTypes,
// with the character type as TypeParam.
template <class C>
class KxsGrammarBoth : public ::testing::Test {};
using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(KxsGrammarBoth, CharTypes);

TYPED_TEST(KxsGrammarBoth, KeysListEveryInsertionInOrder) {
    auto parsed = ParseText<TypeParam>("A{x(1),y(\"s\"),x(3)}");
    ASSERT_TRUE(parsed.ok);
    const auto* a = parsed.Find("A");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> keys;
    // keys records insertions, not distinct names, while members holds one value per key. Walking
    // keys therefore meets x twice and finds the later value, 3, both times.
    for (const auto& k : a->keys) keys.push_back(kxstest::Narrow(k));
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_EQ(parsed.Member("A", "x"), "int:3");
}

TYPED_TEST(KxsGrammarBoth, NestedObjectsKeepTheirMembers) {
    auto parsed = ParseText<TypeParam>("A{n{x(1),m{z(\"deep\")}},y(2)}");
    ASSERT_TRUE(parsed.ok);
    // Casting to a const reference avoids a copy and throws if the member is not an object. The
    // reference points into parsed, which has to outlive it.
    const auto& n = std::any_cast<const kxs::parser::basic_object<TypeParam>&>(
        parsed.Find("A")->members.at(kxstest::Widen<TypeParam>("n")));
    // A nested object carries no name of its own; it is known only by its key in the parent.
    EXPECT_TRUE(n.name.empty());
    EXPECT_EQ(kxstest::Describe<TypeParam>(n.members.at(kxstest::Widen<TypeParam>("x"))), "int:1");
    const auto& m = std::any_cast<const kxs::parser::basic_object<TypeParam>&>(
        n.members.at(kxstest::Widen<TypeParam>("m")));
    EXPECT_EQ(kxstest::Describe<TypeParam>(m.members.at(kxstest::Widen<TypeParam>("z"))), "str:deep");
    EXPECT_EQ(parsed.Member("A", "y"), "int:2");
}

TYPED_TEST(KxsGrammarBoth, ObjectNames) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> listed;
        // The keys under which Find reaches an object. Names starting with $ or @ appear here but
        // not in listed.
        std::vector<std::string> stored;
    };
    // Blanks inside a name are dropped, a repeated name gains one ^ per earlier use, and brackets
    // or closing braces before the { belong to the name. "A{}" fails because the body must start
    // with a key, and the brace is read as part of it.
    const Case cases[] = {
        {"A{x(1)} A{x(2)}\nA{x(3)}", true, {"A", "A^", "A^^"}, {"A", "A^", "A^^"}},
        {"Na me\t{x(1)}", true, {"Name"}, {"Name"}},
        {"A(b)}{x(1)}", true, {"A(b)}"}, {"A(b)}"}},
        {"$a{x(1)}", true, {}, {"$a"}},
        {"@header.Window{x(1)} B{y(2)} $c{z(3)}", true, {"B"}, {"@header.Window", "B", "$c"}},
        {"A{x(1)} B{y(2)", false, {"A"}, {"A"}},
        {"A{x(1)} B", false, {"A"}, {"A"}},
        {"A{}", false, {}, {}},
        {"A{} B{x(1)}", false, {}, {}},
        // An empty body takes the closing brace into its first key and swallows B.
        {"A{}B{x(1)}}", true, {"A"}, {"A"}},
        {"", false, {}, {}},
        {" \r\n\t", false, {}, {}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseText<TypeParam>(c.text);
        EXPECT_EQ(parsed.ok, c.ok) << c.text;
        EXPECT_EQ(parsed.NarrowNames(), c.listed) << c.text;
        // Comparing the count first rules out extra objects, which the lookups by name below would
        // not notice.
        EXPECT_EQ(parsed.objects.size(), c.stored.size()) << c.text;
        for (const auto& name : c.stored) EXPECT_NE(parsed.Find(name), nullptr) << c.text << " " << name;
    }
    auto swallowed = ParseText<TypeParam>("A{}B{x(1)}}");
    // After "A{" the key runs up to the next opening brace, giving "}B"; the last brace of the
    // text then closes A.
    EXPECT_EQ(swallowed.Member("A", "}B"), "object");
}

TYPED_TEST(KxsGrammarBoth, NulEndsAnObjectName) {
    std::string text("A{x(1)} B", 9);
    // The NUL is appended separately because a string literal converted to std::string would end
    // at it. ReadUntil also answers '\0' at the end of input, so a NUL in the text looks like the
    // end and B is never completed.
    text += '\0';
    text += "{y(2)}";
    auto parsed = ParseText<TypeParam>(text);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.NarrowNames(), (std::vector<std::string>{"A"}));
}

TYPED_TEST(KxsGrammarBoth, Sections) {
    const std::string two = "##1\nA{x(1)}\n###\n##2\nB{x(2)}\nC{x(3)}\n###\n";
    struct Case {
        std::string text;
        const char* section;
        // False does not imply an empty list: a section without its closing ### fails but still
        // lists the objects completed in it.
        bool ok;
        std::vector<std::string> listed;
    };
    // Blanks may stand within the name and between the # marks. While an earlier section is passed
    // over, quotes do not shield a #, so "a#b" in section 1 hides section 2 and "a%23b" does not.
    const Case cases[] = {
        {two, "1", true, {"A"}},
        {two, "2", true, {"B", "C"}},
        {two, "3", false, {}},
        {two, "", true, {}},
        {"##Main\r\nObject{v(1)}\r\n###\r\n", "Main", true, {"Object"}},
        {"## Ma in \n Object{v(1)}\n# # #\n", "Main", true, {"Object"}},
        // The selected name matches any header it begins; the rest starts the first name.
        {"##10\nObject{x(1)}\n###\n", "1", true, {"0Object"}},
        {"##1\nObject{x(1)}\n###\n##10\nObject{x(2)}\n###\n", "1", true, {"Object"}},
        {"##1\nA{x(\"a#b\")}\n###\n##2\nB{x(2)}\n###\n", "2", false, {}},
        {"##1\nA{x(\"a%23b\")}\n###\n##2\nB{x(2)}\n###\n", "2", true, {"B"}},
        // Nothing after the selected section is read.
        {"##1\nA{x(1)}\n###\ngarbage{", "1", true, {"A"}},
        {"##1\nA{x(1)}\n#", "1", false, {"A"}},
        {"##1\nA{x(1)}\n#x#", "1", false, {"A"}},
        {"##1\nA{x(1)}\n", "1", false, {"A"}},
        {"##1\nA{x(1)}\n###\n##2\nB{x(2)}\n##", "3", false, {}},
        {"#1\nA{x(1)}\n###\n", "1", false, {}},
        {"##1\nA{x(1)", "1", false, {}},
        {"##", "1", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseText<TypeParam>(c.text, c.section);
        EXPECT_EQ(parsed.ok, c.ok) << c.text << " [" << c.section << "]";
        EXPECT_EQ(parsed.NarrowNames(), c.listed) << c.text << " [" << c.section << "]";
    }
    EXPECT_EQ(ParseText<TypeParam>(two, "2").Member("C", "x"), "int:3");
}

TYPED_TEST(KxsGrammarBoth, DeepNestingFailsInsteadOfOverflowing) {
    std::string fine = "A{";
    for (int i = 0; i < 50; ++i) fine += "k{";
    fine += "x(1)";
    // 51 braces close the 50 nested k objects and A itself.
    for (int i = 0; i < 51; ++i) fine += "}";
    EXPECT_TRUE(ParseText<TypeParam>(fine).ok);

    std::string deep = "B{x(1)} A{";
    // Each further brace opens another object with an empty key. Unbounded recursion would exhaust
    // the stack here, so the point is that the call returns, reports failure and keeps B.
    for (int i = 0; i < 200000; ++i) deep += "{";
    auto parsed = ParseText<TypeParam>(deep);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.NarrowNames(), (std::vector<std::string>{"B"}));
}

// Cut anywhere, a document yields exactly the objects completed before the cut.
TYPED_TEST(KxsGrammarBoth, EveryTruncationKeepsTheCompletedObjects) {
    struct Doc {
        std::string text;
        const char* section;
    };
    const Doc docs[] = {
        {"A{x(12),y(-1.5),s(\"a) \\\"b\\\" c\\\"),e( ),t(true)}\n"
         "A{n{p(1),q{r(\"C:\\\\dir\\\")}},z(\"\")}\n@h{w(\"x\")}\r\nB{k e y(v a l)}",
         ""},
        {"##1\nObject{txt(\"a%20b%23\"),x(1)}\n###\n##2\nObject{txt(\"q\\\"\"),x(2)}\nMore{y(3)}\n###\n", "2"},
        {"##Main\r\nObject{version(3),ud(\"zny!CEYO\"),New_Com_Scale(1.250000),New_Com_Fx(false)}\r\n###\r\n",
         "Main"},
    };
    for (const Doc& doc : docs) {
        auto full = ParseText<TypeParam>(doc.text, doc.section);
        ASSERT_TRUE(full.ok) << doc.text;
        ASSERT_FALSE(full.names.empty());
        // The range includes both ends, so the empty text and the uncut document are tried as
        // well.
        for (std::size_t n = 0; n <= doc.text.size(); ++n) {
            std::string cut = doc.text.substr(0, n);
            // ok is not checked for the cut text, since both answers can be right: a cut just
            // after an object's closing brace leaves a whole document, one inside the next name
            // does not.
            auto part = ParseText<TypeParam>(cut, doc.section);
            // Must come before the loop, which uses the same index into full.names.
            ASSERT_LE(part.names.size(), full.names.size()) << cut;
            for (std::size_t i = 0; i < part.names.size(); ++i) {
                ASSERT_EQ(part.names[i], full.names[i]) << cut;
                const auto& got = part.objects.at(part.names[i]);
                const auto& want = full.objects.at(full.names[i]);
                // Equal key lists guarantee that the lookups below ask want only for keys it lists
                // itself.
                ASSERT_EQ(got.keys, want.keys) << cut;
                for (const auto& key : got.keys)
                    ASSERT_EQ(kxstest::Describe<TypeParam>(got.members.at(key)),
                              kxstest::Describe<TypeParam>(want.members.at(key)))
                        << cut;
            }
        }
    }
}

TYPED_TEST(KxsGrammarBoth, RandomGarbageNeverBreaksTheReader) {
    const std::string alphabet = "{}()#\"\\ ,-.0123456789aAx^$@\n\r\t%";
    // The seed is fixed and the generator's sequence is defined by the standard, so a failing text
    // comes up again on the next run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        std::size_t length = random() % 120;
        for (std::size_t i = 0; i < length; ++i) {
            // About one character in eight is an arbitrary byte, NUL included. The others come
            // from the grammar's own characters, which gets the parser further than pure noise
            // would.
            if (random() % 8 == 0) text += static_cast<char>(random() % 256);
            else text += alphabet[random() % alphabet.size()];
        }
        for (const char* section : {"", "1", "A"}) {
            auto parsed = ParseText<TypeParam>(text, section);
            // Holds for failed parses too: a listed name must have a stored object.
            for (const auto& name : parsed.names) ASSERT_TRUE(parsed.objects.count(name)) << text;
            if (!parsed.ok) continue;
            for (const auto& [name, object] : parsed.objects)
                for (const auto& key : object.keys) ASSERT_TRUE(object.members.count(key)) << text;
        }
    }
}

TEST(KxsGrammar, WideStreamsSkipIdeographicSpaceOutsideValuesOnly) {
    // The literals are split because a hex escape takes in every hex digit that follows; A and 5
    // would otherwise become part of \x3000.
    auto parsed = ParseWide(L"\x3000" L"A\x3000{\x3000x\x3000(\x3000" L"5),y(1\x3000)}\x3000");
    ASSERT_TRUE(parsed.ok);
    // An ordinary leading blank is skipped, as in "x( 12)", but U+3000 belongs to the value, and
    // since it is not a digit the 5 ends up as text.
    EXPECT_EQ(parsed.Member("A", "x"), "str:<3000>5");
    EXPECT_EQ(parsed.Member("A", "y"), "str:1<3000>");
}

TEST(KxsGrammar, WideTextBeyondLatin1IsKeptInNamesKeysAndValues) {
    auto parsed = ParseWide(L"\x4fbf\x7b7e{\x6587\x5b57(\"\x4f60\x597d \x4e16\x754c\")}");
    ASSERT_TRUE(parsed.ok);
    auto it = parsed.objects.find(L"\x4fbf\x7b7e");
    // An assertion rather than an expectation, because the iterator is dereferenced below.
    ASSERT_NE(it, parsed.objects.end());
    std::wstring text;
    ASSERT_TRUE(it->second.Get(L"\x6587\x5b57", text));
    EXPECT_EQ(text, L"\x4f60\x597d \x4e16\x754c");
}

TEST(KxsGrammar, PrimitivesOverAStream) {
    std::istringstream in(" \t\nab c{rest");
    // SkipSpaces consumes the character it returns, which is why the next read yields "bc" without
    // the a.
    EXPECT_EQ(kxs::parser::SkipSpaces(in), 'a');
    std::string text;
    // ReadUntil drops blanks, consumes the stop character and returns it, so a caller can tell a
    // value from a nested object.
    EXPECT_EQ(kxs::parser::ReadUntil(in, '(', '{', text), '{');
    EXPECT_EQ(text, "bc");
    text.clear();
    // '\0' reports that the input ended before either stop character; what was read up to then is
    // still in text.
    EXPECT_EQ(kxs::parser::ReadUntil(in, '(', '{', text), '\0');
    EXPECT_EQ(text, "rest");
    EXPECT_EQ(kxs::parser::SkipSpaces(in), '\0');

    std::istringstream value(" 4 2 )tail");
    std::any parsed;
    ASSERT_TRUE(kxs::parser::ParseValue(value, parsed));
    // The leading blank is skipped, but blanks after the first character are kept, including the
    // one before the bracket.
    EXPECT_EQ(kxstest::Describe<char>(parsed), "str:4 2 ");
    // Blanks within a value have to be kept, yet the stream must come back skipping white space,
    // as reads outside values count on it.
    EXPECT_TRUE(value.flags() & std::ios_base::skipws);
    char next;
    value >> next;
    // The closing bracket has been consumed and nothing beyond it.
    EXPECT_EQ(next, 't');

    // Inside quotes a closing bracket is plain text, so the value runs to the end of input and
    // fails.
    std::istringstream open("\"never closed)");
    EXPECT_FALSE(kxs::parser::ParseValue(open, parsed));
}
