/*
 * Tests the conversion between home block records and the HomeStickers item of an object tree, in
 * both directions, with no window and no file. A test starts from a small Manifest built by Tree,
 * fills it either through PutHomeBlocksInTree or with hand-written items, and reads it with
 * HomeBlocksFromTree. The last test takes the colour parser alone, which sets the limits the
 * reader's colour defaults rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/pages/home_block_store.h"

namespace {

using pv::HomeBlockRecord;

// The items follow VersionText directly, so a non-empty text must bring its own leading comma; an
// empty one gives the bare manifest.
std::unique_ptr<ObjectTreeNode> Tree(const std::wstring& items) {
    return ParseObjectTree(L"Manifest{Version(0),VersionText(\"t\")" + items + L"}");
}

// Tricky texts: Chinese, quotes, backslashes, a line feed and a character outside code
// page 936 (U+1F600, a surrogate pair, and U+00E9).
const std::vector<HomeBlockRecord> kTricky = {
    {L"便签\"引号\"", L"\\\\盘", L"C:\\Users\\a b\\x.kxs", 0xC85C6C},
    {L"two\nlines", L"caf\u00E9", L"\U0001F600 Pavolet.OpenSpace:", 0},
    {L"", L"", L"", 16777215},
};

TEST(HomeBlockStore, StoredFormKeepsTheOrderAndTheMembersAsStrings) {
    auto root = Tree(L",Other(<unnamed_object>{})");
    // Colours are stored as quoted decimals: 0xC85C6C is 200*65536 + 92*256 + 108 = 13130860, and
    // 0x000102 is 258.
    pv::PutHomeBlocksInTree(*root, {{L"a", L"A", L"x.kxs", 0xC85C6C}, {L"b", L"B", L"NULL", 0x000102}});
    EXPECT_EQ(root->Serialize(),
              L"Manifest{Version(0),VersionText(\"t\"),Other(<unnamed_object>{}),"
              L"HomeStickers(<unnamed_object>{Block0(<unnamed_object>{Name(\"a\"),Cover(\"A\"),Event(\"x.kxs\"),"
              L"Color(\"13130860\")}),Block1(<unnamed_object>{Name(\"b\"),Cover(\"B\"),Event(\"NULL\"),"
              L"Color(\"258\")})})}");
}

TEST(HomeBlockStore, TextsComeBackAsTheyWentThroughTheFileForm) {
    auto root = Tree(L"");
    pv::PutHomeBlocksInTree(*root, kTricky);
    // Serializing and parsing again sends the texts through the escaping; reading root directly
    // would only test the nodes in memory.
    auto again = ParseObjectTree(root->Serialize());
    const std::vector<HomeBlockRecord> back = pv::HomeBlocksFromTree(*again);
    ASSERT_EQ(back.size(), kTricky.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].name, kTricky[i].name);
        EXPECT_EQ(back[i].cover, kTricky[i].cover);
        EXPECT_EQ(back[i].event, kTricky[i].event);
        EXPECT_EQ(back[i].colour, kTricky[i].colour);
    }
}

TEST(HomeBlockStore, ASaveReplacesEveryOldItemAndAnEmptyListLeavesNone) {
    // Two HomeStickers items stand around Keep, so the save has to remove both, leave Keep alone
    // and append one new item at the end.
    auto root = Tree(L",HomeStickers(<unnamed_object>{B(<unnamed_object>{Name(\"old\")})}),Keep(1),"
                     L"HomeStickers(<unnamed_object>{})");
    pv::PutHomeBlocksInTree(*root, {{L"new", L"", L"", 5}});
    auto items = pv::HomeBlocksFromTree(*root);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, L"new");
    EXPECT_EQ(root->children.back()->key.value_or(L""), L"HomeStickers");
    EXPECT_NE(root->FindChild(L"Keep"), nullptr);
    pv::PutHomeBlocksInTree(*root, {});
    EXPECT_EQ(root->FindChild(L"HomeStickers"), nullptr);
    EXPECT_TRUE(pv::HomeBlocksFromTree(*root).empty());
}

TEST(HomeBlockStore, BadEntriesGetDefaultsWhileTheRestLoad) {
    // Eight entries in two items give seven records: Block1 is no object and is skipped, which
    // moves Block2 to index 1 and Block6 to index 5. The second item's entry follows at index 6.
    auto root = Tree(
        L",HomeStickers(<unnamed_object>{"
        L"Block0(<unnamed_object>{Name(\"ok\"),Cover(\"C\"),Event(\"e\"),Color(\"255\")}),"
        L"Block1(\"not an object\"),"
        L"Block2(<unnamed_object>{Name(12),Cover(\"kept\"),Color(\"blue\")}),"
        L"Block3(<unnamed_object>{Name(\"big\"),Color(\"16777216\")}),"
        L"Block4(<unnamed_object>{Name(\"neg\"),Color(\"-1\")}),"
        L"Block5(<unnamed_object>{Name(\"num\"),Color(65280)}),"
        L"Block6(<unnamed_object>{Other(\"x\"),Name(\"last\"),Color(\"\")})}),"
        L"HomeStickers(<unnamed_object>{Z(<unnamed_object>{Name(\"second item\"),Color(\"0\")})})");
    const std::vector<HomeBlockRecord> blocks = pv::HomeBlocksFromTree(*root);
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(blocks[0].name, L"ok");
    EXPECT_EQ(blocks[0].colour, 255u);
    EXPECT_EQ(blocks[1].name, L"");  // a number is no name
    EXPECT_EQ(blocks[1].cover, L"kept");
    const std::uint32_t kDefault = pv::kDefaultHomeBlockColour;
    for (int i : {1, 2, 3, 4, 5}) EXPECT_EQ(blocks[i].colour, kDefault) << i;
    EXPECT_EQ(blocks[5].name, L"last");
    EXPECT_EQ(blocks[6].name, L"second item");
    EXPECT_EQ(blocks[6].colour, 0u);
    EXPECT_TRUE(pv::HomeBlocksFromTree(*Tree(L"")).empty());
}

TEST(HomeBlockStore, ColourIsADecimalWithinTwentyFourBits) {
    EXPECT_EQ(pv::ParseHomeBlockColour(L"13130860"), 0xC85C6Cu);
    EXPECT_EQ(pv::ParseHomeBlockColour(L"0"), 0u);
    EXPECT_EQ(pv::ParseHomeBlockColour(L"16777215"), 16777215u);
    // 16777216 is one above the 24-bit maximum and 99999999999 does not even fit 32 bits. The
    // others show that the whole text must be digits, without spaces, sign, prefix or fraction.
    for (const wchar_t* bad : {L"", L"16777216", L"99999999999", L" 12", L"12 ", L"+1", L"0x10", L"1.5"})
        EXPECT_FALSE(pv::ParseHomeBlockColour(bad).has_value()) << bad;
}

}  // namespace
