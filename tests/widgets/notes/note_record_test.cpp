/*
 * Pins the default values of a note record, the range of usable slots, and the preset that
 * MakeStickyNoteOfKind builds from a kind, a sub-kind and a data string. Nothing here touches a
 * file or a window: the presets are checked on returned records, not on the global table.
 */
#include "widgets/notes/note_record.h"

#include <gtest/gtest.h>

TEST(StickyNoteTable, HoldsThirtyTwoRecordsOfDefaults) {
    // The table has 32 entries but only 1 to 31 count as slots; index 0 exists so that a slot
    // number can be used directly as an index.
    ASSERT_EQ(gStickyNotes.size(), 32u);
    const StickyNoteRecord n;
    EXPECT_EQ(n.x, 100);
    EXPECT_EQ(n.cx, 280);
    EXPECT_EQ(n.cy, 100);
    EXPECT_EQ(n.enable, 0);
    EXPECT_EQ(n.txt, L"NULL");
    EXPECT_EQ(n.alpha, 255);
    EXPECT_EQ(n.coltxt, 0x141414u);
    EXPECT_EQ(n.iScale, 1.0);
    EXPECT_EQ(n.hoverCardArmed, 1);
    EXPECT_FALSE(IsStickyNoteSlot(0));
    EXPECT_TRUE(IsStickyNoteSlot(1));
    EXPECT_TRUE(IsStickyNoteSlot(31));
    EXPECT_FALSE(IsStickyNoteSlot(32));
}

TEST(StickyNoteKinds, EveryKindGetsItsThemeAndPreset) {
    struct Case {
        const wchar_t* kind;
        const wchar_t* subKind;
        const wchar_t* data;
        int theme;
        std::uint32_t coltxt;
        const wchar_t* txt;
        const wchar_t* launch;
    };
    // No kind, "NORMAL" and an unknown name all end in the same plain preset with theme 0. For
    // MC_CHEST the sub-kind decides: "Chest2" appends the data to the launch command, giving
    // "Pavolet.MC.Chest:1A2B3C4D", while "NULL" gives the fixed ChestUI command.
    const Case cases[] = {
        {nullptr, L"NULL", L"NULL", 0, 0x141414, L"Text", L"NULL"},
        {L"NORMAL", L"NULL", L"NULL", 0, 0x141414, L"Text", L"NULL"},
        {L"T1", L"NULL", L"NULL", 1, 0x141414, L"Text", L"NULL"},
        {L"PAPER1", L"NULL", L"NULL", 10, 0x9CBC1A, L"Text", L"NULL"},
        {L"MC", L"NULL", L"NULL", 100, 0x141414, L"Text", L"NULL"},
        {L"MC_BED", L"NULL", L"NULL", 100, 0x141414, L"点击域", L"Pavolet.MC.GameBedUI"},
        {L"MC_CHEST", L"NULL", L"NULL", 100, 0x141414, L"末影箱点击域", L"Pavolet.MC.ChestUI"},
        {L"MC_CHEST", L"Chest2", L"1A2B3C4D", 100, 0x141414, L"箱子点击域", L"Pavolet.MC.Chest:1A2B3C4D"},
        {L"MC_CRAFTING", L"NULL", L"NULL", 100, 0x141414, L"工作台", L"Pavolet.MC.CraftingTable"},
        {L"TS", L"NULL", L"NULL", 101, 0x141414, L"Text", L"NULL"},
        {L"MC_BTN", L"NULL", L"NULL", 102, 0x4C4C4C, L"Text", L"NULL"},
        // Names are matched exactly.
        {L"paper1", L"NULL", L"NULL", 0, 0x141414, L"Text", L"NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind ? c.kind : L"(none)") << " " << c.subKind);
        const StickyNoteRecord n = MakeStickyNoteOfKind(c.kind, c.subKind, c.data);
        EXPECT_EQ(n.theme, c.theme);
        EXPECT_EQ(n.coltxt, c.coltxt);
        EXPECT_EQ(n.txt, c.txt);
        EXPECT_EQ(n.launch, c.launch);
        EXPECT_EQ(n.innerCards, L"NULL");
        EXPECT_EQ(n.hover, L"NULL");
        EXPECT_EQ(n.alpha, 255);
        EXPECT_EQ(n.cardsid, 0);
    }
}

TEST(StickyNoteKinds, InnerCardsSubKindCarriesTheDocumentPath) {
    // The sub-kind works without a kind. The path is stored as given, blank included, because
    // escaping happens only when the table is saved.
    const StickyNoteRecord n = MakeStickyNoteOfKind(nullptr, L"innerCards", L"C:\\cards\\my card.kxs");
    EXPECT_EQ(n.theme, 0);
    EXPECT_EQ(n.innerCards, L"C:\\cards\\my card.kxs");
    EXPECT_EQ(n.txt, L"Text");
}
