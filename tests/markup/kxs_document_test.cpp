/*
 * Checks that settings text read through a narrow path, a wide path or a wide string gives the
 * expected typed values. A test writes bytes into the fixture's folder or passes a literal, sets
 * section where one is wanted, then calls Get, which reads on demand, or Parse followed by names,
 * objects or iteration. Where a Get is meant to fail, the output variable usually starts with a
 * marker value, so an unwanted write shows. The Outline helpers flatten a parse result into one
 * string, which lets the last test hold three document classes against the grammar run over the
 * whole text.
 */
#include "markup/kxs_document.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "markup/kxs_test_util.h"

namespace fs = std::filesystem;

namespace {

// Gives a test a folder of its own, named after the test, so equal file names in two tests do not
// collide.
class KxsDocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pavolet_kxs_document_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left if it ended before TearDown. This overload throws on an
        // error, so a test does not go on over old files.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The error_code overload does not throw, so a folder that cannot be removed does not
        // change the test's result.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Writes the bytes as they are (no line-end translation).
    fs::path Write(const char* name, const std::string& bytes) {
        fs::path path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        // The stream is closed as the function returns, so the bytes are written out before the
        // caller opens the path.
        return path;
    }

    fs::path folder_;
};

// A settings file as the program writes it: code page 936, CR LF line ends.
const std::string kSettings =
    "##Main\r\n"
    "Object{version(3),ColorR(38),New_Com_Scale(1.250000),whole(1),New_Com_Fx(true),"
    "ud(\"\xC4\xE3\xBA\xC3%20x\"),blank(),quoted(\"\"),lines(\"a\r\nb\")}\r\n"
    "###\r\n";

// Writes members in the order of keys and recurses into nested objects, which Describe would show
// just as "object". For example x(1),n{y(2)} gives "{x=int:1;n={y=int:2;};}". A key inserted twice
// appears twice, both times with the value now stored.
template <class C>
std::string Outline(const kxs::parser::basic_object<C>& object) {
    std::string out = "{";
    for (const auto& key : object.keys) {
        // at() throws when a listed key has no member, so a broken pairing of keys and members
        // cannot pass unnoticed.
        const std::any& value = object.members.at(key);
        out += kxstest::Narrow(key);
        out += '=';
        // The pointer form of any_cast answers null for another type instead of throwing, which
        // makes it usable as a type test.
        if (auto nested = std::any_cast<kxs::parser::basic_object<C>>(&value))
            out += Outline(*nested);
        else
            out += kxstest::Describe<C>(value);
        out += ";";
    }
    return out + "}";
}

// The result, the listed names and every stored object (unlisted ones too), as one text.
template <class C>
std::string Outline(bool ok, const std::optional<KxsObjectMap<C>>& objects, const std::vector<std::basic_string<C>>& names) {
    // A true result with one object A{x(1)} becomes "ok A | A{x=int:1;}". An object that is stored
    // but not listed, such as $a, shows up only after a bar.
    std::string out = ok ? "ok" : "failed";
    for (const auto& name : names) {
        out += ' ';
        out += kxstest::Narrow(name);
    }
    // Sorting by narrowed name keeps the text independent of the order in which the object map
    // iterates. An empty optional simply adds nothing.
    std::map<std::string, std::string> sorted;
    if (objects)
        for (const auto& [name, object] : *objects) sorted[kxstest::Narrow(name)] = Outline(object);
    for (const auto& [name, object] : sorted) {
        out += " | ";
        out += name;
        out += object;
    }
    return out;
}

template <class C>
std::string Outline(const kxstest::Parsed<C>& parsed) {
    // The explicit <C> is needed: with C given, the plain map in parsed.objects converts to
    // std::optional, which template deduction alone would not do.
    return Outline<C>(parsed.ok, parsed.objects, parsed.names);
}

}  // namespace

TEST_F(KxsDocumentFiles, MissingFileAnswersFalseAndKeepsDefaults) {
    std::string path = (folder_ / "absent.kxs").string();
    KxsFileDocument narrow(path.c_str());
    narrow.section = "Main";
    // These four values differ from what a cleared variable would hold, so a failed Get that reset
    // its output would be caught below.
    std::string s = "default";
    int i = 7;
    double d = 2.5;
    bool b = true;
    EXPECT_FALSE(narrow.Get("ud", s));
    EXPECT_FALSE(narrow.Get("version", i));
    EXPECT_FALSE(narrow.Get("New_Com_Scale", d));
    EXPECT_FALSE(narrow.Get("New_Com_Fx", b, "Object"));
    EXPECT_EQ(s, "default");
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);

    // The path string is a temporary that ends with this statement, so the Get calls below depend
    // on the constructor having taken what it needs from it.
    KxsWideFileDocument wide((folder_ / L"absent.kxs").wstring().c_str());
    std::wstring ws = L"default";
    EXPECT_FALSE(wide.Get(L"ud", ws));
    EXPECT_FALSE(wide.Get(L"version", i));
    EXPECT_EQ(ws, L"default");
    EXPECT_EQ(i, 7);

    // A null path is accepted at construction and then behaves like a missing file: Parse and Get
    // both answer false.
    KxsFileDocument none(nullptr);
    EXPECT_FALSE(none.Parse());
    EXPECT_FALSE(none.Get("x", i));
}

TEST_F(KxsDocumentFiles, NarrowFileTypedGettersTakeOnlyTheirClass) {
    std::string path = Write("Pavolet.kxs", kSettings).string();
    KxsFileDocument doc(path.c_str());
    doc.section = "Main";

    // The variable wrong stays at -1 through the mismatched calls, which shows that Get converts
    // nothing and writes only on a match of class.
    int version = 0, whole = 0, wrong = -1;
    double scale = 0, asDouble = -1;
    bool fx = false;
    std::string ud, quoted = "x", blank = "kept", lines;
    EXPECT_TRUE(doc.Get("version", version));
    EXPECT_EQ(version, 3);
    // The decimal point in 1.250000 is what makes this a double; whole(1), without one, is stored
    // as an int.
    EXPECT_TRUE(doc.Get("New_Com_Scale", scale));
    EXPECT_EQ(scale, 1.25);
    EXPECT_TRUE(doc.Get("whole", whole));
    EXPECT_EQ(whole, 1);
    EXPECT_FALSE(doc.Get("whole", asDouble));  // written as 1: an int
    EXPECT_EQ(asDouble, -1);
    EXPECT_TRUE(doc.Get("New_Com_Fx", fx));
    EXPECT_TRUE(fx);
    EXPECT_TRUE(doc.Get("ud", ud));
    EXPECT_EQ(ud, "\xC4\xE3\xBA\xC3%20x");  // bytes as stored, escapes not undone
    EXPECT_FALSE(doc.Get("ud", wrong));
    EXPECT_EQ(wrong, -1);
    // Empty parentheses hold no value of any class, so neither the string nor the int getter
    // succeeds. That differs from quoted(\"\") below, which is a real, empty string.
    EXPECT_FALSE(doc.Get("blank", blank));
    EXPECT_FALSE(doc.Get("blank", wrong));
    EXPECT_EQ(blank, "kept");
    // quoted starts as "x", so the empty result proves that Get wrote to it.
    EXPECT_TRUE(doc.Get("quoted", quoted));
    EXPECT_EQ(quoted, "");
    // The CR LF inside the quotes arrives as a single LF, because Windows text mode joins the pair
    // while reading.
    EXPECT_TRUE(doc.Get("lines", lines));
    EXPECT_EQ(lines, "a\nb");  // text mode
    EXPECT_TRUE(doc.Get("version", version, "Object"));
    EXPECT_FALSE(doc.Get("version", version, "Other"));
    EXPECT_FALSE(doc.Get("absent", version));
}

// A reader needs no write access: a file that another handle keeps from writers
// (or a read-only file) is read like any other.
TEST_F(KxsDocumentFiles, FileClosedToWritersIsRead) {
    fs::path path = Write("Pavolet.kxs", kSettings);
    // The holder shares reading but not writing, so any later open that asks for write access is
    // refused while this handle lives.
    HANDLE holder = CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Proves that the lock works before the readers are tried: appending needs write access and
    // has to fail here.
    ASSERT_FALSE(std::ofstream(path, std::ios::app).is_open());
    KxsFileDocument doc(path.string().c_str());
    doc.section = "Main";
    int version = 0, colour = 0;
    EXPECT_TRUE(doc.Get("version", version));
    KxsWideFileDocument wide(path.wstring().c_str());
    wide.section = L"Main";
    EXPECT_TRUE(wide.Get(L"ColorR", colour));
    // Closed before the values are compared and before TearDown, since a handle opened without
    // delete sharing would keep the folder from being removed.
    CloseHandle(holder);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(colour, 38);
}

TEST_F(KxsDocumentFiles, WideFileWidensEachByteWhateverTheCLocale) {
    fs::path path = Write("Pavolet.kxs", kSettings);
    // The program's "wt" writers switch the C run time to code page 936.
    ASSERT_NE(std::setlocale(LC_ALL, "chs"), nullptr);
    // Under code page 936 a converting read would join C4 E3 into one character. The reader must
    // instead turn C4 into U+00C4 and E3 into U+00E3, giving four wide characters for the four
    // bytes.
    KxsWideFileDocument doc(path.wstring().c_str());
    doc.section = L"Main";
    std::wstring ud;
    int colour = 0, version = 0;
    // The results are gathered into one flag so that no check runs while the locale is switched;
    // && stops at the first failing Get.
    bool read = doc.Get(L"ud", ud) && doc.Get(L"ColorR", colour) && doc.Get(L"version", version, L"Object");
    // The C locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(read);
    EXPECT_EQ(ud, L"\xC4\xE3\xBA\xC3%20x");
    EXPECT_EQ(colour, 38);
    EXPECT_EQ(version, 3);
}

TEST_F(KxsDocumentFiles, ObjectChoice) {
    struct Case {
        const char* text;
        const char* objectName;  // null: the first listed object
        bool found;
        int x;
    };
    // Names starting with @ or $ are passed over when no name is given but can still be asked for.
    // A second Object is reached as "Object^". An object cut off before its closing brace does not
    // exist for Get, while those completed before it stay readable.
    const Case cases[] = {
        {"@only{x(1)}", nullptr, false, 0},
        {"@only{x(1)}", "@only", true, 1},
        {"$a{x(1)} B{x(2)}", nullptr, true, 2},
        {"Object{x(1)}\nObject{x(2)}", nullptr, true, 1},
        {"Object{x(1)}\nObject{x(2)}", "Object^", true, 2},
        {"Object{x(1)}\nObject{x(2)}", "Other", false, 0},
        {"A{x(1)}\nB{x(2),y(", nullptr, true, 1},
        {"A{x(1)}\nB{x(2),y(", "B", false, 0},
        {"A{x(1)}\nB{x(2)} C{", "B", true, 2},
    };
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so each case replaces the text of the one before.
        std::string path = Write("doc.kxs", c.text).string();
        KxsFileDocument doc(path.c_str());
        int x = 0;
        // A null objectName selects the call without a name, which looks in the first listed
        // object.
        bool found = c.objectName ? doc.Get("x", x, c.objectName) : doc.Get("x", x);
        EXPECT_EQ(found, c.found) << c.text << " / " << (c.objectName ? c.objectName : "-");
        EXPECT_EQ(x, c.x) << c.text;
    }
}

TEST_F(KxsDocumentFiles, SectionedFileWithoutSelectionHoldsNothing) {
    std::string path = Write("Cards.kxs", "##1\r\nCards{cache(\"a\")}\r\n###\r\n").string();
    KxsFileDocument doc(path.c_str());
    // Success of Parse does not mean there is data: with section left empty, a sectioned text
    // reads without error and lists no objects.
    EXPECT_TRUE(doc.Parse());
    EXPECT_TRUE(doc.names.empty());
    std::string cache;
    EXPECT_FALSE(doc.Get("cache", cache));
    EXPECT_FALSE(doc.Get("cache", cache, "Cards"));
}

TEST_F(KxsDocumentFiles, ParseReadsOnceAndIterates) {
    std::string path = Write("Pavolet_MCWidgets_Hotbar.kxs",
                             "HotBarKeys{Unnamed0{name0(\"1\"),name1(\"2\")},skipped(5),Unnamed1{name0(\"3\")}}"
                             " HotBarKeys{Unnamed0{name0(\"4\")}} @meta{v(1)}").string();
    KxsFileDocument doc(path.c_str());
    // Iteration does not start the read as Get does, so the range is empty until Parse has been
    // called.
    EXPECT_TRUE(doc.begin() == doc.end());
    ASSERT_TRUE(doc.Parse());
    ASSERT_TRUE(doc.Parse());  // a second call keeps what the first read
    std::vector<std::string> seen;
    // Iteration gives the name as written, so both objects come out as HotBarKeys although Get
    // would need "HotBarKeys^" for the second. The unlisted @meta is not visited.
    for (const auto& [name, object] : doc) {
        std::string parts = name + ":";
        for (const auto& member : object) {
            kxs::parser::basic_object<char> nested;
            // skipped(5) holds an int, so TryGetEntry answers false and the loop moves on without
            // adding a bar.
            if (!TryGetEntry<char, kxs::parser::basic_object<char>>(member, nested)) continue;
            for (const auto& inner : nested) {
                std::string text;
                TryGetEntry<char, std::string>(inner, text);
                parts += text;
            }
            parts += "|";
        }
        seen.push_back(parts);
    }
    // In the first object Unnamed0 adds "1" and "2", then a bar, and Unnamed1 adds "3" and a bar,
    // hence "12|3|".
    EXPECT_EQ(seen, (std::vector<std::string>{"HotBarKeys:12|3|", "HotBarKeys:4|"}));
    int v = 0;
    EXPECT_TRUE(doc.Get("v", v, "@meta"));
}

TEST(KxsStringDocument, ReadsWideTextWithIdeographicSpaces) {
    // U+3000 counts as white space for a wide stream, so it vanishes around the object name and
    // the key. None stands inside the parentheses, where it would become part of the value.
    KxsStringDocument doc(L"\x3000sponsors\x3000{\x3000sponsors\x3000(\"\x5f20\x4e09,\x674e\x56db\")}\r\n");
    std::wstring text;
    EXPECT_TRUE(doc.Get(L"sponsors", text));
    EXPECT_EQ(text, L"\x5f20\x4e09,\x674e\x56db");
    EXPECT_TRUE(doc.Get(L"sponsors", text, L"sponsors"));
    EXPECT_EQ(doc.names, (std::vector<std::wstring>{L"sponsors"}));
}

TEST(KxsStringDocument, SectionsAndBrokenTexts) {
    const wchar_t* two = L"##1\nA{t(\"one\")}\n###\n##2\nB{t(\"two\")}\n###\n";
    struct Case {
        const wchar_t* text;
        const wchar_t* section;
        bool found;
        const wchar_t* value;
    };
    // An empty section finds nothing in a sectioned text but reads an unsectioned one. A null text
    // acts like an empty one, a broken B leaves A readable, and t(5) fails because it is an int,
    // not a string.
    const Case cases[] = {
        {two, L"2", true, L"two"},
        {two, L"1", true, L"one"},
        {two, L"3", false, L"default"},
        {two, L"", false, L"default"},
        {L"A{t(\"first\")} B{t(\"sec", L"", true, L"first"},
        {L"", L"", false, L"default"},
        {nullptr, L"", false, L"default"},
        {L"A{t(5)}", L"", false, L"default"},
    };
    for (const Case& c : cases) {
        KxsStringDocument doc(c.text);
        doc.section = c.section;
        std::wstring value = L"default";
        EXPECT_EQ(doc.Get(L"t", value), c.found) << (c.text ? c.text : L"(null)");
        EXPECT_EQ(value, c.value);
    }
}

// A selected section is looked for in a copy of the text; every reader must still read what
// the grammar reads over the whole stream, wherever the section is and however the file is cut.
TEST_F(KxsDocumentFiles, SelectedSectionReadsAsTheGrammarReadsTheWholeText) {
    // These texts stress the search for a section: a header that merely begins with the wanted
    // name, # inside quotes, marks split by blanks and line ends, missing or overlong closing
    // marks, damage before or after the section, and no section at all. In the second text, "1"
    // matches "##10", so the readers must agree on an object "0Object" with x 1 and not go on to
    // "##1".
    const char* const texts[] = {
        "##1\nA{x(1)}\n###\n##2\nB{x(2)}\nC{x(\"3\")}\n###\n",
        "##10\nObject{x(1)}\n###\n##1\nObject{x(2)}\n###\n",
        "##1\nA{x(\"a#b\")}\n###\n##2\nB{x(2)}\n###\n",
        "## 1 \n A{x(1)}\n# # #\n # # 2\nB{y(\"2\"),n{z(1.5)}}\n###\n",
        "##1\nA{x(1)}\n###\n##2\nB{x(2)}\n##",
        "##1\nA{x(1)}\n##2\nB{x(2)}\n###\n##3\nC{x(3)}\n###\n",
        "##1\nA{x(1)}\n####\n##2\nB{x(2)}\n###\n",
        "##Main\nObject{v(1)}\n###\n##1\nObject{w(true)}\n###garbage",
        "##2\nB{x(2)}\n###\n##1\nA{x(1)\n",
        "A{x(1)} B{y(2)}",
        "#1\nA{x(1)}\n###\n",
        "  \n",
        "",
    };
    for (const char* text : texts) {
        const std::string path = Write("sections.kxs", text).string();
        const std::wstring widePath = fs::path(path).wstring();
        const std::wstring wideText = kxstest::Widen<wchar_t>(text);
        // Many of these names are absent from a given text, so failing reads are compared as
        // closely as successful ones.
        for (const char* section : {"1", "2", "3", "10", "Main"}) {
            // The expected outline comes from the grammar itself, so a change to the grammar moves
            // both sides and only a disagreement fails.
            const std::string expected = Outline(kxstest::ParseText<char>(text, section));
            KxsFileDocument narrow(path.c_str());
            narrow.section = section;
            // Parse runs in its own statement because the evaluation order of function arguments
            // is not fixed, and objects and names are to be read after it.
            const bool narrowOk = narrow.Parse();
            EXPECT_EQ(Outline<char>(narrowOk, narrow.objects, narrow.names), expected) << text << " [" << section << "]";

            const std::string expectedWide = Outline(kxstest::ParseText<wchar_t>(text, section));
            KxsWideFileDocument wideFile(widePath.c_str());
            wideFile.section = kxstest::Widen<wchar_t>(section);
            const bool wideFileOk = wideFile.Parse();
            EXPECT_EQ(Outline<wchar_t>(wideFileOk, wideFile.objects, wideFile.names), expectedWide)
                << text << " [" << section << "]";

            KxsStringDocument string(wideText.c_str());
            string.section = kxstest::Widen<wchar_t>(section);
            const bool stringOk = string.Parse();
            EXPECT_EQ(Outline<wchar_t>(stringOk, string.objects, string.names), expectedWide)
                << text << " [" << section << "]";
        }
    }
    // Wide blanks between sections are skipped as the wide stream skips them.
    const std::wstring ideographic = L"##1\nA{x(1)}\n###\x3000\n#\x3000#2\x3000\nB{x(2)}\n#\x3000##\n";
    // Section 3 does not exist in this text, so the wide search is also compared where it finds
    // nothing.
    for (const char* section : {"1", "2", "3"}) {
        KxsStringDocument doc(ideographic.c_str());
        doc.section = kxstest::Widen<wchar_t>(section);
        const bool ok = doc.Parse();
        EXPECT_EQ(Outline<wchar_t>(ok, doc.objects, doc.names), Outline(kxstest::ParseWide(ideographic, section)))
            << section;
    }
    KxsStringDocument second(ideographic.c_str());
    second.section = L"2";
    std::wstring x;
    EXPECT_FALSE(second.Get(L"x", x, std::wstring(L"B")));  // an int, found in the second section
    // names is filled although Get answered false: the read took place and the failure was one of
    // class alone.
    EXPECT_EQ(second.names, (std::vector<std::wstring>{L"B"}));
}
