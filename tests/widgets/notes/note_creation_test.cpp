/*
 * Calls the note request functions, directly or through the rows of a list page, and checks what
 * each asked for by reading gPlacementRequest and looking for the windows it opened. The overlay
 * and the limit notice are found by window class and title, so one left open would answer for the
 * next request. Requested() therefore closes the overlay once it has read the request, and
 * TearDown closes both kinds before it clears the shared globals.
 */
#include "widgets/notes/note_creation.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "note_action_test_util.h"
#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "ui/windows/list_pages.h"
#include "ui/windows/page_transitions.h"
#include "widgets/notes/note_notice.h"
#include "widgets/placement/placement_overlay.h"

namespace {

HWND Overlay() { return FindWindowW(kPlacementClass, kPlacementTitle); }

// Searches again after each destroy until no overlay is left. DestroyWindow works only on windows
// of the calling thread, so this relies on the overlay being created on the test's own thread.
void CloseOverlay() {
    while (HWND overlay = Overlay()) DestroyWindow(overlay);
}

// #32770 is the system's dialog class, shared by all message boxes, so the title is what singles
// out the limit notice.
HWND Notice() { return FindWindowW(L"#32770", kNoteLimitText); }

// Building a wstring from a null pointer is undefined, and a request's kind may be null; it shows
// up as "(null)/NULL" in the expected values.
std::wstring Text(const wchar_t* text) { return text ? text : L"(null)"; }

class NoteCreationTest : public notetest::NoteActionFixture {
protected:
    void SetUp() override {
        NoteActionFixture::SetUp();
        gMainWindow = mainWindow;
    }
    void TearDown() override {
        CloseOverlay();
        while (HWND notice = Notice()) DestroyWindow(notice);
        gMainWindow = nullptr;
        gPlacementRequest = PlacementRequest{};
        NoteActionFixture::TearDown();
    }
    // The kind and sub-kind the overlay was opened for, or "" when none opened.
    static std::wstring Requested() {
        // The request global keeps its last value, so without this check a refused entry would
        // seem to have repeated the previous request.
        if (!Overlay()) return L"";
        const std::wstring request = Text(gPlacementRequest.kind) + L"/" + Text(gPlacementRequest.subKind);
        CloseOverlay();
        return request;
    }
};

bool IsChestName(const std::wstring& name) {
    if (name.size() != 8) return false;
    for (wchar_t c : name)
        if (!std::iswxdigit(c)) return false;
    return true;
}

TEST_F(NoteCreationTest, EachEntryOpensTheOverlayForItsKindAndRefusesAtTheLimit) {
    struct Case {
        int (*entry)();
        const wchar_t* request;
    };
    const Case cases[] = {
        {RequestNewCardNormal, L"(null)/NULL"},       {RequestNewCardT1, L"T1/NULL"},
        {RequestNewCardPaper1, L"PAPER1/NULL"},       {RequestNewCardMc, L"MC/NULL"},
        {RequestNewCardMcButton, L"MC_BTN/NULL"},     {RequestNewCardMcBed, L"MC_BED/NULL"},
        {RequestNewCardMcChest, L"MC_CHEST/NULL"},    {RequestNewCardMcCrafting, L"MC_CRAFTING/NULL"},
        {RequestNewCardTextSticker, L"TS/NULL"},      {RequestNewCardIndependentChest, L"MC_CHEST/Chest2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.request, c.request + wcslen(c.request)));
        // 30 live notes leave room for one more and 31 do not, so the pair pins the exact limit.
        // The entry returns 0 both times; only the windows tell the outcomes apart.
        gLiveNoteCount = 30;
        EXPECT_EQ(c.entry(), 0);
        EXPECT_EQ(Requested(), c.request);
        EXPECT_EQ(Notice(), nullptr);
        gLiveNoteCount = 31;
        EXPECT_EQ(c.entry(), 0);
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_NE(Notice(), nullptr);
        while (HWND notice = Notice()) DestroyWindow(notice);
    }
    gLiveNoteCount = 0;
}

TEST_F(NoteCreationTest, TheIndependentChestIsNamedByEightHexDigitsOfANewUuid) {
    EXPECT_EQ(RequestNewCardIndependentChest(), 0);
    ASSERT_NE(Overlay(), nullptr);
    const std::wstring first = gPlacementRequest.data;
    EXPECT_TRUE(IsChestName(first)) << std::string(first.begin(), first.end());
    CloseOverlay();
    EXPECT_EQ(RequestNewCardIndependentChest(), 0);
    EXPECT_NE(gPlacementRequest.data, first);
    EXPECT_TRUE(IsChestName(gPlacementRequest.data));
}

TEST_F(NoteCreationTest, ListPagesOfferTheEntriesAndTheRouterShowsThePaperNotes) {
    struct Case {
        void (*show)();
        std::vector<std::pair<const wchar_t*, const wchar_t*>> rows;  // text, request
    };
    const Case cases[] = {
        {ShowPaperNoteMenu, {{L"便签纸(白-蓝)", L"(null)/NULL"}, {L"便签纸(灰-蓝)", L"T1/NULL"}, {L"便签纸(叠纸)", L"PAPER1/NULL"}}},
        {ShowChestCardMenu, {{L"末影箱", L"MC_CHEST/NULL"}, {L"箱子(独立)", L"MC_CHEST/Chest2"}}},
        {ShowTextStickerMenu, {{L"新建文本贴纸", L"TS/NULL"}}},
    };
    for (const Case& c : cases) {
        // A name no list page uses, so the comparison below proves that show() switched the page.
        gCurrentPage = L"Init";
        c.show();
        EXPECT_STREQ(gCurrentPage, L"ListPanel");
        ASSERT_EQ(gListPanel.itemTexts.size(), 128u);
        for (size_t row = 1; row <= c.rows.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_STREQ(gListPanel.itemTexts[row], c.rows[row - 1].first);
            gListPanel.itemCallbacks[row]();
            EXPECT_EQ(Requested(), c.rows[row - 1].second);
        }
        // Rows start at 1, so for the two chest entries this looks at index 3: an empty text there
        // means the page offers nothing further.
        EXPECT_STREQ(gListPanel.itemTexts[c.rows.size() + 1], L"");
    }

    gCurrentPage = L"Init";
    gListPanel = ListPanelDescriptor{};
    LaunchRequest request{L"Pavolet.panel:StickyNote", nullptr};
    RunLaunchCommand(request);
    EXPECT_STREQ(gCurrentPage, L"ListPanel");
    EXPECT_STREQ(gListPanel.itemTexts[3], L"便签纸(叠纸)");
}

}  // namespace
