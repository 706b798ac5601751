#include "widgets/notes/note_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "note_test_util.h"
#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "support/harness/harness.h"
#include "support/input_taken.h"
#include "ui/dpi_scale.h"
#include "ui/messages.h"
#include "ui/util/windows_version.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "widgets/notes/appearance_window.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_notice.h"
#include "widgets/placement/placement_overlay.h"

using notetest::DefaultSection;
using notetest::ReadNoteFile;
using notetest::WriteNoteFile;

namespace {

// Note windows of this process: children of the stand-in shell, or top-level.
std::vector<HWND> OurNotes() {
    // Two walks are needed: EnumWindows reports top-level windows, which covers the legacy path,
    // while EnumChildWindows descends through all levels below Progman to the notes inside the
    // icon view.
    std::vector<HWND> notes;
    // A lambda without captures converts to the plain callback pointer both enumerations take, so
    // the result vector has to travel through the LPARAM.
    auto collect = [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        // The class name alone would also match notes of another running process, so the process
        // id is compared too.
        if (pid == GetCurrentProcessId() && wcscmp(cls, kStickyNoteClass) == 0)
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        // Returning FALSE would end the enumeration at the first window.
        return TRUE;
    };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&notes));
    if (auto progman = pvtest::FindTopLevel(L"Progman"))
        EnumChildWindows(progman->hwnd, collect, reinterpret_cast<LPARAM>(&notes));
    return notes;
}

// Gives nullptr when no window of this process carries the slot, which the tests use to show that
// a note is gone.
HWND NoteOfSlot(int slot) {
    for (HWND note : OurNotes())
        if (StickyNoteSlotOf(note) == slot) return note;
    return nullptr;
}

// Message boxes have the class #32770 and are told apart here by their title. The boxes must
// belong to the calling thread: DestroyWindow refuses a window of another thread, and the loop
// would then find the same one again.
void CloseNotices(const wchar_t* text) {
    while (HWND popup = FindWindowW(L"#32770", text)) DestroyWindow(popup);
}

// A section exactly as the writer emits it.
std::wstring Section(int slot, int x, int y, int cx, int cy, const std::wstring& txt, int theme, int alpha,
                     const std::wstring& pathPt = L"NULL") {
    // The texts go in as they are, so a caller passes them already escaped the way the file stores
    // them. Field order and spacing matter because the result is compared byte for byte. The
    // section is written with enable(1); tests that need another state replace that part
    // afterwards.
    return L"##" + std::to_wstring(slot) + L"\nObject{x(" + std::to_wstring(x) + L"),y(" + std::to_wstring(y) +
           L"),cx(" + std::to_wstring(cx) + L"),cy(" + std::to_wstring(cy) + L"),txt(\"" + txt +
           L"\"),hover(\"NULL\"),launch(\"NULL\"),theme(" + std::to_wstring(theme) + L"),alpha(" +
           std::to_wstring(alpha) + L"),coltxt(1315860),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
           L"StatusDescription(\"NULL\"),PathPt(\"" + pathPt + L"\"),iScale(1.000000),enable(1)}\n###\n";
}

// Builds a whole notes file: 31 sections in slot order, with the given text where a slot is listed
// and a disabled default elsewhere. If a slot is listed twice, the later entry wins, and a slot
// outside 1 to 31 is dropped without a message.
std::wstring FileWith(const std::vector<std::pair<int, std::wstring>>& used) {
    std::wstring text;
    for (int slot = 1; slot <= 31; ++slot) {
        std::wstring section = DefaultSection(slot);
        for (const auto& [s, t] : used)
            if (s == slot) section = t;
        text += section;
    }
    return text;
}

// One call of the showTip hook. The strings are copies, so they can be compared after the hook has
// returned.
struct TipRequest {
    HWND focus;
    std::wstring title, text;
};

// Runs the notes on the test's own thread. Posted messages therefore wait until something pumps,
// while SendMessageW reaches the window procedure at once.
class NoteWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name becomes part of the folder name, which keeps the files of different
        // tests apart. Widening char by char is enough because test names are C++ identifiers in
        // plain ASCII.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        notetest::UseNoteFolder(std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        // These globals outlive a test, so each one starts from known values instead of what the
        // previous test left.
        gDpiScale = 1.0;
        gLegacyWindows = 0;
        gComponentsShutdown = 0;
        gStickyNoteHooks = {};
        // The hook captures this fixture, so TearDown has to clear it before the object goes away.
        gStickyNoteHooks.showTip = [this](HWND focus, const wchar_t* title, const wchar_t* text) {
            tips.push_back({focus, title, text});
        };
        // Not a real window, just a value that can be recognised when the tip hook hands it back.
        // A test that lets the real tip panel run has to put a real window here first.
        gMainWindow = reinterpret_cast<HWND>(0x1234);
    }
    void TearDown() override {
        // OurNotes returns a finished list, so destroying windows in the loop does not disturb an
        // enumeration.
        for (HWND note : OurNotes()) DestroyWindow(note);
        // With all windows destroyed, the count has to be back at zero. It is then set to zero by
        // hand so that a failure here does not spread to the next test.
        EXPECT_EQ(gLiveNoteCount, 0);
        gLiveNoteCount = 0;
        gComponentsShutdown = 0;
        gLegacyWindows = 0;
        gStickyNoteHooks = {};
        gMainWindow = nullptr;
        CloseNotices(kNoteLimitText);
        // Stopped last, because the notes are normally children of this shell's windows and are
        // destroyed above while their parent still exists.
        shell.Stop();
    }
    void StartShell(bool iconsHidden = false) { ASSERT_TRUE(shell.Start(iconsHidden)); }
    // The start-up restore: every slot with force 0.
    static void Restore() {
        // An unused slot has to answer 1 as well: the loop covers all 31, although a test's file
        // enables just a few.
        for (int slot = 1; slot <= 31; ++slot) ASSERT_EQ(CreateStickyNoteWindow(slot, 0), 1);
        // Creation posts a reload to the note, so the queue has to be emptied before a test looks
        // at the result.
        ASSERT_TRUE(pvtest::PumpPosted());
    }

    pvtest::DesktopShell shell;
    std::vector<TipRequest> tips;
    pvtest::InputTaken input;
};

// Restores two notes from a file and compares the windows with it: parent, rectangle, styles,
// transparency and shape.
TEST_F(NoteWindowTest, NotesComeBackAtTheirGeometryAmongTheDesktopIcons) {
    StartShell();
    WriteNoteFile(FileWith({{2, Section(2, 300, 200, 240, 120, L"二", 0, 200)},
                            {5, Section(5, 40, 600, 180, 90, L"five", 10, 255)}}));
    Restore();
    ASSERT_EQ(OurNotes().size(), 2u);
    EXPECT_EQ(gLiveNoteCount, 2);
    struct Expect { int slot, x, y, cx, cy, alpha; };
    for (const Expect& e : {Expect{2, 300, 200, 240, 120, 200}, Expect{5, 40, 600, 180, 90, 255}}) {
        SCOPED_TRACE(e.slot);
        HWND note = NoteOfSlot(e.slot);
        ASSERT_NE(note, nullptr);
        const pvtest::WindowInfo w = pvtest::Describe(note);
        EXPECT_EQ(w.parent, shell.ListView());
        EXPECT_EQ(w.title, kStickyNoteTitle);
        EXPECT_EQ(w.rect.left, e.x);
        EXPECT_EQ(w.rect.top, e.y);
        EXPECT_EQ(w.rect.right - w.rect.left, e.cx);
        EXPECT_EQ(w.rect.bottom - w.rect.top, e.cy);
        EXPECT_EQ(w.client.right, e.cx);  // no frame left
        EXPECT_EQ(w.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0);
        EXPECT_EQ(w.exStyle & WS_EX_APPWINDOW, 0);
        EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0);
        EXPECT_NE(w.exStyle & WS_EX_ACCEPTFILES, 0);
        EXPECT_TRUE(w.visible);
        // The variables start with values that differ from the expected ones, so a call that left
        // them unfilled could not pass by accident.
        COLORREF key = 1;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(note, &key, &alpha, &flags));
        EXPECT_EQ(key, RGB(0, 0, 0));
        EXPECT_EQ(alpha, e.alpha);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
        RECT region{};
        // A plain rectangle would come back as SIMPLEREGION; COMPLEXREGION shows that the corners
        // are cut.
        EXPECT_EQ(GetWindowRgnBox(note, &region), COMPLEXREGION);
        EXPECT_EQ(region.bottom, e.cy);  // (0, 0, cx, cy + 1), clipped by the window
    }
    // Restoring writes nothing.
    EXPECT_EQ(ReadNoteFile(), pv::EncodeCp936Crlf(FileWith({{2, Section(2, 300, 200, 240, 120, L"二", 0, 200)},
                                                            {5, Section(5, 40, 600, 180, 90, L"five", 10, 255)}})));
}

// Follows one file through create, delete and create again, comparing all 31 sections after each
// of the first two steps, so a change to a neighbouring slot would show.
TEST_F(NoteWindowTest, NewNoteTakesTheSmallestFreeSlotAndDeletingFreesIt) {
    StartShell();
    const std::wstring two = Section(2, 300, 200, 240, 120, L"two", 0, 255);
    const std::wstring five = Section(5, 40, 600, 180, 90, L"five", 1, 255);
    WriteNoteFile(FileWith({{2, two}, {5, five}}));
    Restore();

    // Slots 2 and 5 are in use, so the smallest free one is 1. The return value is the slot taken.
    ASSERT_EQ(CreateNewStickyNoteOfKind(300, 250, 200, 150, L"PAPER1", L"NULL", L"NULL"), 1);
    HWND first = NoteOfSlot(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pvtest::Describe(first).parent, shell.ListView());
    EXPECT_EQ(gLiveNoteCount, 3);
    // Spelled out instead of built with Section, because this kind brings its own text colour,
    // which Section fixes at the default.
    const std::wstring one =
        L"##1\nObject{x(300),y(250),cx(200),cy(150),txt(\"Text\"),hover(\"NULL\"),launch(\"NULL\"),theme(10),"
        L"alpha(255),coltxt(10271770),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
        L"StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.000000),enable(1)}\n###\n";
    EXPECT_EQ(ReadNoteFile(), pv::EncodeCp936Crlf(FileWith({{1, one}, {2, two}, {5, five}})));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].focus, gMainWindow);
    EXPECT_EQ(tips[0].title, L"组件已创建");
    EXPECT_EQ(tips[0].text, L"");

    // Deleting frees the slot: the section stays with enable 0 and the reset values.
    DeleteStickyNote(NoteOfSlot(2), 2);
    // Deleting takes effect at once: the window is gone before any message is pumped.
    EXPECT_EQ(NoteOfSlot(2), nullptr);
    EXPECT_EQ(gLiveNoteCount, 2);
    // A deleted slot gets cx(140), while DefaultSection has cx(280), so the two texts cannot be
    // exchanged.
    const std::wstring freed =
        L"##2\nObject{x(100),y(100),cx(140),cy(100),txt(\"NULL\"),hover(\"NULL\"),launch(\"NULL\"),theme(0),"
        L"alpha(255),coltxt(1315860),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
        L"StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.000000),enable(0)}\n###\n";
    EXPECT_EQ(ReadNoteFile(), pv::EncodeCp936Crlf(FileWith({{1, one}, {2, freed}, {5, five}})));

    // The freed slot is the next one taken, with the kind's own preset.
    ASSERT_EQ(CreateNewStickyNoteOfKind(10, 10, 100, 60, L"MC_BED", L"NULL", L"NULL"), 2);
    EXPECT_EQ(gStickyNotes[2].launch, L"Pavolet.MC.GameBedUI");
    EXPECT_EQ(gStickyNotes[2].theme, 100);
    // Slots 1, 2 and 5 are in use again, which leaves 3 as the smallest free one. A null kind is
    // accepted and still makes a note.
    ASSERT_EQ(CreateNewStickyNoteOfKind(10, 10, 100, 60, nullptr, L"NULL", L"NULL"), 3);
}

// The overlay's data arrives by two routes: the rectangle as arguments of the creator, the kind
// and its data through the global gPlacementRequest, which therefore has to be filled before the
// call.
TEST_F(NoteWindowTest, PlacementOverlayHandsItsRectangleAndKindToTheNoteCreator) {
    StartShell();
    // The test does not set this pointer itself, so the note code must already have registered its
    // creator.
    ASSERT_NE(gPlacementNoteCreator, nullptr);
    gPlacementRequest.kind = L"T1";
    gPlacementRequest.subKind = L"innerCards";
    gPlacementRequest.data = L"C:\\a card.kxs";
    gPlacementNoteCreator(300, 250, 200, 150);
    HWND note = NoteOfSlot(1);
    ASSERT_NE(note, nullptr);
    const RECT r = pvtest::Describe(note).rect;
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 250);
    // Left, top, width and height become edges: 300 + 200 = 500 and 250 + 150 = 400.
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_EQ(gStickyNotes[1].theme, 1);
    EXPECT_EQ(gStickyNotes[1].innerCards, L"C:\\a card.kxs");
    // The request is global and the fixture does not reset it, so it is emptied here for the tests
    // that follow.
    gPlacementRequest = PlacementRequest{};
}

// The counterpart of the tests that record tips: with the hook empty, a new note has to lead to
// the program's own tip page.
TEST_F(NoteWindowTest, WithoutAHookTheProgramsTipPanelTellsOfTheNewNote) {
    StartShell();
    // The fixture's made-up handle will not do here, since the real tip panel works on the main
    // window.
    HWND main = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"main", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    gMainWindow = main;
    // The page globals are not part of the fixture's clean-up, so they are kept here and put back
    // at the end.
    const wchar_t* const shownPage = gCurrentPage;
    const wchar_t* const previousPage = gPreviousPage;
    gCurrentPage = pv::kPageExtensions;
    gStickyNoteHooks.showTip = nullptr;
    ASSERT_EQ(CreateNewStickyNoteOfKind(50, 60, 120, 80, nullptr, L"NULL", L"NULL"), 1);
    EXPECT_EQ(gCurrentPage, pv::kPageTipPanel);
    EXPECT_STREQ(gTipTitle, L"组件已创建");
    EXPECT_STREQ(gTipText, L"");
    // The page shown before the note was created is remembered as the one to return to.
    EXPECT_EQ(gTipReturnPage, pv::kPageExtensions);
    KillTimer(main, pv::kTimerRepaint);
    DestroyWindow(main);
    gCurrentPage = shownPage;
    gPreviousPage = previousPage;
    gTipTitle = gTipText = gTipReturnPage = nullptr;
}

// A missing file counts as no notes, and the first creation writes it.
TEST_F(NoteWindowTest, FirstNoteWithoutAFileTakesSlotOne) {
    StartShell();
    EXPECT_FALSE(StickyNotesFileExists());
    ASSERT_EQ(CreateNewStickyNoteOfKind(50, 60, 120, 80, L"TS", L"NULL", L"NULL"), 1);
    EXPECT_TRUE(StickyNotesFileExists());
    EXPECT_EQ(gStickyNotes[1].theme, 101);
}

// Creating a note saves the file. This must write the other notes' current records, not read old
// ones from disk over them.
TEST_F(NoteWindowTest, CreatingANoteKeepsOtherNotesUnsavedState) {
    StartShell();
    WriteNoteFile(FileWith({{3, Section(3, 10, 10, 100, 100, L"three", 0, 255)}}));
    Restore();
    gStickyNotes[3].iScale = 2.5;  // a wheel step, saved with the next save
    // Changed in memory alone; the file still says "three" and scale 1 at this point.
    gStickyNotes[3].txt = L"edited";
    ASSERT_EQ(CreateNewStickyNoteOfKind(100, 100, 100, 100, nullptr, L"NULL", L"NULL"), 1);
    EXPECT_EQ(gStickyNotes[3].iScale, 2.5);
    // Emptying the table first means that the values checked below can come from nowhere but the
    // file.
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(3), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[3].iScale, 2.5);
    EXPECT_EQ(gStickyNotes[3].txt, L"edited");
}

TEST_F(NoteWindowTest, ThirtyOneNotesThenTheLimitNotice) {
    StartShell();
    // With nothing deleted in between, the slots are handed out in order, 1 to 30.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(CreateNewStickyNoteOfKind(10 + i, 10, 50, 50, nullptr, L"NULL", L"NULL"), i + 1);
    EXPECT_FALSE(StickyNoteLimitReached());
    EXPECT_FALSE(RefuseNewStickyNoteAtLimit());  // the 31st request opens the overlay
    EXPECT_EQ(FindWindowW(L"#32770", kNoteLimitText), nullptr);
    ASSERT_EQ(CreateNewStickyNoteOfKind(500, 10, 50, 50, nullptr, L"NULL", L"NULL"), 31);
    EXPECT_EQ(gLiveNoteCount, 31);
    // The 32nd request is refused with the notice.
    EXPECT_TRUE(StickyNoteLimitReached());
    EXPECT_TRUE(RefuseNewStickyNoteAtLimit());
    EXPECT_NE(FindWindowW(L"#32770", kNoteLimitText), nullptr);
    // Closed so that the notice found at the end must come from the creator's own refusal.
    CloseNotices(kNoteLimitText);

    // Asked anyway, nothing is created and nothing is written.
    const std::string before = ReadNoteFile();
    // The earlier creations left their tips here; cleared, the list shows whether the refused one
    // adds any.
    tips.clear();
    // Zero is the answer for a refusal, which cannot be mistaken for a slot because slots start at
    // 1.
    EXPECT_EQ(CreateNewStickyNoteOfKind(600, 10, 50, 50, nullptr, L"NULL", L"NULL"), 0);
    EXPECT_EQ(gLiveNoteCount, 31);
    EXPECT_EQ(ReadNoteFile(), before);
    EXPECT_TRUE(tips.empty());
    EXPECT_NE(FindWindowW(L"#32770", kNoteLimitText), nullptr);
}

// Plays a move and a resize by sending the messages of the system's move loop, then reads the
// record back from the file.
TEST_F(NoteWindowTest, MovesAndResizesReachTheFileWithTheirFinalRectangle) {
    StartShell();
    ASSERT_EQ(CreateNewStickyNoteOfKind(200, 200, 160, 100, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    // A move loop: WM_MOVING reports the rectangle before the step; the last step
    // only shows in WM_WINDOWPOSCHANGED.
    SendMessageW(note, WM_ENTERSIZEMOVE, 0, 0);
    RECT proposed{250, 260, 410, 360};
    // The window stands at 240, 250 while WM_MOVING proposes 250, 260. If the position were taken
    // from the window at that message and kept, the file would end up 10 pixels short both ways.
    SetWindowPos(note, nullptr, 240, 250, 160, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(note, WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
    SetWindowPos(note, nullptr, 250, 260, 160, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(note, WM_EXITSIZEMOVE, 0, 0);
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].x, 250);
    EXPECT_EQ(gStickyNotes[1].y, 260);

    SendMessageW(note, WM_ENTERSIZEMOVE, 0, 0);
    // SWP_NOMOVE makes the two zeros for the position meaningless, so just the size changes.
    SetWindowPos(note, nullptr, 0, 0, 300, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(note, WM_EXITSIZEMOVE, 0, 0);
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].cx, 300);
    EXPECT_EQ(gStickyNotes[1].cy, 180);
    RECT region{};
    GetWindowRgnBox(note, &region);
    EXPECT_EQ(region.right, 299);  // the rounded region follows the size (its box stops a pixel short)
}

// Uses real mouse input. The press lands 10 pixels below the note's top edge and the pointer
// travels 100 right and 80 down, so a note at 400, 300 ends at 500, 380.
TEST_F(NoteWindowTest, DraggingTheTopBandMovesTheNote) {
    StartShell();
    ASSERT_EQ(CreateNewStickyNoteOfKind(400, 300, 200, 120, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    // Counted before the drag begins, so the wait below can tell its release from earlier ones.
    const int releases = input.Mouse(WM_LBUTTONUP);
    std::atomic<bool> dragged{false};
    // The move loop blocks the thread that owns the note until the button is released. The mouse
    // must therefore be driven from another thread while this one pumps.
    std::thread mouse([&] {
        pvtest::DragScreen(450, 310, 550, 390, 10);
        dragged = true;
    });
    pvtest::PumpUntil([&] { return dragged.load(); }, 10000);
    // The thread uses local variables by reference, so it has to end before they go out of scope,
    // even if the pump above ran into its time limit.
    mouse.join();
    // The move loop took the release and ended before its handler returned.
    ASSERT_TRUE(input.WaitMouse(WM_LBUTTONUP, releases));
    const RECT r = pvtest::Describe(note).rect;
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 380);
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].x, 500);
    EXPECT_EQ(gStickyNotes[1].y, 380);
}

TEST_F(NoteWindowTest, ResizeBordersFollowAlphaAndTheTextStickerBand) {
    StartShell();
    ASSERT_EQ(CreateNewStickyNoteOfKind(100, 100, 200, 100, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    struct Probe { int x, y; LRESULT hit; };
    // The note covers 100 to 300 across and 100 to 200 down. Two pixels in from the left edge is
    // still border, six pixels in is client area.
    const Probe probes[] = {
        {101, 101, HTTOPLEFT},   {298, 101, HTTOPRIGHT}, {101, 198, HTBOTTOMLEFT}, {298, 198, HTBOTTOMRIGHT},
        {102, 150, HTLEFT},      {297, 150, HTRIGHT},    {200, 102, HTTOP},        {200, 197, HTBOTTOM},
        {200, 150, HTCLIENT},    {106, 150, HTCLIENT},
    };
    // WM_NCHITTEST carries screen coordinates, unlike the client coordinates of the mouse
    // messages.
    auto hit = [&](int x, int y) { return SendMessageW(note, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    for (const Probe& p : probes) EXPECT_EQ(hit(p.x, p.y), p.hit) << p.x << "," << p.y;

    // Nearly transparent: no borders until a right double-click lifted it.
    gStickyNotes[1].alpha = 3;
    EXPECT_EQ(hit(101, 101), HTCLIENT);
    EXPECT_EQ(hit(200, 197), HTCLIENT);
    gStickyNotes[1].seeThroughLifted = 1;
    EXPECT_EQ(hit(101, 101), HTTOPLEFT);

    // The text sticker's borders sit on the band between 23% and 68% of its height.
    gStickyNotes[1].alpha = 255;
    gStickyNotes[1].theme = 101;
    // The note is 100 high with its top at 100, so the band runs from 123 to 168. At the top, 126
    // is 3 pixels inside and hits the border, while 128 is 5 inside and does not. At the bottom,
    // 164 is 4 inside and hits, while 162 is 6 inside and does not.
    EXPECT_EQ(hit(200, 126), HTTOP);
    EXPECT_EQ(hit(200, 128), HTCLIENT);
    EXPECT_EQ(hit(200, 164), HTBOTTOM);
    EXPECT_EQ(hit(200, 162), HTCLIENT);
}

TEST_F(NoteWindowTest, HoverFadeAndPopAnimationRunOnTheirTimers) {
    StartShell();
    ASSERT_EQ(CreateNewStickyNoteOfKind(300, 300, 200, 100, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    // Reads the alpha the window really has, which the fades change apart from the record's own
    // value.
    auto alpha = [&] {
        BYTE a = 0;
        GetLayeredWindowAttributes(note, nullptr, &a, nullptr);
        return a;
    };
    // The timers' ticks are sent here; their periods never come round during the test.
    constexpr UINT kNever = 3'600'000;
    // The timer is set for real, though it will not fire for an hour, so that KillTimer can later
    // tell whether the handler ended it: it returns FALSE for a timer that no longer exists.
    SetTimer(note, kNoteTimerFadeIn, kNever, nullptr);
    ASSERT_TRUE(pvtest::FireTimer(note, kNoteTimerFadeIn, 30));
    EXPECT_EQ(alpha(), 60);
    EXPECT_EQ(gStickyNotes[1].fadeStep, 30);
    // Each fade ends its own timer (a timer still running could be killed here).
    EXPECT_FALSE(KillTimer(note, kNoteTimerFadeIn));
    SetTimer(note, kNoteTimerFadeOut, kNever, nullptr);
    // One tick fewer than the fade in, so the step goes from 30 down to 1 rather than to 0.
    ASSERT_TRUE(pvtest::FireTimer(note, kNoteTimerFadeOut, 29));
    EXPECT_EQ(alpha(), 1);
    EXPECT_EQ(gStickyNotes[1].fadeStep, 1);
    EXPECT_FALSE(KillTimer(note, kNoteTimerFadeOut));
    // The reload brings the record's alpha back.
    SendMessageW(note, pv::kMsgStickyNoteReload, 0, 0);
    EXPECT_EQ(alpha(), 255);

    // The pop shrinks the note a little, then gives it its exact geometry back.
    int smallest = 200;
    SetTimer(note, kNoteTimerPop, kNever, nullptr);
    // Ticks until the pop is back at rest, where it ends its timer.
    for (int i = 0; i < 60 && (i == 0 || gStickyNotes[1].popProgress != 0); ++i) {
        ASSERT_TRUE(pvtest::FireTimer(note, kNoteTimerPop));
        // Keeps the narrowest width seen, since the note is back at full size when the loop ends.
        smallest = std::min<int>(smallest, pvtest::Describe(note).rect.right - pvtest::Describe(note).rect.left);
    }
    EXPECT_LT(smallest, 200);
    const RECT r = pvtest::Describe(note).rect;
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(gStickyNotes[1].popProgress, 0);
    // The record has to keep the resting geometry during the animation. Had the shrunken rectangle
    // been stored, the note would end up smaller after each pop.
    EXPECT_EQ(gStickyNotes[1].x, 300);
    EXPECT_EQ(gStickyNotes[1].cx, 200);
}

// Checks each frame of the pop, where the test above just looks for some shrinking and the return
// to rest.
TEST_F(NoteWindowTest, PopAnimationPlacesEveryStepOnTheCurve) {
    StartShell();
    ASSERT_EQ(CreateNewStickyNoteOfKind(300, 300, 200, 100, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    // x - v, y - v, cx + 2v, cy + 2v with the eased v unrounded, each truncated.
    const RECT steps[] = {{301, 301, 197, 97}, {302, 302, 195, 95}, {303, 303, 193, 93}, {303, 303, 192, 92},
                          {304, 304, 190, 90}, {304, 304, 190, 90}, {304, 304, 190, 90}, {304, 304, 191, 91},
                          {303, 303, 193, 93}, {302, 302, 195, 95}, {300, 300, 199, 99}};
    // The rows hold left, top, width and height, so right and bottom stand for sizes. The first
    // row fits a v such as -1.25: 300 + 1.25 gives 301 and 200 - 2.5 gives 197. Rounding v to -1
    // first would give 198. The last row fits -0.25: the left edge is 300 already, but the width
    // is 199.
    for (const RECT& step : steps) {
        SendMessageW(note, WM_TIMER, kNoteTimerPop, 0);
        const RECT r = pvtest::Describe(note).rect;
        SCOPED_TRACE(gStickyNotes[1].popProgress);
        EXPECT_EQ(r.left, step.left);
        EXPECT_EQ(r.top, step.top);
        EXPECT_EQ(r.right - r.left, step.right);
        EXPECT_EQ(r.bottom - r.top, step.bottom);
    }
    // The first step above zero gives the exact geometry back.
    SendMessageW(note, WM_TIMER, kNoteTimerPop, 0);
    const RECT r = pvtest::Describe(note).rect;
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_EQ(gStickyNotes[1].popProgress, 0);
}

// Covers what a note passes on through the hooks: the inner card header at each reload, and mouse
// messages together with the slot.
TEST_F(NoteWindowTest, ReloadEnablesTheRecordAndReadsTheInnerCardHeader) {
    StartShell();
    std::vector<int> headers;
    gStickyNoteHooks.readInnerCardHeader = [&](int slot) { headers.push_back(slot); };
    std::vector<std::pair<UINT, int>> actions;
    gStickyNoteHooks.mouse = [&](HWND, UINT message, WPARAM, LPARAM, int slot) -> LRESULT {
        actions.push_back({message, slot});
        return 0;
    };
    ASSERT_EQ(CreateNewStickyNoteOfKind(300, 300, 200, 100, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    // Nothing pumps between the creation and this check, so the reload must have been handled
    // before CreateNewStickyNoteOfKind returned.
    EXPECT_EQ(headers, std::vector<int>{1});  // the reload posted at creation
    // Both values are changed behind the window's back; the reload has to set enable to 1 again
    // and apply the new alpha.
    gStickyNotes[1].enable = 0;
    gStickyNotes[1].alpha = 90;
    SendMessageW(note, pv::kMsgStickyNoteReload, 0, 0);
    EXPECT_EQ(gStickyNotes[1].enable, 1);
    BYTE a = 0;
    GetLayeredWindowAttributes(note, nullptr, &a, nullptr);
    EXPECT_EQ(a, 90);
    EXPECT_EQ(headers.size(), 2u);

    SendMessageW(note, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(note, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], (std::pair<UINT, int>{WM_RBUTTONUP, 1}));
    EXPECT_EQ(actions[1].first, static_cast<UINT>(WM_MOUSEWHEEL));
}

// Closing differs from deleting: a deleted slot is written with enable(0), whereas here the
// sections must keep enable(1), or the next start would have nothing to restore.
TEST_F(NoteWindowTest, ShutdownCommandClosesEveryNoteWithoutTouchingTheFile) {
    StartShell();
    for (int i = 0; i < 3; ++i) CreateNewStickyNoteOfKind(100 * i, 100, 80, 80, nullptr, L"NULL", L"NULL");
    const std::string before = ReadNoteFile();
    ASSERT_EQ(OurNotes().size(), 3u);
    ShutDownStickyNotes();
    // The notes close on posted messages, so they still exist until the queue has been pumped.
    ASSERT_TRUE(pvtest::PumpPosted());  // the messages it posted to the notes
    EXPECT_TRUE(OurNotes().empty());
    EXPECT_EQ(gLiveNoteCount, 0);
    EXPECT_EQ(ReadNoteFile(), before);
}

TEST_F(NoteWindowTest, WithTheIconsHiddenNotesLiveInTheShellView) {
    StartShell(/*iconsHidden=*/true);
    ASSERT_EQ(CreateNewStickyNoteOfKind(100, 100, 80, 80, nullptr, L"NULL", L"NULL"), 1);
    HWND list = shell.ListView();
    // A child of a hidden window is not shown, so the note goes one level up, to the parent of the
    // icon list.
    EXPECT_EQ(pvtest::Describe(NoteOfSlot(1)).parent, GetParent(list));
}

// On this path the note has no shell parent to keep it below other windows, so it has to hold its
// place at the bottom of the z-order itself.
TEST_F(NoteWindowTest, OnTheLegacyPathANoteStaysTopLevelAtTheBottom) {
    StartShell();
    gLegacyWindows = 1;
    ASSERT_EQ(CreateNewStickyNoteOfKind(100, 100, 80, 80, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    EXPECT_EQ(pvtest::Describe(note).parent, GetDesktopWindow());
    HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    // Asks for the top on purpose; the note has to turn this into staying below.
    SetWindowPos(note, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    bool noteBelow = false;
    // GW_HWNDNEXT steps downwards in the z-order, so meeting the note on this walk proves that it
    // lies under the other window.
    for (HWND w = GetWindow(other, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) noteBelow |= (w == note);
    EXPECT_TRUE(noteBelow);
    DestroyWindow(other);
}

}  // namespace

namespace {

// The real program with the stand-in shell: notes come back from a prepared file.
class NoteProgramTest : public testing::Test {
protected:
    // Order matters: a program left from an earlier run is stopped before its data folder is
    // replaced, and the files and the shell are in place before a test starts a new one.
    void SetUp() override {
        pvtest::KillAllPavolet();
        pvtest::ResetDataFolder();
        CreateDirectoryW(pvtest::DataDir().c_str(), nullptr);
        CreateDirectoryW(NotesDir().c_str(), nullptr);
        pvtest::WriteBytes(pvtest::SettingsPath(), pvtest::SettingsText(1017));
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        // The program goes first, while the shell windows that hold its notes still exist.
        pvtest::KillAllPavolet();
        shell.Stop();
    }
    static std::wstring NotesDir() { return pvtest::DataDir() + L"\\Components"; }
    static std::wstring NotesFile() { return NotesDir() + L"\\Pavolet_StickyNotes.kxs"; }

    // Asked afresh at each call, because the program creates and destroys its notes while the test
    // runs.
    std::vector<HWND> ProgramNotes() const {
        std::vector<HWND> notes;
        for (const pvtest::WindowInfo& w : pvtest::ChildWindows(shell.ListView()))
            if (w.pid == program.Pid() && w.className == kStickyNoteClass) notes.push_back(w.hwnd);
        return notes;
    }
    // The program's note table is out of reach from this process, but the slot kept in the
    // window's user data can be read across processes.
    HWND ProgramNote(int slot) const {
        for (HWND note : ProgramNotes())
            if (GetWindowLongPtrW(note, GWLP_USERDATA) == slot) return note;
        return nullptr;
    }

    pvtest::DesktopShell shell;
    pvtest::Program program;
};

// Takes stored notes through a start, a drag and a second start. Texts with escapes, a cut path
// and a note with enable(2) are included because the rewrite must give them back unchanged.
TEST_F(NoteProgramTest, StoredNotesComeBackAndAMoveRewritesOnlyTheirPlace) {
    const std::wstring one = Section(1, 20, 40, 220, 110, L"你好%20世界%10第二行%23\\\"引\\\"", 10, 200,
                                     L"Pt{p(0,0)}Pt{p(220,0)}Pt{p(0,110)}");
    const std::wstring four = Section(4, 60, 400, 180, 90, L"sticker", 101, 255);
    std::wstring seven = Section(7, 300, 880, 150, 80, L"locked", 1, 255);
    seven.replace(seven.find(L"enable(1)"), 9, L"enable(2)");
    const std::wstring file = FileWith({{1, one}, {4, four}, {7, seven}});
    pvtest::WriteBytes(NotesFile(), pvtest::ToCp936Crlf(file));

    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // input before the main window's first show can lose to it
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramNotes().size() == 3; }));
    struct Expect { int slot; RECT rect; };
    // The rectangles are the file's values turned into edges: for slot 1, 20 + 220 = 240 and 40 +
    // 110 = 150.
    for (const Expect& e : {Expect{1, {20, 40, 240, 150}}, Expect{4, {60, 400, 240, 490}}, Expect{7, {300, 880, 450, 960}}}) {
        SCOPED_TRACE(e.slot);
        HWND note = ProgramNote(e.slot);
        ASSERT_NE(note, nullptr);
        const pvtest::WindowInfo w = pvtest::Describe(note);
        EXPECT_EQ(w.parent, shell.ListView());
        EXPECT_EQ(w.title, kStickyNoteTitle);
        EXPECT_TRUE(EqualRect(&w.rect, &e.rect)) << w.rect.left << "," << w.rect.top << "," << w.rect.right << ","
                                                 << w.rect.bottom;
    }
    // The window can exist before its transparency is set, so this is polled instead of read once.
    ASSERT_TRUE(pvtest::WaitFor([&] { return pvtest::Describe(ProgramNote(1)).hasAlpha; }));
    EXPECT_EQ(pvtest::Describe(ProgramNote(1)).alpha, 200);
    // Starting the program and restoring the notes must leave the file as it was.
    EXPECT_EQ(pvtest::ReadBytes(NotesFile()), pvtest::ToCp936Crlf(file));

    // Drag note 1 by its top band 90 pixels right and 60 down; the program may be busy
    // repainting the hovered note when the press arrives.
    ASSERT_TRUE(pvtest::DragWindowByMoveLoop(ProgramNote(1), 60, 48, 150, 108, 10));
    std::wstring moved = file;
    // The drag goes from 60, 48 to 150, 108, so 20 becomes 110 and 40 becomes 100. Nothing but
    // these 11 characters may differ, which also holds the other notes and the escapes to their
    // old bytes.
    moved.replace(moved.find(L"x(20),y(40)"), 11, L"x(110),y(100)");
    ASSERT_TRUE(pvtest::WaitFor([&] { return pvtest::ReadBytes(NotesFile()) == pvtest::ToCp936Crlf(moved); }, 5000))
        << pvtest::ReadBytes(NotesFile());
    const RECT r = pvtest::Describe(ProgramNote(1)).rect;
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 100);

    // The next start finds it where it was left.
    program.Kill();
    pvtest::Program again;
    ASSERT_TRUE(again.Start());
    ASSERT_NE(again.WaitForMainWindow(), nullptr);
    // ProgramNotes filters by the first program's process id, so the second run needs its own
    // search.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& w : pvtest::ChildWindows(shell.ListView()))
            if (w.pid == again.Pid() && GetWindowLongPtrW(w.hwnd, GWLP_USERDATA) == 1) return w.rect.left == 110;
        return false;
    }));
}

TEST_F(NoteProgramTest, ARunAfterACrashRestoresNoNote) {
    // The file does hold an enabled note, so finding none later means that the restore was
    // skipped, not that there was nothing to show.
    pvtest::WriteBytes(NotesFile(), pvtest::ToCp936Crlf(FileWith({{2, Section(2, 20, 40, 220, 110, L"x", 0, 255)}})));
    const std::string crashed = pvtest::SettingsText(1017, 0, 0, /*crashState=*/1);
    pvtest::WriteBytes(pvtest::SettingsPath(), crashed);
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // the start-up restore is over
    EXPECT_TRUE(ProgramNotes().empty());
    // The mark stays until the recovery is confirmed.
    EXPECT_EQ(pvtest::ReadBytes(pvtest::SettingsPath()), crashed);
}

// Starting without a notes file is no error, and the start must not create one either.
TEST_F(NoteProgramTest, NoFileNoNotes) {
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // the start-up restore is over
    EXPECT_TRUE(ProgramNotes().empty());
    EXPECT_FALSE(pvtest::FileExists(NotesFile()));
}

}  // namespace

namespace {

// The started program's own hook-up: a click runs the launch, the right button opens the
// bar (a locked note's only after its password) and "删除" frees the slot.
TEST_F(NoteProgramTest, ClicksAndTheActionBarWorkInTheStartedProgram) {
    // Left of the main window, which the program centres on the screen.
    std::wstring two = Section(2, 20, 300, 200, 120, L"two", 0, 255);
    // Gives note 2 something to run on a left click; 14 is the length of the replaced
    // launch("NULL").
    two.replace(two.find(L"launch(\"NULL\")"), 14, L"launch(\"Pavolet.emitter:Love\")");
    std::wstring three = Section(3, 20, 600, 200, 120, L"locked", 0, 255);
    // The value 2 marks the note as locked, which puts the password in front of its action bar.
    three.replace(three.find(L"enable(1)"), 9, L"enable(2)");
    const std::wstring file = FileWith({{2, two}, {3, three}});
    pvtest::WriteBytes(NotesFile(), pvtest::ToCp936Crlf(file));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // input before the main window's first show can lose to it
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramNotes().size() == 2; }));
    auto programWindow = [&](const wchar_t* cls, const wchar_t* title) {
        return pvtest::FindTopLevel(cls, title, program.Pid());
    };

    // Note 2 covers 20 to 220 across and 300 to 420 down, so this point lies well inside it, away
    // from the borders and the top band.
    pvtest::ClickScreen(120, 380);
    auto emitter = [&] { return programWindow(L"Pavolet.Class.emitter", L"Pavolet.emitter").has_value(); };
    EXPECT_TRUE(pvtest::WaitFor(emitter));
    ASSERT_TRUE(pvtest::WaitFor([&] { return !emitter(); }));  // it lies over the note while it lives

    // The locked note asks for its password first; closed, it opens no bar.
    pvtest::ClickScreen(120, 680, true);
    std::optional<pvtest::WindowInfo> keypad;
    ASSERT_TRUE(pvtest::WaitFor([&] { return (keypad = programWindow(L"Pavolet.Class.Password", L"Pavolet.Password")).has_value(); }));
    PostMessageW(keypad->hwnd, WM_CLOSE, 0, 0);
    // The next click must wait until the keypad has really gone, as closing was merely posted to
    // it.
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindow(keypad->hwnd); }));
    pvtest::ClickScreen(120, 380, true);
    std::optional<pvtest::WindowInfo> bar;
    // Finding the window is not enough: the click below is measured from the bar's corner, so the
    // bar must have its full width first.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        bar = programWindow(L"Pavolet.ComBox.Class", L"Pavolet.ComBox");
        return bar && bar->rect.right - bar->rect.left == 220;
    }));
    EXPECT_EQ(bar->rect.left, 120);  // the locked note opened none at y 680
    EXPECT_EQ(bar->rect.top, 380);
    EXPECT_EQ(bar->rect.bottom - bar->rect.top, 59);

    pvtest::ClickScreen(120 + 187, 380 + 26);
    // The expected slot is a default section with cx 140, the width a deletion leaves, and the
    // launch text is back to "NULL" as well. Note 3 has to keep its enable(2).
    std::wstring freed = DefaultSection(2);
    freed.replace(freed.find(L"cx(280)"), 7, L"cx(140)");
    const std::string expected = pvtest::ToCp936Crlf(FileWith({{2, freed}, {3, three}}));
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ReadBytes(NotesFile()) == expected; }, 5000))
        << pvtest::ReadBytes(NotesFile());
    EXPECT_TRUE(pvtest::WaitFor([&] { return ProgramNote(2) == nullptr; }));
    EXPECT_NE(ProgramNote(3), nullptr);
}

// The started program's "外观": the appearance window at the note's size, whose magnifier
// clicks cut the note and reach the file at once.
TEST_F(NoteProgramTest, TheActionBarsAppearanceOpensTheCutEditorInTheStartedProgram) {
    pvtest::WriteBytes(NotesFile(), pvtest::ToCp936Crlf(FileWith({{2, Section(2, 20, 300, 200, 120, L"two", 0, 255)}})));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // input before the main window's first show can lose to it
    // The click goes to a fixed screen point, so the note must be visible and at its stored place
    // first.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        const HWND note = ProgramNote(2);
        const pvtest::WindowInfo info = pvtest::Describe(note);
        return note && info.visible && info.rect.left == 20 && info.rect.top == 300;
    }));
    auto programWindow = [&](const wchar_t* cls, const wchar_t* title) {
        return pvtest::FindTopLevel(cls, title, program.Pid());
    };
    pvtest::ClickScreen(120, 380, true);
    ASSERT_TRUE(pvtest::WaitFor([&] {
        const auto bar = programWindow(L"Pavolet.ComBox.Class", L"Pavolet.ComBox");
        return bar && bar->rect.right - bar->rect.left == 220;
    }));
    pvtest::ClickScreen(120 + 135, 380 + 26);
    std::optional<pvtest::WindowInfo> editor;
    ASSERT_TRUE(pvtest::WaitFor([&] { return (editor = programWindow(kAppearanceClass, kAppearanceTitle)) && editor->visible; }));
    EXPECT_EQ(editor->rect.right - editor->rect.left, 400);
    // Twice the note's height plus 145 for the rest of the window: 240 + 145 = 385. The width is
    // likewise twice the note's 200.
    EXPECT_EQ(editor->rect.bottom - editor->rect.top, 120 * 2 + 145);

    // Painted (the bottom band), so its controls are there to take the clicks.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        return pvtest::ScreenPixel(editor->rect.left + 200, editor->rect.bottom - 20) == RGB(0xFB, 0xFB, 0xFB);
    }));
    // Clicks in quick succession: each adds the point it was made at, wherever the cursor is
    // by the time the program handles it.
    for (POINT p : {POINT{40, 40}, POINT{200, 40}, POINT{40, 100}}) pvtest::ClickScreen(editor->rect.left + p.x, editor->rect.top + p.y);
    EXPECT_TRUE(pvtest::WaitFor([&] {
        // The editor shows the note at double size, so the points are halved: 40, 40 becomes 20,
        // 20, then 200, 40 becomes 100, 20 and 40, 100 becomes 20, 50. They are stored in the
        // order of the clicks.
        return pvtest::ReadBytes(NotesFile()).find("PathPt(\"Pt{p(20,20)}Pt{p(100,20)}Pt{p(20,50)}\")") != std::string::npos;
    })) << pvtest::ReadBytes(NotesFile());
    // The points are in the file although the editor is still open, so saving does not wait for
    // the button clicked next.
    EXPECT_TRUE(IsWindow(editor->hwnd));
    pvtest::ClickScreen(editor->rect.left + 200 + 50 - 15 + 17, editor->rect.bottom - 60 + 17);  // done
    EXPECT_TRUE(pvtest::WaitFor([&] { return !IsWindow(editor->hwnd); }));
}

}  // namespace
