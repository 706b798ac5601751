/*
 * Checks the object tree's parser and serialiser against each other and against tables of literal
 * texts. Outcome is the common path: it parses a range, writes the tree back and appends the count
 * of characters taken, or gives the parse error's message, so most cases come down to comparing
 * strings. SameTree compares trees field by field where text alone could hide a changed kind. The
 * fuzz tests then hold that characters beyond the given end never influence a result.
 */
#include "markup/object_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using Node = ObjectTreeNode;
using Kind = ObjectTreeKind;

std::string Narrow(const std::wstring& text) {
    std::string out;
    // Anything outside ASCII becomes '?', so two different characters can look equal here. Tests
    // that care about such text compare the wide strings or the nodes instead.
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A written object without a name reads back named "<unnamed_object>".
std::wstring NameOf(const Node& node) { return node.name ? *node.name : L"<unnamed_object>"; }

// A missing key equals an empty one, children must match in order, and doubles are compared
// exactly, so trees given to it need values that survive six decimals.
testing::AssertionResult SameTree(const Node& a, const Node& b) {
    if (a.kind != b.kind) return testing::AssertionFailure() << "kinds differ";
    if (a.key.value_or(L"") != b.key.value_or(L"")) return testing::AssertionFailure() << "keys differ";
    switch (a.kind) {
        case Kind::Int64:
            if (a.intValue != b.intValue) return testing::AssertionFailure() << a.intValue << " vs " << b.intValue;
            break;
        case Kind::Double:
            if (a.doubleValue != b.doubleValue)
                return testing::AssertionFailure() << a.doubleValue << " vs " << b.doubleValue;
            break;
        case Kind::String:
            if (a.text != b.text) return testing::AssertionFailure() << "texts differ";
            break;
        case Kind::Object:
            // An object is compared by name first and then, through the fallthrough, by its
            // children just like an array.
            if (NameOf(a) != NameOf(b)) return testing::AssertionFailure() << "names differ";
            [[fallthrough]];
        case Kind::Array:
            if (a.children.size() != b.children.size())
                return testing::AssertionFailure() << "child counts differ";
            for (std::size_t i = 0; i < a.children.size(); ++i) {
                auto same = SameTree(*a.children[i], *b.children[i]);
                if (!same) return same;
            }
            break;
        // Kinds without a value of their own have nothing further to compare.
        default:
            break;
    }
    return testing::AssertionSuccess();
}

// What parsing gives, as the serialiser writes it, or the parse error's message.
std::string Outcome(std::wstring_view text, std::size_t start, std::size_t end) {
    try {
        // taken counts from start, not from the beginning of the text. An exception other than the
        // parse error is not caught, so it fails the test rather than passing as an outcome.
        ObjectTreeParse parsed = ParseObjectTreeValue(text, start, end);
        if (parsed.taken > end - start) return "took too much";
        return Narrow(parsed.node->Serialize()) + " /" + std::to_string(parsed.taken);
    } catch (const ObjectTreeParseError& e) {
        return std::string("error: ") + e.what();
    }
}

std::string Outcome(std::wstring_view text) { return Outcome(text, 0, text.size()); }

TEST(ObjectTreeParser, TextsAndTheTreesTheyGive) {
    // Several rows rest on one rule: each value between the parentheses becomes a member of its
    // own under the same key, so x(5,6) gives two x and x() none. Number reading stops where it no
    // longer fits, which turns 1.2.3 into 1.2. Missing closing brackets are tolerated, but a word
    // or string that reaches the end is an error. Only the first value of a text is read, so B{}
    // after [abc] is ignored.
    struct Case {
        const wchar_t* text;
        const wchar_t* written;  // the tree, as the serialiser writes it
    } cases[] = {
        {L"A{x(5)}", L"A{x(5)}"},
        {L"A{x(5.5)}", L"A{x(5.500000)}"},
        {L"A{x(5d)}", L"A{x(5.000000)}"},
        {L"A{x(5f)}", L"A{x(5.000000)}"},
        {L"A{x(1.2.3)}", L"A{x(1.200000)}"},
        {L"A{x(a,b)}", L"A{x(\"a,b\")}"},
        {L"A{x(\"x\" \"y\")}", L"A{x(\"x\"),x(\"y\")}"},
        {L"A{x(5,6)}", L"A{x(5),x(6)}"},
        // The character passed over after a value may be a surrogate pair: both halves go.
        {L"A{x(\"x\"\xD83D\xDE00\"y\")}", L"A{x(\"x\"),x(\"y\")}"},
        {L"A{x()}", L"A{}"},
        {L"A{x(,)}", L"A{}"},
        {L"A{x(abc)}", L"A{x(\"abc\")}"},
        {L"A{x(5-3)}", L"A{x(\"5-3\")}"},
        // Negative numbers read back as numbers; a lone '-' is a word.
        {L"A{x(-5)}", L"A{x(-5)}"},
        {L"A{x(-2.25)}", L"A{x(-2.250000)}"},
        {L"A{x(-)}", L"A{x(\"-\")}"},
        {L"A{x(-a)}", L"A{x(\"-a\")}"},
        {L"A{x(9223372036854775807),y(-9223372036854775808)}",
         L"A{x(9223372036854775807),y(-9223372036854775808)}"},
        // A stray word stays a word even when an object follows later in the text.
        {L"A{x(abc),y(B{z(1)})}", L"A{x(\"abc\"),y(B{z(1)})}"},
        {L"[abc],B{}", L"[\"abc\"]"},
        {L"Empty{}", L"Empty{}"},
        {L"<unnamed_object>{k(<unnamed_object>{})}", L"<unnamed_object>{k(<unnamed_object>{})}"},
        {L"  Rect  {\r\n x(10),\n y(20)\n}", L"Rect{x(10),y(20)}"},
        {L"Panel{Children([Rect{x(10)},Text{text(\"hi\")}])}", L"Panel{Children([Rect{x(10)},Text{text(\"hi\")}])}"},
        {L"[1,\"a\",[2,[3]],B{},4.5]", L"[1,\"a\",[2,[3]],B{},4.500000]"},
        {L"[]", L"[]"},
        // Cut off: the object and array read so far.
        {L"A{x(1),y(B{z(2)", L"A{x(1),y(B{z(2)})}"},
        {L"A{x([1,2", L"A{x([1,2])}"},
        {L"A", L"error: word runs to the end of the text"},
        {L"A{x(\"a\\qb\")}", L"error: unknown escape in string"},
        {L"A{x(\"abc", L"error: unterminated string"},
        {L"A{x(\"abc\\", L"error: unterminated string"},
        {L"A{x(abc", L"error: word runs to the end of the text"},
        {L"A{x(done)}", L"error: invalid stold argument"},
        {L"A{x(f)}", L"error: invalid stold argument"},
        {L"A{x(.)}", L"error: invalid stold argument"},
        {L"A{x(])}", L"error: invalid stoll argument"},
        {L"A{x(99999999999999999999)}", L"error: stoll argument out of range"},
        {L"A{x(9223372036854775808)}", L"error: stoll argument out of range"},
        {L"", L"error: empty value at the end of the text"},
        {L" , ", L"error: empty value at the end of the text"},
    };
    for (const Case& c : cases) {
        std::string got = Outcome(c.text);
        // Cuts off the count, turning "A{x(5)} /7" into "A{x(5)}". An error message has no " /",
        // so rfind gives npos and substr keeps it whole.
        got = got.substr(0, got.rfind(" /"));
        EXPECT_EQ(got, Narrow(c.written)) << "text: " << Narrow(c.text);
    }
}

TEST(ObjectTreeParser, StringEscapes) {
    // An escaped r and a backslash before a real line break both vanish, whereas unescaped line
    // breaks inside a string are kept. Blanks and commas before the opening quote are skipped.
    struct Case {
        const wchar_t* text;
        std::wstring value;
    } cases[] = {
        {L"\"a\\\"b\"", L"a\"b"},
        {L"\"a\\\\b\"", L"a\\b"},
        {L"\"a\\nb\\tc\"", L"a\nb\tc"},
        {L"\"a\\rb\"", L"ab"},
        {L"\"a\\\nb\"", L"ab"},
        {L"\"line\nbreak\rkept\"", L"line\nbreak\rkept"},
        {L"\"\"", L""},
        {L"  ,\"x{y}\"", L"x{y}"},
    };
    for (const Case& c : cases) {
        auto node = ParseObjectTree(c.text);
        ASSERT_EQ(node->kind, Kind::String) << Narrow(c.text);
        EXPECT_EQ(node->text, c.value) << Narrow(c.text);
    }
}

TEST(ObjectTreeParser, ReadsOnlyBetweenStartAndEnd) {
    std::wstring text = L"xx[1,2]yy";
    ObjectTreeParse parsed = ParseObjectTreeValue(text, 2, text.size());
    // The five characters are "[1,2]" alone; the leading "xx" is not counted although the text is
    // passed whole.
    EXPECT_EQ(parsed.taken, 5u);
    EXPECT_EQ(parsed.node->Serialize(), L"[1,2]");

    // The ')' beyond the end is not seen: the word runs to the end.
    EXPECT_EQ(Outcome(L"abc)", 0, 3), "error: word runs to the end of the text");
    // With the end at 5 only "A{x(1" is visible, so the number is 1 and not 12, and the cut-off
    // object is still accepted.
    EXPECT_EQ(Outcome(L"A{x(12)}", 0, 5), "A{x(1)} /5");
    // An end past the text is limited to its length, 7; a start past it, as on the next case,
    // leaves nothing to read and is an error.
    EXPECT_EQ(Outcome(L"A{x(1)}", 0, 100), "A{x(1)} /7");
    EXPECT_EQ(Outcome(L"A{x(1)}", 9, 100), "error: empty value at the end of the text");

    Node node;
    // Here an existing node is filled in place, and the return value is the count of characters
    // used: Name{k("v")} is 12 long, so "tail" is outside.
    EXPECT_EQ(node.ParseObjectBody(L"Name{k(\"v\")}tail", 0, 12), 12u);
    EXPECT_EQ(node.Serialize(), L"Name{k(\"v\")}");
}

TEST(ObjectTreeParser, DeepNestingIsAnErrorNotACrash) {
    // Unclosed brackets alone are no error, so what fails here is the depth. A parser recursing
    // once per level without a limit would exhaust the stack.
    std::wstring arrays(100000, L'[');
    EXPECT_EQ(Outcome(arrays), "error: values nested too deeply");
    std::wstring objects;
    for (int i = 0; i < 50000; ++i) objects += L"A{k(";
    EXPECT_EQ(Outcome(objects), "error: values nested too deeply");
}

TEST(ObjectTreeSerializer, WritesEachKind) {
    auto root = Node::MakeObject(L"Manifest");
    root->AddChild(L"Version", Node::MakeInt64(0));
    root->AddChild(L"VersionText", Node::MakeString(L"Preparation for a new form of cache."));
    // AddChild takes ownership and returns a plain pointer to the stored child, which allows
    // chained building; the pointer is valid only while the parent keeps that child.
    Node* stickers = root->AddChild(L"HomeStickers", Node::MakeObject());
    stickers->AddChild(L"Block0", Node::MakeObject())->AddChild(L"Name", Node::MakeString(L"a\\b\"c\nd"));
    auto numbers = Node::MakeArray();
    // Array elements have no key, so they are pushed straight into children instead of going
    // through AddChild.
    numbers->children.push_back(Node::MakeInt64(-7));
    numbers->children.push_back(Node::MakeDouble(1.5));
    numbers->children.push_back(Node::MakeDouble(-0.125));
    // Doubles are written in fixed notation, never with an exponent, so this one takes 21 digits
    // before the point.
    numbers->children.push_back(Node::MakeDouble(1e20));
    root->AddChild(L"Numbers", std::move(numbers));
    root->AddChild(L"Nothing", std::make_unique<Node>());
    // A node marked as moved from writes nothing between its parentheses, just like the default
    // node above, although it was made with the text "gone".
    root->AddChild(L"Moved", Node::MakeString(L"gone"))->MarkMovedFrom();

    EXPECT_EQ(root->Serialize(),
              L"Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\"),"
              L"HomeStickers(<unnamed_object>{Block0(<unnamed_object>{Name(\"a\\\\b\\\"c\\nd\")})}),"
              L"Numbers([-7,1.500000,-0.125000,100000000000000000000.000000]),Nothing(),Moved()}");
    EXPECT_EQ(root->SerializeComposite(), root->Serialize());
    // Only objects and arrays count as composite; a plain value gives an empty text here even
    // though Serialize would write it.
    EXPECT_EQ(Node::MakeString(L"x")->SerializeComposite(), L"");
}

TEST(ObjectTreeNode, FindChildTakesTheFirstExactMatch) {
    auto root = ParseObjectTree(L"A{k(1),K(2),k(3)}");
    ASSERT_NE(root->FindChild(L"k"), nullptr);
    // Two members share the key k, and the earlier one wins: the result is 1, not 3.
    EXPECT_EQ(root->FindChild(L"k")->intValue, 1);
    EXPECT_EQ(root->FindChild(L"K")->intValue, 2);
    EXPECT_EQ(root->FindChild(L"missing"), nullptr);
    // The array's element has no key at all, and a search for the empty key does not match it.
    EXPECT_EQ(ParseObjectTree(L"[1]")->FindChild(L""), nullptr);
}

// Builds one tree with the awkward cases for writing and reading: both int64 limits, duplicate
// keys, unnamed and named objects, strings full of the format's own signs, and arrays in arrays.
// The doubles, such as -2.25 and 3.125, are exact within six decimals, because SameTree allows no
// rounding.
std::unique_ptr<Node> SampleTree() {
    auto root = Node::MakeObject(L"Root");
    root->AddChild(L"zero", Node::MakeInt64(0));
    root->AddChild(L"max", Node::MakeInt64(std::numeric_limits<std::int64_t>::max()));
    root->AddChild(L"min", Node::MakeInt64(std::numeric_limits<std::int64_t>::min()));
    root->AddChild(L"neg", Node::MakeInt64(-42));
    root->AddChild(L"half", Node::MakeDouble(0.5));
    root->AddChild(L"negd", Node::MakeDouble(-2.25));
    root->AddChild(L"big", Node::MakeDouble(1e20));
    root->AddChild(L"empty", Node::MakeString(L""));
    root->AddChild(L"tricky", Node::MakeString(L"q\"b\\\\n\nr\rt\t{x}(y),[z]<unnamed_object>"));
    root->AddChild(L"cjk", Node::MakeString(L"\u4F60\u597D\uFF0C\u4E16\u754C \U0001F600"));
    root->AddChild(L"dup", Node::MakeString(L"one"));
    root->AddChild(L"dup", Node::MakeString(L"two"));
    root->AddChild(L"unnamed", Node::MakeObject());
    Node* inner = root->AddChild(L"named", Node::MakeObject(L"Inner"));
    inner->AddChild(L"deep", Node::MakeObject())->AddChild(L"s", Node::MakeString(L")"));
    auto list = Node::MakeArray();
    list->children.push_back(Node::MakeInt64(-1));
    list->children.push_back(Node::MakeString(L"a,b"));
    list->children.push_back(Node::MakeArray());
    list->children.back()->children.push_back(Node::MakeDouble(3.125));
    list->children.push_back(Node::MakeObject(L"Item"));
    list->children.back()->AddChild(L"v", Node::MakeInt64(7));
    root->AddChild(L"list", std::move(list));
    root->AddChild(L"emptyList", Node::MakeArray());
    return root;
}

TEST(ObjectTreeRoundTrip, ParseOfWriteGivesTheSameTree) {
    std::vector<std::unique_ptr<Node>> trees;
    trees.push_back(SampleTree());
    trees.push_back(Node::MakeInt64(-5));
    trees.push_back(Node::MakeDouble(-0.5));
    // As a string, -5 is written in quotes and must come back as a string; the number of the same
    // look is tested two lines above.
    trees.push_back(Node::MakeString(L"-5"));
    trees.push_back(Node::MakeString(L"\\"));
    trees.push_back(Node::MakeArray());
    auto wrapper = Node::MakeArray();
    wrapper->children.push_back(SampleTree());
    wrapper->children.push_back(SampleTree());
    trees.push_back(std::move(wrapper));

    for (const auto& tree : trees) {
        std::wstring written = tree->Serialize();
        auto back = ParseObjectTree(written);
        EXPECT_TRUE(SameTree(*tree, *back)) << Narrow(written);
        // Writing again must give the identical text, which also catches differences SameTree lets
        // pass, such as a key that is missing on one side and empty on the other if they were
        // written differently.
        EXPECT_EQ(back->Serialize(), written);
    }
}

TEST(ObjectTreeRoundTrip, DoublesComeBackAsTheirSixDecimalValue) {
    auto back = ParseObjectTree(Node::MakeDouble(1.0 / 3.0)->Serialize());
    ASSERT_EQ(back->kind, Kind::Double);
    // One third is written as 0.333333, and the lost digits do not come back.
    EXPECT_DOUBLE_EQ(back->doubleValue, 0.333333);
    back = ParseObjectTree(Node::MakeDouble(2.0)->Serialize());
    // 2.0 is written as 2.000000. Were the decimals dropped, the text "2" would be read back as an
    // integer.
    ASSERT_EQ(back->kind, Kind::Double);
    EXPECT_EQ(back->doubleValue, 2.0);
}

// Parsing a text cut at k with end = k must give exactly what parsing the prefix
// alone gives: nothing at or past the end is looked at, and nothing crashes.
TEST(ObjectTreeFuzz, EveryTruncationOfValidTexts) {
    const std::wstring texts[] = {
        SampleTree()->Serialize(),
        L"Manifest{Version(0),VersionText(\"Preparation for a new form of cache.\")}",
        L"Panel{x(0),cx(200),Children([Rect{bg(Argb{a(255),r(255)}),x(10)},Text{text(\"a\\\"b\\n\")}])}",
        L"A{x(a,b),y(5d),z(1.2.3),w(\"x\" \"y\"),v(),u(-5),t(done)}",
    };
    for (const std::wstring& full : texts) {
        // The bound includes full.size(), so the cuts run from the empty text to the complete one.
        for (std::size_t k = 0; k <= full.size(); ++k) {
            std::wstring prefix = full.substr(0, k);
            // The first call still has the characters after k in reach and the second does not, so
            // a parser that peeks past its end gives differing outcomes.
            ASSERT_EQ(Outcome(full, 0, k), Outcome(prefix)) << "cut at " << k << " of " << Narrow(full);
        }
    }
}

TEST(ObjectTreeFuzz, RandomTextsParseOrRaiseTheParseError) {
    // The fixed seed, with plain remainders instead of library distributions, gives the same texts
    // in every run, so a reported round can be reproduced.
    std::mt19937 random(20240611);
    const std::wstring alphabet = L"{}[]()\",\\ \t\r\n-.0123456789dfAbxz<>\u4F60";
    // The alphabet favours the format's own signs, so that many random texts get beyond the first
    // character.
    std::size_t parsed = 0, failed = 0;
    for (int round = 0; round < 30000; ++round) {
        std::size_t length = random() % 48;
        std::wstring text;
        for (std::size_t i = 0; i < length; ++i) {
            if (random() % 8 == 0)
                text.push_back(static_cast<wchar_t>(random() % 0x10000));  // any code unit, NUL included
            else
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        // The start may equal the length, which leaves an empty range to parse.
        std::size_t start = text.empty() ? 0 : random() % (text.size() + 1);
        // The added signs would close open brackets and strings, so reading even one of them is
        // likely to change the result.
        std::wstring padded = text + L")}]\"";  // material right past the end must not be read
        std::string got = Outcome(padded, start, text.size());
        ASSERT_EQ(got, Outcome(text, start, text.size())) << "round " << round;
        ASSERT_NE(got, "took too much");
        (got.rfind("error: ", 0) == 0 ? failed : parsed)++;
    }
    // Both paths were exercised.
    EXPECT_GT(parsed, 1000u);
    // The minimum counts guard the test itself: if a change made nearly all texts fail or nearly
    // all parse, the comparisons above would still pass while covering little.
    EXPECT_GT(failed, 1000u);
}

}  // namespace
