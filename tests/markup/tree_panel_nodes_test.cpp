/*
 * Checks how numbers, strings and colours are read out of a parsed object tree. Each test parses a
 * short text through Tree, then hands the node or its child to a reader and compares the result.
 * In these cases a missing member, a value of the wrong kind or a null node yields a default
 * instead of an error.
 */
#include "markup/tree_panel_nodes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "ui/drawing/palette.h"

namespace {

std::unique_ptr<ObjectTreeNode> Tree(const wchar_t* text) { return ParseObjectTree(text); }

TEST(TreePanelNodes, RectangleMembersWithTheirDefaults) {
    auto node = Tree(L"Rect{x(10),y(20),cx(30),cy(\"40\")}");
    const TreeRect r = ReadTreeRect(*node);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.cx, 30);
    EXPECT_EQ(r.cy, 0) << "a string is no number";

    // Only the low 32 bits of an int64 are used.
    auto wide = Tree(L"Rect{x(4294967297),y(4294967295)}");
    // 4294967297 is 2^32 + 1, so its low half is 1; 4294967295 is 0xFFFFFFFF, which is -1 as a
    // signed 32-bit number.
    EXPECT_EQ(ReadTreeRect(*wide).x, 1);
    EXPECT_EQ(ReadTreeRect(*wide).y, -1);

    auto notObject = Tree(L"\"text\"");
    EXPECT_EQ(ReadTreeRect(*notObject).cx, 0);
}

TEST(TreePanelNodes, ValuesOfTheWrongKindTakeTheirDefault) {
    auto node = Tree(L"Text{size(\"big\"),text(5),center(0)}");
    EXPECT_EQ(pv::TreeInt(*node, L"size", 12), 12);
    EXPECT_EQ(pv::TreeString(*node, L"text", L"Text"), L"Text");
    EXPECT_EQ(pv::TreeInt(*node, L"center", 1), 0);
    EXPECT_EQ(pv::TreeInt(*node, L"missing", 7), 7);
}

TEST(TreePanelNodes, ColourNodes) {
    const std::uint32_t background = pv::PaletteColor();
    const std::uint32_t text = pv::PaletteText();
    struct Case {
        const wchar_t* tree;
        // From the top byte down this is alpha, blue, green, red: a(128),r(255),g(0),b(16) gives
        // 0x80, 0x10, 0x00, 0xFF. The out-of-range a(300) comes out as 255.
        std::uint32_t argb;
    } cases[] = {
        {L"R{bg(Background{})}", 0xFF000000u | background},
        {L"R{bg(SemiTransparentBackground{})}", 0x7F000000u | background},
        {L"R{bg(Foreground{})}", 0xFF000000u | text},
        {L"R{bg(Text{})}", 0xFF000000u | text},
        {L"R{bg(Argb{a(128),r(255),g(0),b(16)})}", 0x801000FFu},
        {L"R{bg(Color{r(1)})}", 0xFFFFFF01u},  // absent channels are 255
        {L"R{bg(Argb{a(300),r(5)})}", 0xFFFFFF05u},
        {L"R{bg(Purple{})}", 0xFFFFFFFFu},
        {L"R{bg(\"red\")}", 0xFFFFFFFFu},
        {L"R{x(1)}", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        auto node = Tree(c.tree);
        EXPECT_EQ(ResolveTreeColor(node->FindChild(L"bg")), c.argb) << std::string(c.tree, c.tree + wcslen(c.tree));
    }
    auto unnamed = ObjectTreeNode::MakeObject();
    EXPECT_EQ(ResolveTreeColor(unnamed.get()), 0xFFFFFFFFu);
    EXPECT_EQ(ResolveTreeColor(nullptr), 0xFFFFFFFFu);
}

}  // namespace
