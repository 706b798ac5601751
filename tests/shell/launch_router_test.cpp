/*
 * Feeds launch strings to RunLaunchCommand and checks where they end up: in a handler, in a window
 * or page switch inside the process, or at the shell. SetUp replaces the global handler table and
 * the shell hook with recorders, so a run leaves its trace in ran and shell for the tests to
 * compare. The result tells the routes apart: 0 for internal commands, 1 for a component document,
 * 42 from the recorded shell. TearDown restores the globals SetUp saved; some tests restore
 * further ones themselves.
 */
#include "shell/launch_router.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "markup/component_window.h"
#include "shell/extension_program.h"
#include "shell/launch_command.h"
#include "shell/main_window.h"
#include "shell/shell_open.h"
#include "support/data_folder.h"
#include "support/debug_lines.h"
#include "support/harness/harness.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/screen_mask.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/placement_overlay.h"

namespace {

namespace fs = std::filesystem;

// The strings are copies, so they can still be compared once the router's own text is gone. Of the
// parameters only their presence is kept.
struct ShellCall {
    HWND owner;
    std::wstring verb, file;
    bool hasParameters;
    int show;
};

std::vector<UINT> gMainMessages;  // private messages the stand-in main window received
std::set<UINT_PTR> gTimersSeen;   // timer ids the calling window received

// Folds wParam into the recorded number, so one comparison checks both: 4084 with wParam 0 stays
// 4084, with wParam 1 it becomes 104084.
LRESULT CALLBACK FakeMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 4084) gMainMessages.push_back(message + static_cast<UINT>(wParam) * 100000);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A timer is killed at its first tick, so it cannot keep the message loop busy. A later KillTimer
// in a test therefore succeeds only for a timer that was started and has not ticked yet.
LRESULT CALLBACK CallerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        gTimersSeen.insert(wParam);
        KillTimer(hwnd, wParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// RegisterClassW fails when the class already exists in this process. The result is ignored,
// because the existing class serves as well and the procedure is set again on the window itself.
HWND MakeWindow(const wchar_t* className, const wchar_t* title, WNDPROC proc, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, className, title, WS_POPUP, 50, 50, 200, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // Other tests register the same class with a procedure of their own.
    if (hwnd) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    return hwnd;
}

using pvtest::PumpUntil;

// Goes on past windows of other processes with the same class and title, such as a running copy of
// the program, and returns null when this process owns none.
HWND FindOwn(const wchar_t* className, const wchar_t* title) {
    for (HWND w = FindWindowW(className, title); w; w = FindWindowExW(nullptr, w, className, title)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

// Every handler and the shell replaced by recorders; a stand-in main window runs.
class LaunchRouterTest : public testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = gDataPaths;
        pvtest::UseTemporaryDataFolder(L"router");
        savedHandlers_ = gLaunchHandlers;
        // An empty table, so a target that is not set below, such as bedScreenPainter, stays
        // unconnected for the tests that need it so.
        gLaunchHandlers = LaunchHandlers{};
        gShellOpen = [this](HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                            int show) -> INT_PTR {
            shell.push_back({owner, verb, file, parameters != nullptr, show});
            // Differs from the 0 and 1 of the other routes. ShellExecuteW reports success with
            // values above 32, so it also stands for a start that worked.
            return 42;
        };
        auto note = [this](const wchar_t* what) { return [this, what] { ran.push_back(what); }; };
        LaunchHandlers& h = gLaunchHandlers;
        h.openMainChest = note(L"main chest");
        h.openNamedChest = [this](const wchar_t* name) { ran.push_back(std::wstring(L"chest ") + name); };
        h.openFocusSpace = note(L"focus space");
        h.runPasswordWindow = note(L"password");
        h.wallpaperChangeRunning = [this] { return wallpaperBusy; };
        h.startWallpaperChange = [this](const wchar_t* picture) { ran.push_back(std::wstring(L"wallpaper ") + picture); };
        h.showMinecraftWidgetList = note(L"minecraft list");
        h.showPaperNoteMenu = note(L"paper menu");
        h.showHotbarOnTop = note(L"hotbar");
        h.showScoreboardOnTop = note(L"scoreboard");
        h.openEmitter = [this](int x, int y, int w, int hgt, const wchar_t* kind) {
            ran.push_back(L"emitter " + std::wstring(kind) + L" " + std::to_wstring(x) + L"," + std::to_wstring(y) +
                          L" " + std::to_wstring(w) + L"x" + std::to_wstring(hgt));
        };

        savedMain_ = gMainWindow;
        // gMainWindow points at this window during a test, so messages for the main window land in
        // FakeMainProc and can be checked.
        fakeMain_ = MakeWindow(L"PAVOLET", L"Pavolet", FakeMainProc, 10);
        gMainWindow = fakeMain_;
        gMainMessages.clear();
        savedLive_ = gLiveNoteCount;
    }
    void TearDown() override {
        if (HWND overlay = FindOwn(kPlacementClass, kPlacementTitle)) DestroyWindow(overlay);
        if (gMessagePopup) DestroyWindow(gMessagePopup);
        // Our own window: the in-process main window may have taken gMainWindow back.
        DestroyWindow(fakeMain_);
        gMainWindow = savedMain_;
        gLiveNoteCount = savedLive_;
        gComponentsShutdown = 0;
        gShellOpen = ShellExecuteOpen;
        gLaunchHandlers = savedHandlers_;
        gDataPaths = savedPaths_;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // The request ends with this call and takes the rewritten command with it; a test that checks
    // that text builds its own LaunchRequest.
    int Run(const wchar_t* command, HWND caller = nullptr) {
        LaunchRequest request{command, caller};
        return RunLaunchCommand(request);
    }

    std::vector<ShellCall> shell;
    std::vector<std::wstring> ran;
    bool wallpaperBusy = false;

private:
    DataPaths savedPaths_;
    LaunchHandlers savedHandlers_;
    HWND savedMain_ = nullptr;
    HWND fakeMain_ = nullptr;
    int savedLive_ = 0;
};

TEST_F(LaunchRouterTest, EachLaunchStringRunsWhatItNames) {
    struct Case {
        const wchar_t* command;
        std::vector<std::wstring> ran;
    };
    // An empty list means the string is swallowed without reaching a handler or the shell. A chest
    // name ends at the blank, so "Chest:Diamonds Pavolet.Password" gives "chest Diamonds" and then
    // "password".
    const std::vector<Case> cases = {
        {L"NULL", {}},
        {L"", {}},
        {L"Pavolet.Unknown", {}},
        {L"Pavolet.OpenSpace", {L"focus space"}},
        // As the home dashboard sends it: the chain ends at the "Pavolet." test.
        {L"Pavolet.OpenSpace:", {L"focus space"}},
        {L"Pavolet.Password", {L"password"}},
        {L"Pavolet.MC.ChestUI", {L"main chest"}},
        // The main chest ends the run: nothing after it, not even the independent tests.
        {L"Pavolet.MC.ChestUI Pavolet.OpenSpace", {L"main chest"}},
        {L"Pavolet.MC.Chest:Diamonds", {L"chest Diamonds"}},
        {L"Pavolet.MC.Chest:Diamonds Pavolet.Password", {L"chest Diamonds", L"password"}},
        {L"Pavolet.MC.Chest:", {}},
        {L"Pavolet.setwp.n:C:\\pics\\sea.bmp", {L"wallpaper C:\\pics\\sea.bmp"}},
        {L"Pavolet.panel:MCThemed", {L"minecraft list"}},
        {L"Pavolet.panel:StickyNote", {L"paper menu"}},
        {L"Pavolet.action:SomethingElse", {}},
        {L"Pavolet.Inner.Fallback:Event_MCHb", {L"hotbar"}},
        {L"Pavolet.Inner.Fallback:Event_MCBr", {L"scoreboard"}},
        // Exactly one of the exclusive group runs: the first in its order.
        {L"Pavolet.Inner.Fallback:Event_MCHb Pavolet.Inner.Fallback:Event_MCBr", {L"hotbar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        // Emptied for each case because ran collects over the whole test. shell is not emptied, so
        // the one check after the loop covers all cases.
        ran.clear();
        EXPECT_EQ(Run(c.command), 0);
        EXPECT_EQ(ran, c.ran);
    }
    EXPECT_TRUE(shell.empty()) << "an internal command reached the shell";
    EXPECT_EQ(Run(nullptr), 0);
}

TEST_F(LaunchRouterTest, AnythingElseGoesToTheShellOpenVerbAsOneFile) {
    HWND caller = MakeWindow(L"RouterCaller", L"caller", CallerProc, 100);
    // Read after SetUp, so the expected files use the root that is in force while the router
    // replaces %Appdata%, which it does at both places of the third case.
    const std::wstring root = gDataPaths.appDataRoot;
    struct Case {
        const wchar_t* command;
        std::wstring file;
    };
    const Case cases[] = {
        {L"https://example.org/manual.html", L"https://example.org/manual.html"},
        {L"%Appdata%\\Pavolet", root + L"\\Pavolet"},
        {L"%Appdata%\\a;%Appdata%\\b", root + L"\\a;" + root + L"\\b"},
        // A shortcut or a path with blanks and quotes stays one file, never a spliced command line.
        {L"C:\\Users\\me\\Desktop\\My Game.lnk", L"C:\\Users\\me\\Desktop\\My Game.lnk"},
        {L"C:\\a b\\x.exe\" --evil \"y", L"C:\\a b\\x.exe\" --evil \"y"},
        {L"pavolet.lowercase", L"pavolet.lowercase"},
    };
    for (const Case& c : cases) {
        shell.clear();
        LaunchRequest request{c.command, caller};
        EXPECT_EQ(RunLaunchCommand(request), 42);
        ASSERT_EQ(shell.size(), 1u);
        EXPECT_EQ(shell[0].owner, caller);
        EXPECT_EQ(shell[0].verb, L"open");
        EXPECT_EQ(shell[0].file, c.file);
        // Without parameters the quotes and blanks stay part of the file name and are not split
        // into a program and its arguments.
        EXPECT_FALSE(shell[0].hasParameters);
        EXPECT_EQ(shell[0].show, SW_SHOW);
        // The request now names the text the shell was given.
        EXPECT_EQ(std::wstring(request.command), c.file);
    }
    DestroyWindow(caller);
}

// gCurrentPage is a bare pointer, so it must not point into the caller's buffer. The test
// overwrites that buffer after the run and expects the old name to stand.
TEST_F(LaunchRouterTest, PanelSwitchesToAPageNameThatOutlivesTheCallersText) {
    const wchar_t* before = gCurrentPage;
    gPageDirty = 0;
    wchar_t reused[64] = L"Pavolet.panel:ScriptDemo";
    EXPECT_EQ(Run(reused), 0);
    wcscpy(reused, L"Pavolet.panel:Overwritten");
    EXPECT_STREQ(gCurrentPage, L"ScriptDemo");
    EXPECT_EQ(gPreviousPage, before);
    EXPECT_EQ(gPageDirty, 1);

    // A second switch to the same name is still a page change to the transitions.
    const wchar_t* first = gCurrentPage;
    Run(L"Pavolet.panel:ScriptDemo");
    EXPECT_STREQ(gCurrentPage, L"ScriptDemo");
    // Equal text, but the address must differ: writing the second name over the first would change
    // the text gPreviousPage still points to.
    EXPECT_NE(gCurrentPage, first);
    EXPECT_EQ(gPreviousPage, first);

    // The focus space and the page switch both run.
    Run(L"Pavolet.panel:Home Pavolet.OpenSpace");
    EXPECT_EQ(ran, std::vector<std::wstring>{L"focus space"});
    // Unlike a chest name, the page name does not end at the blank but takes the rest of the
    // string.
    EXPECT_STREQ(gCurrentPage, L"Home Pavolet.OpenSpace");

    // A launch string too long for the working copy switches nowhere.
    const wchar_t* kept = gCurrentPage;
    // 314 characters in all: 14 for the command and 300 for the name.
    const std::wstring tooLong = L"Pavolet.panel:" + std::wstring(300, L'p');
    Run(tooLong.c_str());
    EXPECT_EQ(gCurrentPage, kept);
    pv::SwitchPage(before);
}

// The command starts nothing while a change runs or while no handler is connected. In neither case
// may it fall through to the shell, which would take the string for a file.
TEST_F(LaunchRouterTest, AnimatedWallpaperWaitsWhileAChangeRuns) {
    wallpaperBusy = true;
    Run(L"Pavolet.setwp.n:C:\\pics\\sea.bmp");
    EXPECT_TRUE(ran.empty());
    gLaunchHandlers = LaunchHandlers{};
    EXPECT_EQ(Run(L"Pavolet.setwp.n:C:\\pics\\sea.bmp"), 0);  // no wallpaper control yet: nothing
    EXPECT_TRUE(shell.empty());
}

// The first run has its handler and must stay silent, so a single line for openFocusSpace can only
// come from the run after the reset. The total of 2 rules out lines about other targets.
TEST_F(LaunchRouterTest, AnEmptyTargetWritesOneDebugLineNamingIt) {
    pvtest::DebugLines debug;
    ASSERT_TRUE(debug.Listening());
    Run(L"Pavolet.OpenSpace");  // connected: no line
    gLaunchHandlers.openFocusSpace = nullptr;
    gLaunchHandlers.showHotbarOnTop = nullptr;
    Run(L"Pavolet.OpenSpace");
    Run(L"Pavolet.Inner.Fallback:Event_MCHb");
    ASSERT_TRUE(debug.Flush());
    EXPECT_EQ(ran, std::vector<std::wstring>{L"focus space"});
    EXPECT_EQ(debug.Containing("openFocusSpace").size(), 1u);
    EXPECT_EQ(debug.Containing("showHotbarOnTop").size(), 1u);
    EXPECT_EQ(debug.Containing("is not connected").size(), 2u);
}

// This changes the real desktop, so the current picture is read first and set again at the end.
// The checks use EXPECT, so a failed one does not skip that last step.
TEST_F(LaunchRouterTest, InstantWallpaperSetsThePictureAndAsksForANewSnapshot) {
    wchar_t previous[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, previous, 0);
    const std::wstring picture = std::wstring(gDataPaths.dataRoot) + L"\\wall.bmp";
    {
        // A 2 x 2 24-bit bitmap.
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 2;
        info.biHeight = 2;
        info.biPlanes = 1;
        info.biBitCount = 24;
        // Bitmap rows are padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, padded to
        // 8. After headers of 14 and 40 bytes the pixels start at offset 54, and the file has 54 +
        // 16 = 70 bytes.
        const int rowBytes = 8;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + rowBytes * 2;
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
        bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
        bytes.append(rowBytes * 2, '\x7f');
        pvtest::WriteBytes(picture, bytes);
    }
    EXPECT_EQ(Run((L"Pavolet.setwp:" + picture).c_str()), 0);
    wchar_t now[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, now, 0);
    EXPECT_EQ(std::wstring(now), picture);
    // The window belongs to this thread, so a posted message arrives only while messages are
    // pumped here. If none comes, the next line fails.
    PumpUntil([] { return !gMainMessages.empty(); }, 1000);
    EXPECT_EQ(gMainMessages, std::vector<UINT>{4084u});  // wParam 0: the snapshot
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, previous, SPIF_SENDWININICHANGE);
}

TEST_F(LaunchRouterTest, NewStickyNoteOpensThePlacementOverlayBelowTheLimit) {
    gLiveNoteCount = 30;
    // Cleared so that a request left by an earlier test cannot satisfy the check on kind below.
    gPlacementRequest.kind = nullptr;
    EXPECT_EQ(Run(L"Pavolet.action:NewStickyNote"), 0);
    HWND overlay = FindOwn(kPlacementClass, kPlacementTitle);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(PumpUntil([overlay] { return IsWindowVisible(overlay) != FALSE; }));
    EXPECT_STREQ(gPlacementRequest.kind, L"PAPER1");
    EXPECT_STREQ(gPlacementRequest.subKind, L"NULL");
    EXPECT_STREQ(gPlacementRequest.data, L"NULL");
    EXPECT_STREQ(gPlacementRequest.target, L"NULL");
    EXPECT_EQ(gMessagePopup, nullptr);
}

// 31 is the first count refused, as 30 still opens the overlay. The notice has no owner window and
// takes the overlay's place.
TEST_F(LaunchRouterTest, NewStickyNoteAtThirtyOneLiveNotesShowsTheLimitNotice) {
    gLiveNoteCount = 31;
    EXPECT_EQ(Run(L"Pavolet.action:NewStickyNote"), 0);
    EXPECT_EQ(FindOwn(kPlacementClass, kPlacementTitle), nullptr);
    ASSERT_NE(gMessagePopup, nullptr);
    const pvtest::WindowInfo popup = pvtest::Describe(gMessagePopup);
    EXPECT_EQ(popup.title, L"到达创建上限了哦!");
    EXPECT_EQ(popup.rect.left, 300);
    EXPECT_EQ(popup.rect.top, 300);
    EXPECT_EQ(popup.owner, nullptr);
}

// One string covers both results of the extension step: the emitter behind it runs or is cut off.
// The verify and download steps are replaced, so nothing is fetched.
TEST_F(LaunchRouterTest, CraftingTableGoesOnOnlyWhenTheExtensionDidNotFinish) {
    const ExtensionProgramSteps saved = gExtensionProgramSteps;
    fs::create_directories(gDataPaths.reslibDir);
    const std::wstring program = std::wstring(gDataPaths.reslibDir) + L"\\Pavolet.MCExtension.exe";
    gExtensionProgramSteps.verify = [](const std::wstring&) { return true; };
    gExtensionProgramSteps.download = [](const std::wstring&, const std::wstring&) { return false; };
    // A failed download goes on: the emitter after it runs.
    Run(L"Pavolet.MC.CraftingTable Pavolet.emitter:Love");
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(shell.empty());
    // Started from the existing file: finished, nothing after it.
    pvtest::WriteBytes(program, "MZ");
    ran.clear();
    Run(L"Pavolet.MC.CraftingTable Pavolet.emitter:Love");
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].file, program);
    gExtensionProgramSteps = saved;
}

TEST_F(LaunchRouterTest, ShutdownTestCommandTellsTheNotesToClose) {
    gComponentsShutdown = 0;
    Run(L"Pavolet.Inner.Test:ShutdownCom");
    EXPECT_EQ(gComponentsShutdown, 1);
}

// The caller's height selects the box. With the cursor at 900, 600 a height of 100 gives 820,520
// 160x160, and 500 gives 620,320 420x560.
TEST_F(LaunchRouterTest, EmitterIsCentredOnTheCursorAndSizedByTheCaller) {
    pvtest::SetCursorAndSettle(900, 600);
    for (int height : {100, 500}) {
        HWND caller = MakeWindow(L"RouterCaller", L"caller", CallerProc, height);
        ran.clear();
        EXPECT_EQ(Run(L"Pavolet.emitter:Love", caller), 0);
        DestroyWindow(caller);
        POINT cursor{};
        // The expected box starts from the position the system reports, which need not be exactly
        // the one asked for.
        GetCursorPos(&cursor);
        const pv::EmitterBox box = height == 100 ? pv::EmitterBox{cursor.x - 80, cursor.y - 80, 160, 160}
                                                 : pv::EmitterBox{cursor.x - 280, cursor.y - 280, 420, 560};
        EXPECT_EQ(ran, std::vector<std::wstring>{L"emitter Love " + std::to_wstring(box.x) + L"," +
                                                 std::to_wstring(box.y) + L" " + std::to_wstring(box.width) + L"x" +
                                                 std::to_wstring(box.height)});
    }
}

TEST_F(LaunchRouterTest, HoverStartsTheFadeTimerAndTheGlintTimerForEnchantments) {
    HWND caller = MakeWindow(L"RouterCaller", L"caller", CallerProc, 100);
    // A window that is no sticky note (a home tile's main window) starts no timer.
    gTimersSeen.clear();
    Run(L"Pavolet.dohover:enchantment", caller);
    // KillTimer fails for a timer that does not exist, so this shows that none was started without
    // waiting for a tick.
    EXPECT_FALSE(KillTimer(caller, kNoteTimerFadeIn));
    EXPECT_FALSE(KillTimer(caller, kNoteTimerGlint));
    EXPECT_TRUE(gTimersSeen.empty());
    SetWindowLongPtrW(caller, GWLP_USERDATA, kFirstStickyNoteSlot);
    gTimersSeen.clear();
    Run(L"Pavolet.dohover:plain", caller);
    PumpUntil([] { return !gTimersSeen.empty(); });
    // Catches a glint timer that was started but has not ticked; one that has ticked would appear
    // in the set compared next.
    EXPECT_FALSE(KillTimer(caller, kNoteTimerGlint));
    EXPECT_EQ(gTimersSeen, (std::set<UINT_PTR>{kNoteTimerFadeIn}));
    gTimersSeen.clear();
    Run(L"Pavolet.dohover:enchantment", caller);
    PumpUntil([] { return gTimersSeen.size() >= 2; });
    EXPECT_EQ(gTimersSeen, (std::set<UINT_PTR>{kNoteTimerFadeIn, kNoteTimerGlint}));
    DestroyWindow(caller);
    EXPECT_TRUE(shell.empty());
}

// The command depends on the painter: with none connected, as SetUp leaves it, no mask opens and
// the global stays null.
TEST_F(LaunchRouterTest, BedScreensOpenTheScreenMaskWithTheirPainter) {
    Run(L"Pavolet.MC.BedUI");  // no bed screen yet: nothing
    EXPECT_EQ(gScreenMask, nullptr);
    static int painted = 0;
    gLaunchHandlers.bedScreenPainter = [](HWND, HDC) { ++painted; };
    Run(L"Pavolet.MC.BedUI");
    ASSERT_NE(gScreenMask, nullptr);
    EXPECT_EQ(gMaskPaint, gLaunchHandlers.bedScreenPainter);
    // A copy of the handle, so the wait below does not depend on what becomes of gScreenMask.
    HWND mask = gScreenMask;
    SendMessageW(mask, pv::kMsgMaskClose, 0, 0);
    PumpUntil([mask] { return !IsWindow(mask); });
}

TEST_F(LaunchRouterTest, ComponentDocumentsOpenInAComponentWindowAtTheCursor) {
    const std::wstring document = std::wstring(gDataPaths.dataRoot) + L"\\card.kxs";
    pvtest::WriteBytes(document, "@header.Window{cx(120),cy(90)}");
    pvtest::SetCursorAndSettle(700, 400);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The document opens inside this process, so the result is 1 and the shell recorder must stay
    // empty.
    EXPECT_EQ(Run(document.c_str()), 1);
    HWND window = FindOwn(L"Pavolet.Class.TessikComponents", L"Pavolet.TessikComponents");
    ASSERT_TRUE(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, cursor.x);
    EXPECT_EQ(rect.top, cursor.y);
    EXPECT_EQ(gComponentFile, document);
    EXPECT_TRUE(shell.empty());
    DestroyWindow(window);
}

// Once connected, the hook that component windows use for their targets must lead a file to the
// shell and an internal command to its handler, with the recorders from SetUp still in place.
TEST_F(LaunchRouterTest, ComponentWindowTargetsRunThroughTheRouter) {
    ConnectLaunchRouter();
    HWND owner = MakeWindow(L"RouterCaller", L"caller", CallerProc, 100);
    gOpenComponentTarget(owner, L"%Appdata%\\Pavolet\\notes.txt");
    ran.clear();
    gOpenComponentTarget(owner, L"Pavolet.OpenSpace");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].file, std::wstring(gDataPaths.appDataRoot) + L"\\Pavolet\\notes.txt");
    EXPECT_EQ(shell[0].owner, owner);
    EXPECT_EQ(ran, std::vector<std::wstring>{L"focus space"});
    DestroyWindow(owner);
    // TearDown does not cover this hook, so the test sets it back itself.
    gOpenComponentTarget = OpenTargetWithShell;
}

}  // namespace
