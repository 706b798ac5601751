/*
 * Checks the bar that a right click opens on a note: which button lies at a point, how the bar
 * looks when open, and what its buttons do to the note, its window and the note file. The hit test
 * is called directly, while the fixture tests restore notes from a file, open the bar with a real
 * click and then click inside it. Results are read from the hooks, the global note table and the
 * file, after a wait for the bar or window to reach the expected state.
 */
#include "widgets/notes/note_action_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "note_action_test_util.h"
#include "resource.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/util/text_util.h"
#include "ui/windows/combo_box.h"
#include "ui/windows/input_box.h"
#include "widgets/notes/note_file.h"

namespace {

using notetest::AsUser;
using notetest::PumpUntil;

constexpr wchar_t kComboClass[] = L"Pavolet.ComBox.Class";

// Searches the top-level windows by class and title, and gives null while no bar exists, so
// callers poll it.
HWND Bar() { return FindWindowW(kComboClass, L"Pavolet.ComBox"); }

SIZE SizeOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

class ActionBarTest : public notetest::NoteActionFixture {
protected:
    void SetUp() override {
        NoteActionFixture::SetUp();
        UpdateThemePalette();
        ASSERT_TRUE(CreateDrawingFactories());
        // A static initialised by a lambda loads the icon font once for the process, however many
        // tests use the fixture. Later tests reuse the result.
        static const bool iconFont = [] {
            HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_ICON_FONT), L"BINARY");
            DWORD fonts = 0;
            return found && AddFontMemResourceEx(LockResource(LoadResource(nullptr, found)),
                                                 SizeofResource(nullptr, found), nullptr, &fonts);
        }();
        ASSERT_TRUE(iconFont);
    }
    // A right click on the note, then the bar fully open.
    HWND OpenBarAt(int x, int y) {
        EXPECT_TRUE(Click(x, y, true));
        HWND bar = nullptr;
        // The bar exists before it has finished opening. Waiting for progress 0 and the full width
        // of 220 keeps later clicks and size checks from meeting a bar that is still moving.
        EXPECT_TRUE(PumpUntil([&] {
            bar = Bar();
            return bar && gComboAnimation.progress == 0 && SizeOf(bar).cx == 220;
        }));
        return bar;
    }
    // A real click at a point of the bar's client area.
    void ClickBar(HWND bar, int x, int y) {
        POINT p{x, y};
        ClientToScreen(bar, &p);
        AsUser([&] { pvtest::ClickScreen(p.x, p.y); });
    }
};

TEST(ActionBarButtons, EachButtonAtItsRectangle) {
    struct Case {
        double scale;
        POINT p;
        ActionBarButton button;
    };
    // At scale 1 the buttons start at x 5 and are 52 wide, so 56 is the last pixel of the first
    // and 5 + 4 * 52 = 213 is past the last. The points at 1.5 fit a start of 7 and a width of 78:
    // 7 + 78 = 85 opens the second button and 7 + 312 = 319 is outside.
    const Case cases[] = {
        {1.0, {4, 10}, ActionBarButton::kNone},         {1.0, {5, 0}, ActionBarButton::kEdit},
        {1.0, {56, 51}, ActionBarButton::kEdit},        {1.0, {57, 10}, ActionBarButton::kInteraction},
        {1.0, {109, 10}, ActionBarButton::kAppearance}, {1.0, {212, 51}, ActionBarButton::kDelete},
        {1.0, {213, 10}, ActionBarButton::kNone},       {1.0, {100, 52}, ActionBarButton::kNone},
        {1.5, {85, 77}, ActionBarButton::kInteraction}, {1.5, {318, 10}, ActionBarButton::kDelete},
        {1.5, {319, 10}, ActionBarButton::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.p.x << "," << c.p.y);
        EXPECT_EQ(ActionBarButtonAt(c.p, c.scale), c.button);
    }
}

// Adds up the differences of the three channels, so a tolerance of 6 can be spent on one channel
// or shared between them.
int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

TEST_F(ActionBarTest, OpensAtTheCursorWithItsFourTilesOnScreen) {
    Restore({{1, At(300, 300, 200, 120)}});
    HWND bar = OpenBarAt(400, 380);
    ASSERT_NE(bar, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(bar);
    EXPECT_EQ(info.rect.left, 400);
    EXPECT_EQ(info.rect.top, 380);
    EXPECT_EQ(info.rect.right - info.rect.left, 220);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 59);
    EXPECT_EQ(gEditedNoteSlot, 1);
    EXPECT_EQ(gStickyNotes[1].hoverCardArmed, 0);
    // Paints the bar now, because the checks below read pixels from the screen.
    UpdateWindow(bar);

    // Unit 0.99 once open: tile k spans x 12 + 52k .. 56 + 52k (sizes truncated), y 4 .. 48.
    const COLORREF tone10 = pv::PaletteTone10(), tone30 = pv::PaletteTone30();
    // The expected tile colour is three parts tone30 to one part tone10. Integer division rounds
    // each channel down, which the tolerance below absorbs.
    const COLORREF tile = RGB((3 * GetRValue(tone30) + GetRValue(tone10)) / 4, (3 * GetGValue(tone30) + GetGValue(tone10)) / 4,
                              (3 * GetBValue(tone30) + GetBValue(tone10)) / 4);
    const int tileLeft[4] = {12, 62, 114, 165};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // 22 is half of a tile's width of 44, and y 46 is just above the tile's lower edge at 48.
        // Three pixels left of a tile lies the bar's own background.
        EXPECT_LE(Distance(pvtest::ScreenPixel(400 + tileLeft[k] + 22, 380 + 46), tile), 6);
        EXPECT_LE(Distance(pvtest::ScreenPixel(400 + tileLeft[k] - 3, 380 + 46), tone10), 3);
    }
}

TEST_F(ActionBarTest, InteractionAndAppearanceReachTheirWindowsAndDeleteFreesTheSlot) {
    // The fields get values that can be told apart in the file, to show which ones a delete clears
    // and which it leaves.
    StickyNoteRecord two = At(300, 300, 200, 120);
    two.hover = L"Pavolet.none";
    two.launch = L"C:\\two.exe";
    two.txt = L"two";
    two.theme = 10;
    two.alpha = 200;
    two.coltxt = 255;
    two.iScale = 1.5;
    two.StatusDescription = L"C:\\script.kxs";
    // Notes 1 and 3 enclose the one to be deleted, so a change to a neighbour's entry would show
    // in the file comparison.
    Restore({{1, At(700, 300, 200, 120)}, {2, two}, {3, At(300, 600, 200, 120)}});
    const std::string before = notetest::ReadNoteFile();

    std::vector<std::pair<HWND, int>> managers;
    std::vector<HWND> appearances;
    gNoteActionHooks.openContentManager = [&](HWND note, int slot) { managers.push_back({note, slot}); };
    gNoteActionHooks.openAppearanceWindow = [&](HWND note) { appearances.push_back(note); };
    HWND bar = OpenBarAt(400, 380);
    ASSERT_NE(bar, nullptr);
    // The x values 83, 135 and 187 are one button width of 52 apart and fall near the middle of
    // the second, third and fourth buttons.
    ClickBar(bar, 83, 26);
    ASSERT_TRUE(PumpUntil([&] { return managers.size() == 1; }));
    EXPECT_EQ(managers[0], std::make_pair(Note(2), 2));
    ClickBar(bar, 135, 26);
    ASSERT_TRUE(PumpUntil([&] { return appearances.size() == 1; }));
    EXPECT_EQ(appearances[0], Note(2));

    ASSERT_EQ(gLiveNoteCount, 3);
    HWND note = Note(2);
    ClickBar(bar, 187, 26);
    // The note and the bar must both be gone before the count and the file are read.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(note) && !IsWindow(bar); }));
    EXPECT_EQ(gLiveNoteCount, 2);
    // The freed entry keeps hover, alpha, coltxt and iScale, while the text, launch, theme and
    // script are cleared and the place and size become 100, 100, 140, 100. enable(0) marks the
    // slot as free.
    const std::string freed = pv::EncodeCp936Crlf(
        L"##2\nObject{x(100),y(100),cx(140),cy(100),txt(\"NULL\"),hover(\"Pavolet.none\"),launch(\"NULL\"),theme(0),"
        L"alpha(200),coltxt(255),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
        L"StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.500000),enable(0)}\n###\n");
    const std::string after = notetest::ReadNoteFile();
    const size_t from = before.find("##2\r\n"), to = before.find("##3\r\n");
    ASSERT_NE(to, std::string::npos);
    // The old file with just the second entry replaced must equal the new one byte for byte.
    EXPECT_EQ(after, before.substr(0, from) + freed + before.substr(to));
    // Slots 1 and 3 are still taken, so a new note is given the number that the delete released.
    EXPECT_EQ(CreateNewStickyNoteOfKind(10, 10, 100, 60, nullptr, L"NULL", L"NULL"), 2);
}

TEST_F(ActionBarTest, EditGrowsTheBarAndOnlyAConfirmedTextReachesTheFile) {
    const std::wstring longLine(300, L'长');
    StickyNoteRecord note = At(300, 300, 200, 120);
    note.txt = longLine + L"\nsecond";
    Restore({{1, note}});
    // Empties the table before loading, so the text returned comes from the file and not from
    // memory.
    auto stored = [] {
        notetest::ResetNoteTable();
        EXPECT_EQ(LoadStickyNote(1), kNoteSlotInUse);
        return gStickyNotes[1].txt;
    };

    struct Round {
        const wchar_t* typed;  // null: the text is left as shown
        bool cancel;
        std::wstring expected;
    };
    // The rounds build on each other: the cancelled third one must still find the text that the
    // second one confirmed.
    const Round rounds[] = {
        {nullptr, false, longLine + L"\nsecond"},
        {L"新的\r\n文字", false, L"新的\n文字"},
        {L"dropped", true, L"新的\n文字"},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.expected.size());
        HWND bar = OpenBarAt(400, 380);
        ASSERT_NE(bar, nullptr);
        std::wstring expectShown = gStickyNotes[1].txt;
        // The record separates lines with a bare line feed, the edit control with a carriage
        // return and a line feed.
        ReplaceAll(expectShown, L"\n", L"\r\n");
        SIZE grown{};
        std::wstring shown;
        POINT edit{31, 26};
        ClientToScreen(bar, &edit);
        // The whole editing session runs on the user's thread. Reading or setting the control's
        // text from there sends messages to this thread, which answers them because AsUser keeps
        // pumping.
        AsUser([&] {
            pvtest::ClickScreen(edit.x, edit.y);
            // If the editor does not appear, the session ends here and the size checks below fail
            // on a zero size.
            if (!pvtest::WaitFor([] { return gEditControl != nullptr; }, 5000)) return;
            grown = SizeOf(bar);
            // The extra character makes room for the terminator, and the second resize cuts the
            // string to the length actually copied.
            shown.resize(GetWindowTextLengthW(gEditControl) + 1);
            shown.resize(GetWindowTextW(gEditControl, shown.data(), static_cast<int>(shown.size())));
            if (round.typed) SetWindowTextW(gEditControl, round.typed);
            if (round.cancel) {
                // Closing the bar with the editor still open is the cancel path. A click inside
                // the edit dialog, in the other branch, confirms the text.
                PostMessageW(bar, WM_CLOSE, 0, 0);
            } else {
                POINT back{30, 25};
                ClientToScreen(gEditDialog, &back);
                pvtest::ClickScreen(back.x, back.y);
            }
            pvtest::WaitFor([] { return gEditDialog == nullptr; }, 5000);
        });
        EXPECT_EQ(grown.cx, 380);
        EXPECT_EQ(grown.cy, 234);
        EXPECT_EQ(shown, expectShown);
        if (!round.cancel) {
            // After a confirmed edit the bar shrinks back and stays open, so it is destroyed here
            // to let the next round open its own.
            ASSERT_TRUE(PumpUntil([&] { return SizeOf(bar).cx == 220; }));
            EXPECT_EQ(SizeOf(bar).cy, 59);
            DestroyWindow(bar);
        }
        EXPECT_EQ(gStickyNotes[1].txt, round.expected);
        EXPECT_EQ(stored(), round.expected);
    }
}

}  // namespace
