/*
 * Tests the helpers that take launch commands apart: matching a prefix, cutting out an argument,
 * reading a chest name and placing the emitter box. They are checked as plain functions of their
 * arguments, with no window or fixture. The text cases pin down null input, blanks and the length
 * limits, where the result is empty rather than shortened.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/launch_command.h"

using pv::ChestNameOf;
using pv::EmitterBoxFor;
using pv::LaunchArgument;

TEST(LaunchCommand, TestsAreCaseSensitiveAndBeginningIsWholePrefix) {
    EXPECT_TRUE(pv::LaunchContains(L"open Pavolet.OpenSpace:", L"Pavolet.OpenSpace"));
    EXPECT_FALSE(pv::LaunchContains(L"pavolet.openspace", L"Pavolet.OpenSpace"));
    EXPECT_FALSE(pv::LaunchContains(nullptr, L"x"));
    EXPECT_TRUE(pv::LaunchBeginsWith(L"Pavolet.MC.CraftingTable:go", L"Pavolet.MC.CraftingTable"));
    EXPECT_FALSE(pv::LaunchBeginsWith(L"Pavolet.MC.Crafting", L"Pavolet.MC.CraftingTable"));
    EXPECT_FALSE(pv::LaunchBeginsWith(L" Pavolet.x", L"Pavolet."));
    EXPECT_TRUE(pv::IsEmptyLaunch(nullptr));
    EXPECT_TRUE(pv::IsEmptyLaunch(L""));
    // The exact word NULL counts as no command, just like a null pointer or empty text; one more
    // character makes it a command again.
    EXPECT_TRUE(pv::IsEmptyLaunch(L"NULL"));
    EXPECT_FALSE(pv::IsEmptyLaunch(L"NULL2"));
}

TEST(LaunchCommand, ArgumentIsTheCommandWithEveryPrefixRemoved) {
    EXPECT_EQ(LaunchArgument(L"Pavolet.panel:Init", L"Pavolet.panel:"), L"Init");
    // Every occurrence of the prefix is cut out and the rest is joined as it stands, so text
    // before the prefix also stays in the argument.
    EXPECT_EQ(LaunchArgument(L"Pavolet.panel:A Pavolet.panel:B", L"Pavolet.panel:"), L"A B");
    EXPECT_EQ(LaunchArgument(L"Pavolet.OpenSpace Pavolet.panel:Demo", L"Pavolet.panel:"), L"Pavolet.OpenSpace Demo");
    EXPECT_EQ(LaunchArgument(L"Pavolet.panel:", L"Pavolet.panel:"), L"");

    // 259 characters still fit the working copy; 260 do not, and such a command acts on nothing
    // rather than on a cut path.
    const std::wstring prefix = L"Pavolet.setwp:";
    // The limit covers the whole command, prefix included: with 14 characters of prefix, 245
    // remain for the argument.
    const std::wstring fits = prefix + std::wstring(259 - prefix.size(), L'a');
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_EQ(LaunchArgument(fits.c_str(), prefix.c_str()), std::wstring(259 - prefix.size(), L'a'));
    EXPECT_FALSE(LaunchArgument((fits + L"a").c_str(), prefix.c_str()).has_value());
}

TEST(LaunchCommand, ChestNameIsReadUpToTheFirstBlank) {
    struct Case {
        const wchar_t* command;
        const wchar_t* name;  // null: no name can be read
    };
    // Blanks after the colon are skipped and the next blank or tab ends the name. The prefix must
    // open the command, and a name of blanks alone counts as none.
    const Case cases[] = {
        {L"Pavolet.MC.Chest:Diamonds", L"Diamonds"},
        {L"Pavolet.MC.Chest:Diamonds Pavolet.OpenSpace", L"Diamonds"},
        {L"Pavolet.MC.Chest:  spaced\tout", L"spaced"},
        {L"Pavolet.MC.Chest:宝箱", L"宝箱"},
        {L"Pavolet.MC.Chest:", nullptr},
        {L"Pavolet.MC.Chest:   ", nullptr},
        {L"Pavolet.MC.Chest", nullptr},
        {L"x Pavolet.MC.Chest:Late", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << std::wstring(c.command).size());
        const auto name = ChestNameOf(c.command);
        if (c.name)
            EXPECT_EQ(name, std::wstring(c.name));
        else
            EXPECT_FALSE(name.has_value());
    }
    // Here the limit of 259 applies to the name alone. With the prefix of 17 characters this
    // command is 276 long and is still read.
    EXPECT_EQ(ChestNameOf((L"Pavolet.MC.Chest:" + std::wstring(259, L'n')).c_str()), std::wstring(259, L'n'));
    EXPECT_FALSE(ChestNameOf((L"Pavolet.MC.Chest:" + std::wstring(260, L'n')).c_str()).has_value());
}

TEST(LaunchCommand, EmitterBoxIsCentredOnTheCursorAndCappedInWidth) {
    struct Case {
        int height, x, y, width, boxHeight;
    };
    // The box height is the given height plus 60, and half of that is taken off both cursor
    // coordinates. For 500 this gives 560 and an offset of 280, so x is 720. Only the width is
    // capped, at 420, and the offset still comes from the uncapped 560. A height of 360 reaches
    // the cap exactly.
    const Case cases[] = {
        {100, 1000 - 80, 500 - 80, 160, 160},
        {500, 1000 - 280, 500 - 280, 420, 560},
        {360, 1000 - 210, 500 - 210, 420, 420},
        {1, 1000 - 30, 500 - 30, 61, 61},  // (1 + 60) / 2 rounds toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const pv::EmitterBox box = EmitterBoxFor(1000, 500, c.height);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.boxHeight);
    }
}
