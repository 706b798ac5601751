/*
 * Checks what a note does in answer to the mouse and to dropped files: launching, opening its bar,
 * asking for a password, scaling and scrolling text, hover effects, sliding in from the edge and
 * deleting files. Each test restores notes from a file and then drives their windows. Clicks and
 * cursor moves are real input from a second thread, while wheel turns and drops are sent straight
 * to the window. Outcomes are read from the recorded shell calls, the windows of this process, the
 * note table and, for stored values, a fresh load of the file.
 */
#include "widgets/notes/note_actions.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include "note_action_test_util.h"
#include "widgets/emitters/emitter_window.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_window.h"

namespace {

using notetest::AsUser;
using notetest::PumpUntil;
using notetest::WindowsOfClass;

constexpr wchar_t kComboClass[] = L"Pavolet.ComBox.Class";

class NoteActionsTest : public notetest::NoteActionFixture {};

TEST_F(NoteActionsTest, BodyClickRunsTheLaunchAndTheDragBandRunsNothing) {
    struct Case {
        const wchar_t* launch;
        const wchar_t* file;        // null: nothing is opened
        const wchar_t* parameters;
    };
    // A program is opened directly, while a link goes to explorer.exe as a quoted argument. A
    // quotation mark inside the link's path would end that argument early, so such a launch opens
    // nothing.
    const Case cases[] = {
        {L"C:\\apps\\tool.exe", L"C:\\apps\\tool.exe", L""},
        {L"C:\\links\\my tool.lnk", L"explorer.exe", L"\"C:\\links\\my tool.lnk\""},
        {L"C:\\links\\a.lnk\" /select,C:\\x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.launch, c.launch + wcslen(c.launch)));
        StickyNoteRecord note = At(300, 300, 200, 120);
        note.launch = c.launch;
        Restore({{1, note}});
        shellCalls.clear();
        // A press in the top band starts a drag and no action; the body click that follows does.
        AsUser([] { pvtest::ClickScreen(350, 308); });
        // This point is 80 pixels below the note's top, well clear of the band. A single shell
        // call after both clicks shows that the band added none.
        ASSERT_TRUE(Click(400, 380));
        if (!c.file) {
            EXPECT_TRUE(shellCalls.empty());
            continue;
        }
        ASSERT_EQ(shellCalls.size(), 1u);
        EXPECT_EQ(gStickyNotes[1].launch, c.launch);
        EXPECT_EQ(shellCalls[0].file, c.file);
        EXPECT_EQ(shellCalls[0].parameters, c.parameters);
    }
}

TEST_F(NoteActionsTest, CornerOpensTheBarUnlessTheNoteIsSeeThrough) {
    StickyNoteRecord opaque = At(300, 300, 200, 120);
    opaque.launch = L"C:\\a.exe";
    StickyNoteRecord clear = At(700, 300, 200, 120);
    clear.launch = L"C:\\b.exe";
    clear.alpha = 3;
    Restore({{1, opaque}, {2, clear}});

    // The corner is 10 pixels in from the right edge at 500 and 10 down from the top.
    ASSERT_TRUE(Click(490, 310));
    ASSERT_TRUE(PumpUntil([] { return !WindowsOfClass(kComboClass).empty(); }));
    EXPECT_TRUE(shellCalls.empty());
    EXPECT_EQ(gEditedNoteWindow, Note(1));
    EXPECT_EQ(gEditedNoteSlot, 1);
    // The bar of the first note has to go, or the last check could not tell whether the second
    // note opened one.
    for (HWND w : WindowsOfClass(kComboClass)) DestroyWindow(w);

    // At alpha 3 the corner and the band are part of the click area.
    for (POINT p : {POINT{890, 310}, POINT{720, 305}}) {
        shellCalls.clear();
        ASSERT_TRUE(Click(p.x, p.y));
        ASSERT_EQ(shellCalls.size(), 1u);
        EXPECT_EQ(shellCalls[0].file, L"C:\\b.exe");
    }
    EXPECT_TRUE(WindowsOfClass(kComboClass).empty());
}

TEST_F(NoteActionsTest, RightDoubleClickLiftsASeeThroughNoteWithResizeBorders) {
    StickyNoteRecord clear = At(300, 300, 200, 120);
    clear.alpha = 3;
    Restore({{1, clear}});
    HWND note = Note(1);
    // One pixel inside the left edge still counts as client area here. The same point must answer
    // HTLEFT once the note is lifted.
    EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(301, 360)), HTCLIENT);
    // Both clicks are sent in one run at the same point so that the system joins them into a
    // double click.
    AsUser([] {
        pvtest::ClickScreen(400, 360, true);
        pvtest::ClickScreen(400, 360, true);
    });
    ASSERT_TRUE(PumpUntil([&] { return uitest::LayeredOf(note).alpha == 220; }));
    const uitest::LayeredAttributes lifted = uitest::LayeredOf(note);
    EXPECT_EQ(lifted.key, RGB(0, 0, 0));
    EXPECT_EQ(lifted.flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(gStickyNotes[1].alpha, 3);  // the file keeps it; the next reload restores it
    EXPECT_EQ(SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(301, 360)), HTLEFT);
}

TEST_F(NoteActionsTest, LockedNoteAsksForThePasswordBeforeItsBarAndItsAction) {
    StickyNoteRecord locked = At(300, 300, 200, 120);
    locked.enable = 2;
    locked.launch = L"C:\\locked.exe";
    Restore({{1, locked}});

    // No password window: the note refuses.
    ASSERT_TRUE(Click(400, 380, true));
    // Neither the right click nor the left one has a hook to ask, and a missing hook counts as a
    // refusal.
    ASSERT_TRUE(Click(400, 380));
    EXPECT_TRUE(WindowsOfClass(kComboClass).empty());
    EXPECT_TRUE(shellCalls.empty());

    bool answer = false;
    int asked = 0;
    // The hook captures the answer by reference, so the test changes it later without installing
    // the hook again.
    gNoteActionHooks.askClosePassword = [&](HWND note) {
        EXPECT_EQ(note, Note(1));
        ++asked;
        return answer;
    };
    ASSERT_TRUE(Click(400, 380));
    ASSERT_TRUE(Click(490, 310));
    // The body click and the corner click each asked once, and each was refused.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shellCalls.empty());
    EXPECT_TRUE(WindowsOfClass(kComboClass).empty());

    answer = true;
    ASSERT_TRUE(Click(400, 380));
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].file, L"C:\\locked.exe");
    ASSERT_TRUE(Click(400, 380, true));
    // The accepted body click was the third question and this right click the fourth: a correct
    // password is not remembered for the next action.
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(PumpUntil([] { return !WindowsOfClass(kComboClass).empty(); }));
}

TEST_F(NoteActionsTest, CtrlWheelStepsTheTextScaleWithinItsBoundsAndTheFileKeepsIt) {
    StickyNoteRecord note = At(300, 300, 200, 100);
    Restore({{1, note}});
    HWND hwnd = Note(1);
    // SendMessageW returns after the note has handled the turn, so the scale can be read at once.
    // The cast to WORD keeps a negative delta within the high half of wParam.
    auto wheel = [&](int times, int delta, WPARAM keys) {
        for (int i = 0; i < times; ++i)
            SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), MAKELPARAM(400, 350));
    };
    // Saves, empties the table and loads again, so the value comes from the file. The turns that
    // follow start from this reloaded record.
    auto savedScale = [] {
        SaveStickyNotes();
        notetest::ResetNoteTable();
        EXPECT_EQ(LoadStickyNote(1), kNoteSlotInUse);
        return gStickyNotes[1].iScale;
    };
    // Forty notches are more than the range needs in either direction, so both runs end on a
    // bound: 3.8 at the top and 0 at the bottom.
    wheel(40, 120, MK_CONTROL);
    EXPECT_DOUBLE_EQ(gStickyNotes[1].iScale, 3.8);
    EXPECT_DOUBLE_EQ(savedScale(), 3.8);
    wheel(40, -120, MK_CONTROL);
    EXPECT_DOUBLE_EQ(gStickyNotes[1].iScale, 0.0);
    EXPECT_DOUBLE_EQ(savedScale(), 0.0);
    // Wheel turns with Ctrl held change the scale and leave the scroll position alone.
    EXPECT_EQ(gStickyNotes[1].textScroll, 0);
}

TEST_F(NoteActionsTest, PlainWheelScrollsUntilTheEndOfTheTextShows) {
    StickyNoteRecord note = At(300, 300, 200, 100);
    note.txt.clear();
    for (int i = 0; i < 20; ++i) note.txt += L"line\n";
    StickyNoteRecord shortNote = At(600, 300, 200, 100);
    shortNote.txt = L"a\nb\nc";
    Restore({{1, note}, {2, shortNote}});
    auto wheel = [&](int slot, int times, int delta) {
        for (int i = 0; i < times; ++i)
            SendMessageW(Note(slot), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(400, 350));
    };
    // 20 lines are 540 px in a note 100 high: the end shows past 440 px of scroll.
    wheel(1, 1, -120);
    // One notch moves the text by 18 pixels.
    EXPECT_EQ(gStickyNotes[1].textScroll, 18);
    wheel(1, 40, -120);
    // Scrolling goes in whole notches and stops at the first one past 440: 24 * 18 = 432 is short
    // of it, 25 * 18 = 450 is not. The remaining turns have no effect.
    EXPECT_EQ(gStickyNotes[1].textScroll, 450);
    wheel(1, 3, 240);
    // A delta of 240 is two notches, so three turns take back 3 * 36 = 108 pixels, and 450 - 108 =
    // 342.
    EXPECT_EQ(gStickyNotes[1].textScroll, 342);
    wheel(1, 40, 120);
    EXPECT_EQ(gStickyNotes[1].textScroll, 0);
    // A text that fits never scrolls.
    wheel(2, 5, -120);
    // Three lines of 27 pixels make 81, which is less than the note's height of 100.
    EXPECT_EQ(gStickyNotes[2].textScroll, 0);
}

// Samples the windows while the cursor crosses the note and back out.
struct Sweep {
    // The sets gather the different windows seen over the whole sweep, while mostEmitters is the
    // largest number present at one look.
    std::set<HWND> emitters, menus, cards;
    size_t mostEmitters = 0;
};

// The cursor moves on a second thread while this one serves the windows and samples them inside
// the wait's condition. The two threads share the path, which neither changes, and the atomic
// flag.
Sweep SweepCursor(const std::vector<POINT>& path) {
    Sweep seen;
    std::atomic<bool> done{false};
    std::thread user([&] {
        for (POINT p : path) {
            pvtest::SetCursorAndSettle(p.x, p.y);
            Sleep(40);  // input pacing: the cursor rests at each point as a hand's would
        }
        done = true;
    });
    // Looks after every short run of messages while the cursor moves.
    PumpUntil(
        [&] {
            const auto emitters = WindowsOfClass(kEmitterClass);
            seen.mostEmitters = std::max(seen.mostEmitters, emitters.size());
            seen.emitters.insert(emitters.begin(), emitters.end());
            for (HWND w : WindowsOfClass(L"Pavolet.iContainerctl")) seen.menus.insert(w);
            for (HWND w : WindowsOfClass(L"Pavolet.Class.TessikComponents")) seen.cards.insert(w);
            // The flag is read after the sampling, so the look that ends the wait is counted too.
            return done.load();
        },
        30000);
    // The thread uses locals of this function by reference, so it must end before they do.
    user.join();
    return seen;
}

std::vector<POINT> Across(int fromX, int toX, int y, int steps) {
    std::vector<POINT> path;
    // Gives steps + 1 points, both ends included. Multiplying before dividing makes the last point
    // land exactly on toX, and steps must not be zero. From 320 to 480 in 12 steps, the second
    // point is 320 + 160 / 12 = 333.
    for (int i = 0; i <= steps; ++i) path.push_back({fromX + (toX - fromX) * i / steps, y});
    return path;
}

TEST_F(NoteActionsTest, HoverRunsOneEmitterAtATimeAndShowsItsTextOncePerEntry) {
    StickyNoteRecord love = At(300, 300, 200, 120);
    love.hover = L"Pavolet.emitter:Love";
    StickyNoteRecord text = At(700, 300, 200, 120);
    text.hover = L"你好";
    Restore({{1, love}, {2, text}});

    std::vector<POINT> path = Across(320, 480, 380, 12);
    // The last point lies off both notes, so each sweep ends with the cursor leaving.
    path.push_back({1000, 700});
    const Sweep overLove = SweepCursor(path);
    // Emitters may follow one another during the sweep, so their total can exceed one, but two
    // must not be seen at the same time.
    EXPECT_EQ(overLove.mostEmitters, 1u);
    EXPECT_GE(overLove.emitters.size(), 1u);

    // An emitter left over from the first note would be counted in the sweep over the second.
    ASSERT_TRUE(PumpUntil([] { return WindowsOfClass(kEmitterClass).empty(); }));
    // Each entry shows the text once; the next entry, once the menu has gone, again.
    std::set<HWND> menus;
    for (int entry = 0; entry < 2; ++entry) {
        std::vector<POINT> textPath = Across(720, 860, 380, 6);
        textPath.push_back({1000, 700});
        const Sweep overText = SweepCursor(textPath);
        // The cursor makes several moves within the note, yet they bring up a single menu.
        EXPECT_EQ(overText.menus.size(), 1u);
        EXPECT_TRUE(overText.emitters.empty());
        menus.insert(overText.menus.begin(), overText.menus.end());
        ASSERT_TRUE(PumpUntil([] { return WindowsOfClass(L"Pavolet.iContainerctl").empty(); }));
    }
    // Two different window handles show that the second entry opened a menu of its own.
    EXPECT_EQ(menus.size(), 2u);
}

TEST_F(NoteActionsTest, HoverCardOpensBesideTheCursorAndClosesWhenTheCursorLeaves) {
    const std::wstring card = std::wstring(gDataPaths.dataRoot) + L"\\card.kxs";
    std::ofstream(std::filesystem::path(card)) << "@header.Window{cx(120),cy(90)}";
    StickyNoteRecord note = At(300, 300, 200, 120);
    note.QuickLaunchCards = card;
    Restore({{1, note}});

    // The path ends on the note, so the cursor stays there after the sweep and the card remains
    // open for the checks below.
    const Sweep in = SweepCursor({{400, 380}, {400, 380}});
    ASSERT_EQ(in.cards.size(), 1u);
    HWND shown = *in.cards.begin();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(shown); }));
    RECT r{};
    GetWindowRect(shown, &r);
    // The card opens 10 pixels right of and 10 below the cursor at (400, 380).
    EXPECT_EQ(r.left, 410);
    EXPECT_EQ(r.top, 390);
    // An open card disarms the note. It is armed again once the cursor has left and the card has
    // closed, as checked at the end.
    EXPECT_EQ(gStickyNotes[1].hoverCardArmed, 0);

    SweepCursor({{600, 700}});
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(shown); }));
    EXPECT_EQ(gStickyNotes[1].hoverCardArmed, 1);
}

TEST_F(NoteActionsTest, MoveInSlidesTheNoteToTheEdgeAndBackWithoutStoringThatPlace) {
    // With a width of 200 the note shows just its last 50 pixels, from 0 to 50, which is why the
    // cursor enters at x 20 and 30.
    StickyNoteRecord note = At(-150, 300, 200, 120);
    note.hover = L"Pavolet.action:MoveIn";
    Restore({{1, note}});
    HWND hwnd = Note(1);
    auto left = [&] { return pvtest::Describe(hwnd).rect.left; };

    SweepCursor({{20, 360}, {30, 360}});
    ASSERT_TRUE(PumpUntil([&] { return left() == 0; }));
    // The window has moved to 0 but the record still holds the resting place, so a save does not
    // store the slide.
    EXPECT_EQ(gStickyNotes[1].x, -150);
    SweepCursor({{600, 700}});
    ASSERT_TRUE(PumpUntil([&] { return left() == -150; }));
    EXPECT_EQ(pvtest::Describe(hwnd).rect.top, 300);
    SaveStickyNotes();
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].x, -150);
}

// An HDROP as the shell hands one over: a DROPFILES header and the wide paths.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& p : paths) list += p + L'\0';
    // Each path ends in a null and one more null ends the list, so the paths a and b become a,
    // null, b, null, null.
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND gives movable memory filled with zeros, so the header fields not set below are zero.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The receiver finds the path list at this offset, directly behind the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    // The memory is not freed here. By the rules of WM_DROPFILES the receiver releases it with
    // DragFinish, so every message needs a drop of its own.
    return static_cast<HDROP>(memory);
}

TEST_F(NoteActionsTest, BinCardDeletesDroppedFilesAndFoldersForGoodAndOtherNotesDeleteNothing) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(gDataPaths.dataRoot) / L"dropped";
    const fs::path folder = root / L"文件夹";
    const fs::path file = root / L"a file.txt";
    // This name starts with the full name of a dropped file, so a delete that matched by prefix
    // would take it as well.
    const fs::path neighbour = root / L"a file.txt.keep";
    // The file name alone is 204 characters long, so the delete also has to cope with a long path.
    const fs::path longName = root / (std::wstring(200, L'n') + L".txt");
    auto makeAll = [&] {
        // The folder gets a subfolder with a file in it, so removing it takes a recursive delete.
        fs::create_directories(folder / L"inner");
        for (const fs::path& p : {folder / L"inner" / L"x.txt", file, neighbour, longName}) std::ofstream(p) << "x";
    };
    makeAll();
    StickyNoteRecord bin = At(300, 300, 200, 120);
    bin.launch = L"Pavolet.cmd:Bin";
    StickyNoteRecord other = At(700, 300, 200, 120);
    other.launch = L"C:\\x.exe";
    Restore({{1, bin}, {2, other}});

    const std::vector<std::wstring> dropped = {folder.wstring(), file.wstring(), longName.wstring()};
    // The ordinary note gets the drop first, while the files still exist, and must leave them in
    // place. The same paths then go to the bin.
    SendMessageW(Note(2), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    EXPECT_TRUE(fs::exists(folder / L"inner" / L"x.txt"));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(longName));

    SendMessageW(Note(1), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(longName));
    // The neighbour was not in the drop and must remain after its near namesake has gone.
    EXPECT_TRUE(fs::exists(neighbour));
}

}  // namespace
