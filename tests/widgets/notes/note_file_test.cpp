/*
 * Saves and loads the sticky note table through a real file in a folder set up for each test,
 * comparing raw bytes where the format matters and record fields where the meaning does. The table
 * is global, so a test that reloads what it saved resets the table in between; otherwise old
 * memory could pass for loaded data. Damage and failed saves also show notices, which the tests
 * count or close so that they do not leak into a later test.
 */
#include "widgets/notes/note_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "markup/kxs_document.h"
#include "note_test_util.h"
#include "support/harness/harness.h"
#include "widgets/notes/note_notice.h"

using notetest::DefaultSection;
using notetest::ReadNoteFile;
using notetest::UseNoteFolder;
using notetest::WriteNoteFile;

namespace {

// The name is searched for the marker rather than compared whole, because the kept copy has a
// further part after ".kxs.bad-".
std::vector<std::filesystem::path> KeptAside() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(gDataPaths.componentsDir))
        if (entry.path().filename().wstring().find(L".kxs.bad-") != std::wstring::npos) found.push_back(entry.path());
    return found;
}

// The shared opening of two notices: one goes on to name the copy that was made, the other says
// that no copy could be made either.
const std::wstring kUnreadableNotice = L"文件无法读取";

}  // namespace

TEST(StickyNotesFile, IsWrittenWholeInCodePage936WithCrLf) {
    UseNoteFolder(L"format");
    StickyNoteRecord& n = gStickyNotes[2];
    n.enable = 1;
    n.x = -40;
    n.y = 20;
    n.cx = 300;
    n.cy = 120;
    n.txt = L"你好 世界\n#1 \"q\"\r";
    n.hover = L"";
    n.launch = L"C:\\My Links\\#a \"b\".lnk";
    n.innerCards = L"C:\\a b\\#c.kxs";
    n.theme = 10;
    n.coltxt = 0x9CBC1A;
    n.PathPt = {{0, 0}, {30, 0}, {0, 40}};
    n.iScale = 1.5;
    ASSERT_TRUE(SaveStickyNotes());

    // In the quoted texts a blank becomes %20, a line feed %10, # becomes %23 and a quote gets a
    // backslash, while the final carriage return is dropped and single backslashes in paths stay
    // as they are. An empty hover is written as "NULL". The colour is decimal: 0x9CBC1A is
    // 10271770.
    std::wstring expected = DefaultSection(1);
    expected +=
        L"##2\nObject{x(-40),y(20),cx(300),cy(120),txt(\"你好%20世界%10%231%20\\\"q\\\"\"),hover(\"NULL\"),"
        L"launch(\"C:\\My%20Links\\%23a%20\\\"b\\\".lnk\"),theme(10),alpha(255),coltxt(10271770),cardsid(0),"
        L"innerCards(\"C:\\a%20b\\%23c.kxs\"),QuickLaunchCards(\"NULL\"),StatusDescription(\"NULL\"),"
        L"PathPt(\"Pt{p(0,0)}Pt{p(30,0)}Pt{p(0,40)}\"),iScale(1.500000),enable(1)}\n###\n";
    for (int slot = 3; slot <= 31; ++slot) expected += DefaultSection(slot);
    EXPECT_EQ(ReadNoteFile(), pv::EncodeCp936Crlf(expected));
    // Saving escapes copies: the record keeps its plain texts.
    EXPECT_EQ(n.innerCards, L"C:\\a b\\#c.kxs");
    EXPECT_EQ(n.txt, L"你好 世界\n#1 \"q\"\r");
    EXPECT_EQ(n.hover, L"");
}

TEST(StickyNotesFile, RoundTripsTextsEscapesAndOutlines) {
    UseNoteFolder(L"roundtrip");
    StickyNoteRecord& n = gStickyNotes[5];
    n.enable = 2;
    n.x = 11;
    n.y = 12;
    n.cx = 13;
    n.cy = 14;
    // The last character is a backslash at the end of a quoted value, where it could be mistaken
    // for the start of an escaped quote; it has to come back as text.
    n.txt = L"第一行 a#b\r\n\"引号\" 100%20 (括号)\\";
    n.hover = L"";
    n.launch = L"Pavolet.dohover: enchantment #1";
    n.QuickLaunchCards = L"C:\\q l\\x.kxs";
    n.StatusDescription = L"C:\\s d\\#click.kxs";
    n.theme = 101;
    n.alpha = 3;
    n.coltxt = 0x00FF00;
    n.cardsid = 7;
    n.PathPt = {{10, 20}, {30, 40}, {50, 60}};
    n.iScale = 2.25;
    StickyNoteRecord& two = gStickyNotes[6];
    two.enable = 1;
    two.PathPt = {{1, 2}, {3, 4}};
    ASSERT_TRUE(SaveStickyNotes());
    const std::string first = ReadNoteFile();

    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(5), kNoteSlotInUse);
    const StickyNoteRecord& r = gStickyNotes[5];
    EXPECT_EQ(r.enable, 2);
    EXPECT_EQ(r.x, 11);
    EXPECT_EQ(r.y, 12);
    EXPECT_EQ(r.cx, 13);
    EXPECT_EQ(r.cy, 14);
    // The carriage return is dropped; the typed "%20" comes back as a blank ('%' has no escape).
    EXPECT_EQ(r.txt, L"第一行 a#b\n\"引号\" 100  (括号)\\");
    // An empty text is saved as "NULL", so after a reload the two can no longer be told apart.
    EXPECT_EQ(r.hover, L"NULL");
    EXPECT_EQ(r.launch, L"Pavolet.dohover: enchantment #1");
    EXPECT_EQ(r.QuickLaunchCards, L"C:\\q l\\x.kxs");
    EXPECT_EQ(r.StatusDescription, L"C:\\s d\\#click.kxs");
    EXPECT_EQ(r.theme, 101);
    EXPECT_EQ(r.alpha, 3);
    EXPECT_EQ(r.coltxt, 0x00FF00u);
    EXPECT_EQ(r.cardsid, 7);
    EXPECT_DOUBLE_EQ(r.iScale, 2.25);
    ASSERT_EQ(r.PathPt.size(), 3u);
    EXPECT_EQ(r.PathPt[0].x, 10);
    EXPECT_EQ(r.PathPt[1].y, 40);
    EXPECT_EQ(r.PathPt[2].x, 50);
    EXPECT_EQ(r.PathPt[2].y, 60);
    // Two points are no outline.
    ASSERT_EQ(LoadStickyNote(6), kNoteSlotInUse);
    EXPECT_TRUE(gStickyNotes[6].PathPt.empty());

    // Read back and written again, the file is the same byte for byte.
    for (int slot = 1; slot <= 31; ++slot) LoadStickyNote(slot);
    ASSERT_TRUE(SaveStickyNotes());
    // Slot 6 was saved with two points and reloaded with none, so equal bytes also show that the
    // first save had already written the short outline just like an empty one.
    EXPECT_EQ(ReadNoteFile(), first);
}

TEST(StickyNotesFile, CharacterOutsideCodePage936BecomesAQuestionMark) {
    UseNoteFolder(L"cp936");
    gStickyNotes[1].enable = 1;
    // The literal is split because b is a hex digit and would otherwise be read as part of the \x
    // escape.
    gStickyNotes[1].txt = L"a\x0E01" L"b";
    gStickyNotes[31].enable = 1;
    ASSERT_TRUE(SaveStickyNotes());
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].txt, L"a?b");
    EXPECT_EQ(LoadStickyNote(31), kNoteSlotInUse);
}

TEST(StickyNotesFile, SlotReadsOnlyItsOwnSection) {
    UseNoteFolder(L"prefix");
    // Slot 1 missing: its header prefix matches "##10" first.
    WriteNoteFile(
        L"##2\nObject{x(2),txt(\"two\"),enable(0)}\n###\n"
        L"##10\nObject{x(10),y(11),txt(\"ten\"),enable(1)}\n###\n");
    // "##1" is also the start of "##10", so the whole header has to match. A prefix match would
    // load x as 10 instead of leaving the default 100.
    EXPECT_EQ(LoadStickyNote(1), kNoteSlotFree);
    EXPECT_EQ(gStickyNotes[1].txt, L"NULL");
    EXPECT_EQ(gStickyNotes[1].x, 100);
    EXPECT_EQ(LoadStickyNote(2), kNoteSlotFree);
    EXPECT_EQ(gStickyNotes[2].x, 100);  // a free slot is left as it was
    ASSERT_EQ(LoadStickyNote(10), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[10].txt, L"ten");
    EXPECT_EQ(gStickyNotes[10].y, 11);
    EXPECT_EQ(gStickyNotes[10].cx, 280);  // a missing key keeps the value

    // Slots 1 and 10 in use: each reads its own.
    WriteNoteFile(
        L"##1\nObject{x(1),txt(\"one\"),enable(1)}\n###\n"
        L"##10\nObject{x(10),txt(\"ten\"),enable(1)}\n###\n");
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].txt, L"one");
    EXPECT_EQ(gStickyNotes[1].x, 1);
}

TEST(StickyNotesFile, BadInputGivesDefaultsNeverACrash) {
    UseNoteFolder(L"bad");
    EXPECT_EQ(LoadStickyNote(1), kNoteFileMissing);
    EXPECT_EQ(gStickyNotes[1].txt, L"NULL");
    // The file is still missing here, yet the answer is "free" and not "file missing": a slot
    // number outside 1 to 31 is turned down whatever the state of the file.
    EXPECT_EQ(LoadStickyNote(0), kNoteSlotFree);
    EXPECT_EQ(LoadStickyNote(32), kNoteSlotFree);

    // Section 1 goes over the upper limits (99.5 becomes 3.8, 4000 becomes 255) and section 2
    // under the lower ones (both become 0). Of the four points one is unreadable, which leaves
    // three, just enough for an outline. Section 3 breaks off inside its object.
    WriteNoteFile(
        L"##1\nObject{enable(1),iScale(99.5),alpha(4000),PathPt(\"Pt{p(1,2)}Pt{p(x)}Pt{p(3,4)}Pt{p(5,6)}\")}\n###\n"
        L"##2\nObject{enable(1),iScale(-2.0),alpha(-3)}\n###\n"
        L"##3\nObject{enable(1),x(5");
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_DOUBLE_EQ(gStickyNotes[1].iScale, 3.8);
    EXPECT_EQ(gStickyNotes[1].alpha, 255);
    EXPECT_EQ(gStickyNotes[1].PathPt.size(), 3u);  // the unreadable point is skipped
    EXPECT_EQ(gStickyNotes[1].txt, L"");           // a missing text key reads as empty
    ASSERT_EQ(LoadStickyNote(2), kNoteSlotInUse);
    EXPECT_DOUBLE_EQ(gStickyNotes[2].iScale, 0.0);
    EXPECT_EQ(gStickyNotes[2].alpha, 0);
    // A section that cannot be parsed is a free slot (and the file is kept aside).
    EXPECT_EQ(LoadStickyNote(3), kNoteSlotFree);
    pvtest::CloseOwnNotices(kUnreadableNotice);
}

TEST(StickyNotesFile, DamagedFileIsKeptAsideOnceBeforeTheSaveWritesOverIt) {
    UseNoteFolder(L"damaged");
    WriteNoteFile(L"##1\nObject{x(7),txt(\"one\"),enable(1)}\n###\n"
                  L"##2\nObject{txt(\"cut short");
    const std::string damaged = notetest::ReadNoteFile();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_TRUE(KeptAside().empty());  // a readable slot is no reason
    EXPECT_EQ(LoadStickyNote(2), kNoteSlotFree);
    // The second load of the same damaged slot must not make another copy or show another notice;
    // both are counted below.
    EXPECT_EQ(LoadStickyNote(2), kNoteSlotFree);
    ReadUnreadStickyNotes();  // sections 3 to 31 are missing: free, not damage

    const auto aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(pvtest::ReadBytes(aside[0].wstring()), damaged);
    EXPECT_EQ(pvtest::CloseOwnNotices(kUnreadableNotice + L",已另存为:\n"), 1);  // told once

    ASSERT_TRUE(SaveStickyNotes());
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].x, 7);
    // The save replaced the note file itself, but the copy still holds the damaged bytes, so the
    // cut-off text of slot 2 can still be recovered by hand.
    EXPECT_EQ(pvtest::ReadBytes(aside[0].wstring()), damaged);
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST(StickyNotesFile, FileThatCannotBeOpenedIsNeverWrittenOver) {
    UseNoteFolder(L"unopenable");
    WriteNoteFile(DefaultSection(1, 1));
    const std::string before = notetest::ReadNoteFile();
    // Share mode 0 makes every other attempt to open the file fail for as long as this handle is
    // open.
    HANDLE lock = CreateFileW(StickyNotesFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LoadStickyNote(1), kNoteSlotFree);
    EXPECT_EQ(pvtest::CloseOwnNotices(kUnreadableNotice + L",也无法另存"), 1);
    CloseHandle(lock);

    // The slots read as free, but the save that would turn them into empty slots is refused.
    EXPECT_FALSE(SaveStickyNotes());
    EXPECT_EQ(pvtest::CloseOwnNotices(kNoteSaveFailedText), 1);
    EXPECT_EQ(notetest::ReadNoteFile(), before);
}

TEST(StickyNotesFile, SaveKeepsNotesThatWereNeverReadInThisRun) {
    UseNoteFolder(L"unread");
    WriteNoteFile(DefaultSection(1) + DefaultSection(2) +
                  L"##3\nObject{x(33),txt(\"kept\"),enable(1)}\n###\n");
    // A start that restored nothing (crash recovery) and then changed slot 1.
    gStickyNotes[1].enable = 1;
    gStickyNotes[1].txt = L"new";
    // Marks slot 1 as already read, so the save takes it from the table. Slot 3 stays unmarked: a
    // save writes all 31 sections, so its section has to be fetched from the file first or it
    // would be replaced by defaults.
    gStickyNotes[1].fileRead = 1;
    ASSERT_TRUE(SaveStickyNotes());
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(3), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[3].txt, L"kept");
    EXPECT_EQ(gStickyNotes[3].x, 33);
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].txt, L"new");
}

TEST(StickyNotesFile, FailedSaveLeavesTheFileAndTellsTheUser) {
    UseNoteFolder(L"readonly");
    gStickyNotes[1].enable = 1;
    ASSERT_TRUE(SaveStickyNotes());
    const std::string before = ReadNoteFile();
    // With the folder gone there is nowhere to write, which forces the save to fail.
    std::filesystem::remove_all(gDataPaths.componentsDir);
    gStickyNotes[1].txt = L"changed";
    EXPECT_FALSE(SaveStickyNotes());
    EXPECT_EQ(gStickyNotes[1].txt, L"changed");
    HWND popup = FindWindowW(L"#32770", kNoteSaveFailedText);
    ASSERT_NE(popup, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(popup, &pid);
    // FindWindowW searches the whole desktop, so the process id confirms that the popup is this
    // program's own.
    EXPECT_EQ(pid, GetCurrentProcessId());
    DestroyWindow(popup);

    // Where the old file exists but cannot be replaced, it is left whole.
    std::filesystem::create_directories(gDataPaths.componentsDir);
    notetest::WriteNoteFile(L"");
    // Puts back the exact bytes saved earlier, because WriteNoteFile takes wide text and not raw
    // bytes.
    pv::WriteFileReplacing(StickyNotesFilePath(), before);
    HANDLE lock = CreateFileW(StickyNotesFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SaveStickyNotes());
    CloseHandle(lock);
    // Read only after the lock is closed, since the lock would keep this read out as well.
    EXPECT_EQ(ReadNoteFile(), before);
    if (HWND again = FindWindowW(L"#32770", kNoteSaveFailedText)) DestroyWindow(again);
}
