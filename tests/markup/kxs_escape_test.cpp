/*
 * Checks the escaping of text for settings files in both directions, over narrow and wide strings,
 * and then through a real parse. The flags choose which characters are replaced, and the two
 * directions are not exact inverses, since carriage returns are lost and \" is undone by the
 * parser rather than by UnescapeKxsText.
 */
#include "markup/kxs_escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "markup/kxs_document.h"
#include "markup/kxs_test_util.h"

using pv::EscapeKxsText;
using pv::UnescapeKxsText;

TEST(KxsEscape, WritersAndReadersChooseTheirEscapes) {
    struct Case {
        const char* plain;
        unsigned escapes;
        const char* escaped;
    };
    // In the first row the blank becomes %20, CR is dropped, LF becomes %10, # becomes %23 and the
    // brackets %a1 and %a2. With the blank flag alone, CR LF stays. A percent sign is not escaped
    // itself, so "100% done" turns into "100%%20done".
    const Case written[] = {
        {"a b\r\nc#(d)\"e", pv::kKxsEscapeAll, "a%20b%10c%23%a1d%a2\\\"e"},
        {"a b#(\"\r\n", pv::kKxsEscapeBlank, "a%20b#(\"\r\n"},
        {"a\r\n\"b c\"", pv::kKxsEscapeLineFeed | pv::kKxsEscapeQuote | pv::kKxsEscapeBlank,
         "a%10\\\"b%20c\\\""},
        {"100% done", pv::kKxsEscapeAll, "100%%20done"},
        {"", pv::kKxsEscapeAll, ""},
    };
    for (const Case& c : written) {
        EXPECT_EQ(EscapeKxsText(std::string(c.plain), c.escapes), c.escaped) << c.plain;
        EXPECT_EQ(EscapeKxsText(kxstest::Widen<wchar_t>(c.plain), c.escapes), kxstest::Widen<wchar_t>(c.escaped));
    }
    // Here escaped is the input and plain the result. In "%%2020" the first percent sign stays,
    // %20 becomes a blank and the last 20 is plain text. Incomplete codes pass through unchanged.
    const Case read[] = {
        {" \n#()", pv::kKxsEscapeAll, "%20%10%23%a1%a2"},
        {"a b%10", pv::kKxsEscapeBlank, "a%20b%10"},
        {"typed  here", pv::kKxsEscapeAll, "typed%20 here"},
        {"%2%a%", pv::kKxsEscapeAll, "%2%a%"},
        {"% 20", pv::kKxsEscapeAll, "%%2020"},
        {"\\\"", pv::kKxsEscapeAll, "\\\""},
    };
    for (const Case& c : read) {
        EXPECT_EQ(UnescapeKxsText(std::string(c.escaped), c.escapes), c.plain) << c.escaped;
        EXPECT_EQ(UnescapeKxsText(kxstest::Widen<wchar_t>(c.escaped), c.escapes), kxstest::Widen<wchar_t>(c.plain));
    }
}

// What a writer escapes and formats comes back through the reader and the unescape,
// also when the text sits in a section the reader skips.
TEST(KxsEscape, TextsSurviveTheWholeRoundTrip) {
    // The path ends in a backslash, which lands right before the closing quote and must not be
    // read as an escaped quote.
    const std::wstring texts[] = {
        L"plain",
        L"two words and (brackets) # hash",
        L"line one\r\nline two\n",
        L"she said \"hi\" (twice)",
        L"C:\\Program Files\\Pavolet\\",
        L"\x4f60\x597d \x4e16\x754c",
        L"\"",
        L"",
    };
    for (const std::wstring& text : texts) {
        std::wstring escaped = EscapeKxsText(text);
        // The same text stands in both sections, so reading section 2 means passing over it first.
        // A raw # there would upset that search, hence the escaping matters even for the section
        // that is skipped.
        std::wstring file = L"##1\nObject{txt(\"" + escaped + L"\")}\n###\n##2\nObject{txt(\"" + escaped +
                            L"\"),x(2)}\n###\n";
        for (const wchar_t* section : {L"1", L"2"}) {
            KxsStringDocument doc(file.c_str());
            doc.section = section;
            std::wstring read;
            ASSERT_TRUE(doc.Get(L"txt", read)) << kxstest::Narrow(file);
            std::wstring expected;
            // Escaping drops carriage returns, so the expected text is the original without them.
            for (wchar_t c : text)
                if (c != L'\r') expected += c;
            EXPECT_EQ(UnescapeKxsText(read), expected) << kxstest::Narrow(file);
        }
    }
}
