/*
 * Runs fixed inputs through four text functions and compares each result with a literal: cutting a
 * name list, reading strings out of a JSON reply, making the banner text and judging a web
 * address. Each test loops over its own table with non-fatal checks that print the input, so one
 * failing row does not hide the rows after it.
 */
#include "shell/sponsor_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Seven names lose f and g together with the comma before them. An empty entry, as in "a,,b",
// passes through unchanged.
TEST(SponsorText, TakeFirstFiveNamesKeepsAtMostFiveEntries) {
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"a,b,c,d,e,f,g", L"a,b,c,d,e"},
        {L"小明", L"小明"},
        {L"", L""},
        {L"a,,b", L"a,,b"},
    };
    for (const auto& c : cases) EXPECT_EQ(TakeFirstFiveNames(c.text), c.expected) << c.text;
}

TEST(SponsorText, ExtractSponsorsArrayReadsEveryStringOfTheArray) {
    const struct {
        const wchar_t* json;
        const wchar_t* expected;
    } cases[] = {
        {LR"({"ok":true,"sponsors":["A\u0026B","\u5c0f\u660e"]})", L"A&B\n小明"},
        {LR"({"sponsors":["\ud83d\ude00 fan","lone \ud83d end","bad \u12g4"]})", L"\U0001F600 fan\nlone ? end\nbad ?"},
        {LR"({"sponsors":["two\nlines","say \"hi\"","a\/b\\c","\q"]})", L"two\nlines\nsay \"hi\"\na/b\\c\n\\q"},
        {LR"({"sponsors":[["inner"],"outer"],"other":["x"]})", L"inner\nouter"},
        {LR"({"list":["x"]})", L""},
        {LR"({"sponsors":["done","cut sho)", L"done"},
        {LR"({"sponsors":["trailing\)", L""},
        {LR"({"sponsors":["\u00)", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractSponsorsArray(c.json), c.expected) << c.json;
}

// A reply without a quoted sponsors(...) part gives the waiting text, whereas error text and an
// empty reply give the failure text.
TEST(SponsorText, TheMonthlyReplyBecomesTheBannerText) {
    const struct {
        const wchar_t* reply;
        const wchar_t* expected;
    } cases[] = {
        {LR"(sponsors{sponsors("甲,乙,丙,丁,戊,己,庚")})", L"甲\n乙\n丙\n丁\n戊\n查看全部..."},
        {LR"(sponsors{sponsors("solo")})", L"solo\n查看全部..."},
        {LR"(sponsors{other("x")})", L"正在获取赞助者"},
        {L"Error: Failed to load webpage content", L"获取赞助者失败啦！"},
        {L"", L"获取赞助者失败啦！"},
    };
    for (const auto& c : cases) EXPECT_EQ(MonthlySponsorsBannerText(c.reply), c.expected) << c.reply;
}

TEST(SponsorText, OnlySecureOrLoopbackAddressesAreRequested) {
    const struct {
        const wchar_t* address;
        bool allowed;
    } cases[] = {
        {L"https://api.example/sponsors/all", true},
        {L"HTTPS://api.example/x", true},
        {L"http://127.0.0.1:8080/sponsors/all", true},
        {L"http://127.0.0.1/x", false},
        {L"http://127.0.0.1.evil.example:80/x", false},
        {L"http://api.example/x", false},
        {L"ftp://api.example/x", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"https://", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAllowedWebAddress(c.address), c.allowed) << c.address;
}

}  // namespace
