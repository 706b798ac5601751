/*
 * Checks how a note picks its inner card, what the card's header sets on the note, and that a
 * region on the card's face can be clicked. The first test works on the note table alone: it
 * writes card files, points the path hook at one of them and runs a table of records through
 * InnerCardPath and ReadInnerCardHeader. The second restores a note window from the file and
 * drives it with the mouse, so the header arrives through the note's own reload.
 */
#include "widgets/notes/inner_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "markup/component_window.h"
#include "shell/launch_router.h"
#include "note_action_test_util.h"
#include "widgets/notes/note_painter.h"

namespace {

std::wstring WriteCard(const std::wstring& name, const std::string& text) {
    const std::wstring path = std::wstring(gDataPaths.componentsDir) + L"\\" + name;
    // The temporary stream closes at the end of this statement, so the card is complete on disk
    // before its path is returned.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
    return path;
}

TEST(InnerCard, TheCardListEntryComesFirstAndTheHeaderSetsLimpidAndTextTop) {
    notetest::UseNoteFolder(L"inner-card-header");
    const std::wstring listed = WriteCard(L"listed.kxs", "@header.Window{EnableLimpid(1),TextPosY(30)}");
    const std::wstring own = WriteCard(L"own.kxs", "@header.Window{EnableLimpid(0),TextPosY(12)}Rect{x(0)}");
    const std::wstring text = WriteCard(L"text.kxs", "@header.Window{EnableLimpid(\"1\"),TextPosY(\"9\")}");
    // Card 3 has a document and other numbers give an empty path, which is how the row with card 5
    // gets no card although its record names one.
    gStickyNotePaintHooks.cardDocumentPath = [&](int cardsid) { return cardsid == 3 ? listed : std::wstring(); };

    struct Case {
        int cardsid;
        std::wstring innerCards;
        int limpidBefore;
        std::wstring path;  // the card the note wears
        int limpid, textTop;
    };
    const Case cases[] = {
        {3, own, 0, listed, 1, 30},
        {0, own, 0, own, 0, 12},
        {0, own, 1, own, 1, 12},  // 0 leaves an earlier 1
        {0, text, 0, text, 0, 0},  // values of the wrong type
        {0, std::wstring(gDataPaths.componentsDir) + L"\\gone.kxs", 0, std::wstring(gDataPaths.componentsDir) + L"\\gone.kxs", 0, 0},
        {5, own, 0, L"", 0, 0},    // a card entry without a document
        {0, L"NULL", 0, L"", 0, 77},  // no card: nothing is read
        {0, L"", 0, L"", 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cardsid << " " << std::string(c.innerCards.begin(), c.innerCards.end()));
        StickyNoteRecord& note = gStickyNotes[4];
        note = StickyNoteRecord{};
        note.cardsid = c.cardsid;
        note.innerCards = c.innerCards;
        note.EnableLimpid = c.limpidBefore;
        // 77 is a marker. It survives when no card is named, while a header without a usable
        // TextPosY turns it into 0.
        note.TextPosY = 77;
        EXPECT_EQ(InnerCardPath(note), c.path);
        ReadInnerCardHeader(4);
        EXPECT_EQ(note.EnableLimpid, c.limpid);
        EXPECT_EQ(note.TextPosY, c.textTop);
    }
    gStickyNotePaintHooks = {};
}

class InnerCardClickTest : public notetest::NoteActionFixture {
protected:
    void TearDown() override {
        // The opener is a global, so it is set back before the base teardown for the tests that
        // follow.
        gOpenComponentTarget = OpenTargetWithShell;
        NoteActionFixture::TearDown();
    }
};

TEST_F(InnerCardClickTest, AnOpenRegionOfTheFaceRunsItsTargetOnARealClick) {
    ConnectLaunchRouter();
    WriteCard(L"targets.kxs", "Apps{tool(\"C:\\Apps\\tool.exe\")}");
    StickyNoteRecord note = At(300, 300, 200, 120);
    note.innerCards = WriteCard(L"face.kxs",
                                "@header.Window{TextPosY(40)}"
                                "Load{x(20),y(40),cx(60),cy(40),File(\"%Local\\targets.kxs\"),Object(\"Apps\"),"
                                "Get(\"tool\"),HitFlag(\"Open\")}");
    Restore({{1, note}});
    ASSERT_TRUE(notetest::PumpUntil([] { return gStickyNotes[1].TextPosY == 40; }));  // the reload read the header
    // The region covers 320 to 380 across and 340 to 380 down on the screen, so x 450 misses it
    // and (340, 360) hits it. Click waits for the button-up, so the empty list is not read too
    // early.
    ASSERT_TRUE(Click(450, 380));  // outside the region
    EXPECT_TRUE(shellCalls.empty());
    ASSERT_TRUE(Click(340, 360));
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, L"C:\\Apps\\tool.exe");
}

}  // namespace
