#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/pages/card_file.h"

namespace {

std::wstring Section(int slot, const std::wstring& stored) {
    return L"##" + std::to_wstring(slot) + L"\nCards{cache(\"" + stored + L"\")}\n###\n";
}

TEST(CardsText, EveryPathIsWrittenEscapedAndReadBackAsItWas) {
    struct Case {
        std::wstring path;
        std::wstring stored;
    };
    const std::vector<Case> cases = {
        {L"C:\\Cards\\plain.kxs", L"C:\\Cards\\plain.kxs"},
        {L"C:\\My Cards\\a b.kxs", L"C:\\My%20Cards\\a%20b.kxs"},
        {L"C:\\q\"uote.kxs", L"C:\\q\\\"uote.kxs"},
        {L"C:\\#1\\card.kxs", L"C:\\%231\\card.kxs"},
        {L"C:\\Apps (x86)\\tool.exe", L"C:\\Apps%20%a1x86%a2\\tool.exe"},
        {L"C:\\line\nfeed.kxs", L"C:\\line%10feed.kxs"},
    };
    std::vector<std::wstring> paths;
    for (const Case& c : cases) paths.push_back(c.path);
    const std::wstring text = FormatCardsText(paths);

    std::wstring expected;
    for (std::size_t i = 0; i < cases.size(); ++i) expected += Section(static_cast<int>(i) + 1, cases[i].stored);
    for (int slot = static_cast<int>(cases.size()) + 1; slot <= kLastCardSlot; ++slot)
        expected += Section(slot, L"zny!CEYO");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ParseCardsText(text), paths);
}

TEST(CardsText, ReadingStopsAtTheFirstUnusedOrUnreadableSlot) {
    // A typed "%20" is a blank; an unused slot ends the list even with cards after it.
    EXPECT_EQ(ParseCardsText(Section(1, L"C:\\a%20b.kxs") + Section(2, L"zny!CEYO") + Section(3, L"C:\\c.kxs")),
              std::vector<std::wstring>{L"C:\\a b.kxs"});
    // A damaged section (no "cache", another object, an unclosed value) ends it too.
    EXPECT_EQ(ParseCardsText(Section(1, L"C:\\a.kxs") + L"##2\nCards{other(\"C:\\b.kxs\")}\n###\n" +
                             Section(3, L"C:\\c.kxs")),
              std::vector<std::wstring>{L"C:\\a.kxs"});
    EXPECT_EQ(ParseCardsText(Section(1, L"C:\\a.kxs") + L"##2\nCards{cache(\"C:\\b.kxs)}\n"),
              std::vector<std::wstring>{L"C:\\a.kxs"});
    // Slot 1 missing: the section "10" does not stand in for it.
    EXPECT_TRUE(ParseCardsText(Section(10, L"C:\\ten.kxs")).empty());
    EXPECT_TRUE(ParseCardsText(L"").empty());
    EXPECT_TRUE(ParseCardsText(L"garbage {{{ ((( ###").empty());
}

TEST(CardsText, AStopBeforeCardsTheTextStillHoldsMarksItDamaged) {
    const std::wstring a = Section(1, L"C:\\a.kxs");
    struct Case {
        std::wstring text;
        std::size_t cards;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {FormatCardsText({L"C:\\a.kxs", L"C:\\b.kxs"}), 2, false},
        {L"", 0, false},
        {L"garbage {{{ ((( ###", 0, false},
        // Unused ends the list as the program writes it.
        {a + Section(2, L"zny!CEYO") + Section(3, L"C:\\c.kxs"), 1, false},
        // A file of fewer sections than the program writes, all read.
        {a, 1, false},
        // The section is there but cannot be read: cut short, or without "cache".
        {a + L"##2\nCards{cache(\"C:\\b.kxs)}\n", 1, true},
        {a + L"##2\nCards{other(\"C:\\b.kxs\")}\n###\n" + Section(3, L"C:\\c.kxs"), 1, true},
        // A missing section before later ones: "##10" still holds a card.
        {Section(10, L"C:\\ten.kxs"), 0, true},
        {a + Section(3, L"C:\\c.kxs"), 1, true},
    };
    for (const Case& c : cases) {
        bool damaged = !c.damaged;
        EXPECT_EQ(ParseCardsText(c.text, &damaged).size(), c.cards) << testing::PrintToString(c.text);
        EXPECT_EQ(damaged, c.damaged) << testing::PrintToString(c.text);
    }
}

TEST(CardsText, AFullListHoldsThirtyOneCards) {
    std::vector<std::wstring> paths;
    for (int i = 1; i <= 40; ++i) paths.push_back(L"C:\\c" + std::to_wstring(i) + L".kxs");
    const std::vector<std::wstring> read = ParseCardsText(FormatCardsText(paths));
    ASSERT_EQ(read.size(), 31u);
    EXPECT_EQ(read.back(), L"C:\\c31.kxs");
}

}  // namespace
