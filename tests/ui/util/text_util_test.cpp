/*
 * Checks the small text helpers on plain strings and buffers. The replacing ones differ in who
 * holds the result: one changes a std::wstring, one works inside a fixed array, and one points the
 * caller's pointer at a new array. The code page test takes a text to 936 and back.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "ui/util/codepage.h"
#include "ui/util/text_util.h"

namespace {

// A newline closes a line and a last line without one counts too, so "a\nb" gives 2 but "a\n"
// gives 1. Null counts as empty.
TEST(TextUtil, CountLines) {
    EXPECT_EQ(CountLines(L"a\nb"), 2);
    EXPECT_EQ(CountLines(L"a\n"), 1);
    EXPECT_EQ(CountLines(L""), 0);
    EXPECT_EQ(CountLines(nullptr), 0);
    EXPECT_EQ(CountLines(L"\n\n"), 2);
}

TEST(TextUtil, FileNameFromPath) {
    EXPECT_EQ(FileNameFromPath(L"C:\\a\\b/c.txt"), L"c.txt");
    EXPECT_EQ(FileNameFromPath(L"C:\\a/b\\c.kxs"), L"c.kxs");
    EXPECT_EQ(FileNameFromPath(L"plain"), L"plain");
    EXPECT_EQ(FileNameFromPath(L"dir\\"), L"");
}

TEST(TextUtil, ReplaceAllDoesNotRescanItsReplacement) {
    std::wstring text = L"aXbXc";
    ReplaceAll(text, L"X", L"XX");
    EXPECT_EQ(text, L"aXXbXXc");
    text = L"unchanged";
    ReplaceAll(text, L"", L"zz");
    EXPECT_EQ(text, L"unchanged");
    text = L"a b  c";
    ReplaceAll(text, L" ", L"%20");
    EXPECT_EQ(text, L"a%20b%20%20c");
}

TEST(TextUtil, ReplaceAllInBufferStaysInsideItsCapacity) {
    wchar_t buffer[16] = L"C:\\a\\b";
    ReplaceAllInBuffer(buffer, 16, L"\\", L"/");
    EXPECT_STREQ(buffer, L"C:/a/b");
    ReplaceAllInBuffer(buffer, 16, L"", L"x");
    EXPECT_STREQ(buffer, L"C:/a/b");
    // Growing past the buffer cuts the text at its capacity instead of writing beyond it.
    wchar_t small[8] = {};
    wchar_t guard[4] = {L'G', L'G', L'G', 0};
    // Six a's would become twelve b's; eight elements leave room for seven and the null.
    wcscpy(small, L"aaaaaa");
    ReplaceAllInBuffer(small, 8, L"a", L"bb");
    EXPECT_STREQ(small, L"bbbbbbb");
    EXPECT_STREQ(guard, L"GGG");
}

TEST(TextUtil, ReplaceAllInTextHandsOverANewText) {
    const wchar_t* original = L"one two";
    wchar_t* text = const_cast<wchar_t*>(original);
    // Only the pointer is exchanged: the literal stays, and the new array is the caller's to
    // delete.
    ReplaceAllInText(&text, L"two", L"three");
    EXPECT_STREQ(text, L"one three");
    EXPECT_NE(text, original);
    delete[] text;
}

TEST(TextUtil, RandomZeroToTenStaysInRange) {
    bool seen[11] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomZeroToTen();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 10);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(CodePage, Cp936ToNewWide) {
    const std::string gbk = pv::WideToCp936(L"便签 note");
    wchar_t* wide = Cp936ToNewWide(gbk);
    EXPECT_STREQ(wide, L"便签 note");
    delete[] wide;
    wide = Cp936ToNewWide("");
    EXPECT_STREQ(wide, L"");
    delete[] wide;
}

}  // namespace
