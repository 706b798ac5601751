/*
 * Runs click scripts against a note record and checks what was opened and how the text, alpha and
 * click counter changed. The counter picks the script object whose turn it is, and the caller
 * raises it before each run; the run sets it back to 0 at the last object. The first test passes a
 * parsed string, the second goes through files that fail to load, and the third makes real clicks
 * on a restored note.
 */
#include "widgets/notes/click_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "markup/kxs_document.h"
#include "note_action_test_util.h"
#include "support/window_test_util.h"

namespace {

class ClickScriptTest : public notetest::NoteActionFixture {};

TEST_F(ClickScriptTest, OneObjectPerClickInTurnWrappingPastTheLast) {
    HWND window = uitest::MakeTestWindow(100, 80);
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    const std::wstring longText(300, L'x');
    const std::wstring script = L"Click{Event(\"C:\\a%20b.exe\"),SetText(\"one\"),Other(\"C:\\never.exe\")}"
                                L"Other{Event(\"C:\\never.exe\")}"
                                L"Click{SetAlpha(0),SetText(\"" + longText + L"\")}";
    struct Turn {
        int counterAfter;
        const wchar_t* opened;  // null: nothing
        const wchar_t* text;
        int alpha;
    };
    // Objects of every name take a turn, but only Click acts. Counter 2 lands on Other and changes
    // nothing; counter 3 runs the second Click and wraps to 0, so the fourth run starts over.
    const Turn turns[] = {
        {1, L"C:\\a b.exe", L"one", 200},
        {2, nullptr, L"one", 200},
        {0, nullptr, nullptr, 1},
        {1, L"C:\\a b.exe", L"one", 1},
    };
    StickyNoteRecord note;
    note.alpha = 200;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const Turn& t = turns[i];
        shellCalls.clear();
        ++note.clickCounter;
        KxsStringDocument document(script.c_str());
        RunStickyNoteClickScript(document, note, window);
        EXPECT_EQ(note.clickCounter, t.counterAfter);
        ASSERT_EQ(shellCalls.size(), t.opened ? 1u : 0u);
        if (t.opened) {
            EXPECT_EQ(shellCalls[0].file, t.opened);
        }
        // The note keeps at most 259 characters of a text.
        EXPECT_EQ(note.txt, t.text ? t.text : longText.substr(0, 259));
        EXPECT_EQ(note.alpha, t.alpha);
    }
    const uitest::LayeredAttributes l = uitest::LayeredOf(window);
    // SetAlpha(0) ends up as 1, in the record and on the window alike.
    EXPECT_EQ(l.alpha, 1);
    EXPECT_EQ(l.key, RGB(0, 0, 1));
    EXPECT_EQ(l.flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    DestroyWindow(window);
}

TEST_F(ClickScriptTest, AnUnreadableOrBrokenScriptRunsNothingAndTheCounterStillWraps) {
    const std::wstring broken = std::wstring(gDataPaths.componentsDir) + L"\\broken.kxs";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script is read.
    std::ofstream(std::filesystem::path(broken)) << "Click{Event(\"C:\\x.exe\"";
    for (const std::wstring& path : {std::wstring(gDataPaths.componentsDir) + L"\\gone.kxs", broken}) {
        StickyNoteRecord note;
        note.StatusDescription = path;
        note.clickCounter = 1;
        // No window is needed, as nothing runs.
        RunStickyNoteClickScriptFile(note, nullptr);
        EXPECT_EQ(note.clickCounter, 0);
        EXPECT_TRUE(shellCalls.empty());
    }
}

TEST_F(ClickScriptTest, ARealClickRunsTheScriptsTurnThenTheLaunch) {
    const std::wstring path = std::wstring(gDataPaths.componentsDir) + L"\\script.kxs";
    std::ofstream(std::filesystem::path(path), std::ios::binary)
        << "Click{Event(\"C:\\first.exe\")}\nClick{SetText(\"\xE7\xAC\xAC\xE4\xBA\x8C\")}\n";
    StickyNoteRecord note = At(300, 300, 200, 120);
    note.StatusDescription = path;
    note.launch = L"C:\\launch.exe";
    Restore({{1, note}});
    ASSERT_TRUE(Click(400, 380));
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[0].file, L"C:\\first.exe");
    EXPECT_EQ(shellCalls[1].file, L"C:\\launch.exe");
    ASSERT_TRUE(Click(400, 380));
    EXPECT_EQ(gStickyNotes[1].txt, L"第二");
    EXPECT_EQ(gStickyNotes[1].clickCounter, 0);
    // The second click adds only the launch, because SetText opens nothing: 2 + 1 = 3.
    EXPECT_EQ(shellCalls.size(), 3u);
}

}  // namespace
