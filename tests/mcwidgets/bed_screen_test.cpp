/*
 * Drives the bed screen from launch command to closing, and checks the block-style button it
 * draws. The fixture replaces the power actions with recorders, so clicking sleep or shut down
 * only adds a word to a list. Open sends a launch command and waits until the mask accepts clicks;
 * Places then computes the buttons from the mask's real client size, and Click posts a click and
 * pumps messages until it is handled. The handlers and actions are global, so SetUp saves them and
 * TearDown puts them back.
 */
#include "mcwidgets/bed/bed_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mcwidgets/minecraft_hooks.h"
#include "shell/launch_router.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_test_util.h"
#include "ui/windows/screen_mask.h"
#include "widgets/notes/note_painter.h"
#include "widgets/notes/note_record.h"

using popuptest::PumpUntil;

namespace {

constexpr COLORREF kOutline = 0x131313;
constexpr COLORREF kFace = 0xC6C6C6;
constexpr COLORREF kHighlight = 0xF7F7F7;
constexpr COLORREF kShade = 0x656465;
constexpr COLORREF kCorner = 0xC0BFC0;
constexpr COLORREF kDeepCorner = 0x595759;

// Ink rows of the text a button draws: the rows that hold a pixel of the text colour.
std::vector<int> InkRows(int h, int size) {
    // The scan covers columns 8 to 131, which is the face between the 8 pixels of outline and
    // bevel on either side of a 140-pixel button. Only exact matches of the text colour count, so
    // blended edge pixels are ignored.
    uitest::Canvas canvas(140, h);
    DrawMcButton(canvas.dc, 0, 0, 140, h, L"关机", size);
    std::vector<int> rows;
    for (int y = 0; y < h; ++y)
        for (int x = 8; x < 132; ++x)
            if (canvas.At(x, y) == 0x4C4C4C) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(McButton, FillsItsBoxWithTheOutlineBevelAndFace) {
    uitest::Canvas canvas(160, 60);
    DrawMcButton(canvas.dc, 10, 10, 140, 40, L"", 0);
    // The face: 124 x 24 inside the 4-pixel outline and the 4-pixel bevel.
    int face = 0;
    // The label is empty, so no text hides part of the face and the count must be exact: 140 - 16
    // = 124 by 40 - 16 = 24.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) face += canvas.At(x, y) == kFace;
    EXPECT_EQ(face, 124 * 24);
    EXPECT_EQ(canvas.At(18, 18), kFace);
    EXPECT_EQ(canvas.At(141, 41), kFace);
    const struct {
        int x, y;
        COLORREF colour;
    } samples[] = {
        {10, 10, kOutline},    {149, 30, kOutline},   {80, 49, kOutline},  {10, 49, kOutline},
        {80, 15, kHighlight},  {15, 30, kHighlight},  {143, 30, kShade},   {80, 43, kShade},
        {143, 15, kCorner},    {15, 43, kCorner},     {143, 43, kDeepCorner},
        {9, 30, 0},            {150, 30, 0},          {80, 50, 0},
    };
    // The box covers columns 10 to 149 and rows 10 to 49. The samples at 9, 150 and 50 lie just
    // outside and must keep the canvas's initial 0.
    for (const auto& s : samples) EXPECT_EQ(canvas.At(s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST(McButton, TextSizeZeroIsSixteenUpToHeight23AndEighteenAbove) {
    EXPECT_EQ(InkRows(20, 0), InkRows(20, 16));
    EXPECT_EQ(InkRows(23, 0), InkRows(23, 16));
    EXPECT_EQ(InkRows(24, 0), InkRows(24, 18));
    // Shows that sizes 16 and 18 give different rows at this height; otherwise the comparison
    // above could not tell which one was chosen.
    EXPECT_NE(InkRows(24, 16), InkRows(24, 18));
    EXPECT_FALSE(InkRows(40, 0).empty());
}

// Recorded power actions, a stand-in main window and the real mask opened by a card.
class BedScreenTest : public testing::Test {
protected:
    void SetUp() override {
        gInstance = GetModuleHandleW(nullptr);
        UpdateThemePalette();
        // Saved before ConnectMinecraftWidgets runs, so that TearDown restores the handlers as
        // they were before the test.
        savedHandlers_ = gLaunchHandlers;
        ConnectMinecraftWidgets();
        savedActions_ = gBedPowerActions;
        // Both recorders capture this fixture, so they must be taken out of the global again
        // before the fixture is destroyed.
        gBedPowerActions.sleep = [this] {
            actions.push_back(L"sleep");
            return sleepWorks;
        };
        gBedPowerActions.shutDown = [this] {
            actions.push_back(L"shut down");
            return true;
        };
        gMainWindow = uitest::MakeTestWindow(100, 100);
        // Parks the cursor in the corner, away from the buttons.
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        // Windows a test left open are closed while the recorders and the main window still exist.
        // The main window and the saved globals follow.
        if (gScreenMask) DestroyWindow(gScreenMask);
        if (gMessagePopup) DestroyWindow(gMessagePopup);
        DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
        gBedPowerActions = savedActions_;
        gLaunchHandlers = savedHandlers_;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // The bed card's launch string, or the flat screen's command.
    HWND Open(bool blockStyle) {
        // The request holds only a pointer into this string, so it has to stay alive until
        // RunLaunchCommand returns.
        const std::wstring command =
            blockStyle ? MakeStickyNoteOfKind(L"MC_BED", L"NULL", L"NULL").launch : L"Pavolet.MC.BedUI";
        LaunchRequest request{command.c_str(), nullptr};
        RunLaunchCommand(request);
        EXPECT_NE(gScreenMask, nullptr);
        // The mask exists before it reacts to clicks; a click sent earlier would not be a fair
        // test.
        EXPECT_TRUE(PumpUntil([] { return gMaskArmed == 1; }));
        return gScreenMask;
    }
    BedButtonPlaces Places(bool blockStyle) const {
        RECT r{};
        GetClientRect(gScreenMask, &r);
        return BedButtonsFor(r.right, r.bottom, blockStyle);
    }
    void Click(HWND mask, int x, int y) {
        pvtest::ClickClient(mask, x, y);
        EXPECT_TRUE(pvtest::PumpPosted());  // the click handled, and whatever it opened answered
    }

    std::vector<std::wstring> actions;
    bool sleepWorks = true;

private:
    LaunchHandlers savedHandlers_;
    BedPowerActions savedActions_;
};

TEST_F(BedScreenTest, ButtonsLieWhereTheScreenSizeSays) {
    const BedButtonPlaces flat = BedButtonsFor(1920, 1080, false);
    // With C = 1920 / 2 = 960 the flat buttons start at 960 - 250 = 710, 960 - 110 = 850 and 960 +
    // 110 = 1070, and the top is 1080 - 200 = 880. The block style moves the first one to 960 -
    // 258 = 702.
    EXPECT_EQ(flat.top, 880);
    EXPECT_EQ(flat.shutDown, 710);
    EXPECT_EQ(flat.sleep, 850);
    EXPECT_EQ(flat.leave, 1070);
    EXPECT_EQ(BedButtonsFor(1920, 1080, true).shutDown, 702);
    EXPECT_EQ(BedButtonsFor(1921, 1080, true).sleep, 850);  // C is W / 2, rounded down
}

TEST_F(BedScreenTest, TheMaskShowsTheButtonsInBothStyles) {
    HWND mask = Open(false);
    ASSERT_NE(mask, nullptr);
    BedButtonPlaces at = Places(false);
    // Painting may come after the mask is armed, so the first pixel is polled; once it is there
    // the others are read directly. The value is in COLORREF order: red 0x4D, green 0x52, blue
    // 0x5B.
    ASSERT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(mask, at.shutDown + 3, at.top + 3) == 0x5B524D; }));
    EXPECT_EQ(pvtest::ClientPixel(mask, at.shutDown + 137, at.top + 37), 0x5B524Du);
    EXPECT_EQ(pvtest::ClientPixel(mask, at.sleep + 3, at.top + 3), 0x9CBC1Au);
    EXPECT_EQ(pvtest::ClientPixel(mask, at.leave + 137, at.top + 37), 0x9CBC1Au);
    // The buttons are 140 wide, so column 140 is the first one past the right edge.
    EXPECT_NE(pvtest::ClientPixel(mask, at.leave + 140, at.top + 37), 0x9CBC1Au);
    // Closed here so that the next Open builds a new mask in the other style.
    DestroyWindow(mask);

    mask = Open(true);
    ASSERT_NE(mask, nullptr);
    at = Places(true);
    ASSERT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(mask, at.shutDown, at.top) == kOutline; }));
    for (int left : {at.shutDown, at.sleep, at.leave}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(pvtest::ClientPixel(mask, left + 1, at.top + 20), kOutline);
        EXPECT_EQ(pvtest::ClientPixel(mask, left + 5, at.top + 20), kHighlight);
        EXPECT_EQ(pvtest::ClientPixel(mask, left + 10, at.top + 10), kFace);
        EXPECT_EQ(pvtest::ClientPixel(mask, left + 134, at.top + 20), kShade);
    }
}

TEST_F(BedScreenTest, GetUpClosesSleepCallsTheActionAndStays) {
    HWND mask = Open(false);
    ASSERT_NE(mask, nullptr);
    const BedButtonPlaces at = Places(false);
    // A miss does nothing, and the next click still counts.
    Click(mask, 20, 20);
    ASSERT_TRUE(IsWindow(mask));
    EXPECT_EQ(gMaskArmed, 1);
    // Exactly C - 110 is "休眠", and only that.
    Click(mask, at.sleep, at.top);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"sleep"});
    ASSERT_TRUE(IsWindow(mask));
    EXPECT_EQ(gMaskArmed, 1);  // back from sleep, the bed takes clicks again
    // A failed sleep tells the user; the bed stays.
    sleepWorks = false;
    // Cleared so that a popup found below must come from this failed sleep.
    gMessagePopup = nullptr;
    Click(mask, at.sleep + 70, at.top + 20);
    EXPECT_EQ(actions.size(), 2u);
    ASSERT_NE(gMessagePopup, nullptr);
    EXPECT_TRUE(IsWindow(mask));
    DestroyWindow(gMessagePopup);
    // The last pixel of the 140 x 40 button still counts, just as its top left pixel did for
    // sleep.
    Click(mask, at.leave + 139, at.top + 39);
    EXPECT_TRUE(PumpUntil([] { return gScreenMask == nullptr; }));
    EXPECT_FALSE(IsWindow(mask));
    EXPECT_EQ(actions.size(), 2u);
}

// Answers the shutdown question from inside its modal loop.
std::wstring gAnsweredQuestion;
// The button id the timer callback sends, set before each click.
WPARAM gAnswer = IDNO;
// The question blocks inside its own message loop, so the test cannot answer it after Click
// returns. That loop dispatches this timer callback, which looks for a visible dialog of this
// process holding the question and tries again at each tick until it finds one. It stops the timer
// before posting the button's command, so each question is answered once.
void CALLBACK AnswerQuestion(HWND, UINT, UINT_PTR timer, DWORD) {
    for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId())) {
        if (w.className != L"#32770" || !w.visible) continue;
        const std::wstring text = pvtest::MessageBoxText(w.hwnd);
        if (text.find(kShutDownQuestion) == std::wstring::npos) continue;
        gAnsweredQuestion = text;
        KillTimer(nullptr, timer);
        PostMessageW(w.hwnd, WM_COMMAND, gAnswer, 0);
        return;
    }
}

TEST_F(BedScreenTest, ShutDownAsksFirstAndAnsweringNoDoesNothing) {
    HWND mask = Open(true);
    ASSERT_NE(mask, nullptr);
    const BedButtonPlaces at = Places(true);
    // The block style's drawn "关机" from C - 258 is its click area.
    for (WPARAM answer : {WPARAM(IDNO), WPARAM(IDYES)}) {
        gAnsweredQuestion.clear();
        gAnswer = answer;
        SetTimer(nullptr, 0, 50, AnswerQuestion);
        Click(mask, at.shutDown + 2, at.top + 20);
        EXPECT_EQ(gAnsweredQuestion, kShutDownQuestion);
    }
    EXPECT_EQ(actions, std::vector<std::wstring>{L"shut down"});
    EXPECT_TRUE(IsWindow(mask));
    DestroyWindow(mask);

    // In the flat style the area starts at C - 250: eight pixels to its left is nothing.
    mask = Open(false);
    ASSERT_NE(mask, nullptr);
    const BedButtonPlaces flat = Places(false);
    // Four pixels left of the flat button, at C - 254. In the block style, which starts at C -
    // 258, the same spot would hit.
    Click(mask, flat.shutDown - 4, flat.top + 20);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(gMaskArmed, 1);
}

TEST_F(BedScreenTest, EscapeLeavesTheBed) {
    HWND mask = Open(true);
    ASSERT_NE(mask, nullptr);
    // An ordinary key must leave the mask open, which shows that Escape itself closes it.
    PostMessageW(mask, WM_KEYDOWN, 'A', 1);
    ASSERT_TRUE(pvtest::PumpPosted());
    ASSERT_TRUE(IsWindow(mask));
    PostMessageW(mask, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntil([] { return gScreenMask == nullptr; }));
    EXPECT_TRUE(actions.empty());
}

TEST_F(BedScreenTest, StickyNotesGetTheBlockButton) {
    ASSERT_TRUE(gStickyNotePaintHooks.drawMcButton);
    uitest::Canvas canvas(100, 50);
    // The hook takes no text, so the middle of the box shows the bare face.
    gStickyNotePaintHooks.drawMcButton(canvas.dc, 0, 0, 100, 50);
    EXPECT_EQ(canvas.At(0, 0), kOutline);
    EXPECT_EQ(canvas.At(50, 25), kFace);
}

}  // namespace
