#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/launch_router.h"
#include "shell/pages/crash_window.h"
#include "shell/shell_open.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/windows/message_pump.h"

using namespace pvtest;

namespace {

constexpr wchar_t kCrashClass[] = L"Pavolet.Class.tarnel.Isolate";
constexpr COLORREF kGreen = 0x6ED426;
constexpr COLORREF kRed = 0x3D4DE8;

// The middle of a button of the bottom band at scale 1: "确定" 140, "转到目录" 260 from the right.
POINT ButtonMiddle(const RECT& client, int fromRight) { return {client.right - fromRight + 50, client.bottom - 60}; }

bool Near(COLORREF a, COLORREF b, int tolerance = 6) { return ColourNear(a, b, tolerance); }

// The window's pixel on the screen; while it is not there yet, the window is asked to
// paint again (what Wine puts on the screen before the window is raised is lost).
bool ShowsPixel(HWND hwnd, int x, int y, COLORREF colour) {
    if (Near(ClientPixel(hwnd, x, y), colour, 12)) return true;
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, FALSE);
    return false;
}

TEST(CrashScan, TheClosingBraceDecides) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / L"pavolet-crash-scan";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
        bool broken;
    };
    const Case cases[] = {
        {"intact", "##Main\nObject{a(1)}\n###", false},
        {"cut short", "##Main\nObject{a(1),b(\"te", true},
        {"brace only inside a quoted text", "##1\nObject{text(\"a}b\"", false},
        {"empty", "", true},
        {"code page 936 with its brace", "##1\r\nObject{text(\"\xC4\xE3\xBA\xC3\")}\r\n###", false},
        {"code page 936 cut short", "##1\r\nObject{text(\"\xC4\xE3\xBA", true},
        {"utf-8", "Object{text(\"\xE4\xBD\xA0\xE5\xA5\xBD\")}", false},
        {"brace on a later line", "a\n\nb\n}", false},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "file.kxs").string();
        WriteBytes((dir / "file.kxs").wstring(), c.bytes);
        EXPECT_EQ(IsCrashScanFileBroken(path.c_str()), c.broken) << c.name;
    }
    EXPECT_FALSE(IsCrashScanFileBroken((dir / "absent.kxs").string().c_str()));
}

// The real program started after a crash, with prepared widget files.
class CrashRecoveryTest : public testing::Test {
protected:
    void SetUp() override {
        KillAllPavolet();
        ResetDataFolder();
        ASSERT_TRUE(shell.Start());
        components = DataDir() + L"\\Components";
        std::filesystem::create_directories(components);
    }
    void TearDown() override {
        KillAllPavolet();
        shell.Stop();
    }
    std::wstring File(const wchar_t* name) const { return components + L"\\" + name; }
    // Starts the program and waits for its crash window.
    HWND StartCrashed(Program& program, const std::string& settings) {
        WriteBytes(SettingsPath(), settings);
        EXPECT_TRUE(program.Start());
        EXPECT_NE(program.WaitForMainWindow(), nullptr);
        HWND found = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            auto w = FindTopLevel(kCrashClass, L"CrashHandler", program.Pid());
            found = w && w->visible ? w->hwnd : nullptr;
            return found != nullptr;
        }));
        return found;
    }

    DesktopShell shell;
    std::wstring components;
};

// Settings with values other than the defaults, to see that the rewrite keeps them.
std::string CrashedSettings() {
    return ToCp936Crlf(
        L"##Main\nObject{hidemin(0),autoboot(0),hideico(0),version(1017),ud(\"abc!DEF\"),ColorR(30),ColorG(40),"
        L"ColorB(50),ColorCaptionR(100),ColorCaptionG(110),ColorCaptionB(120),CrashState(1),"
        L"New_Com_Scale(1.500000),New_Com_Fx(true),AppDir(\"C:\\Pavolet.exe\"),BuildDate(\"Jan%201%202026\")}\n###");
}

TEST_F(CrashRecoveryTest, ConfirmRemovesOnlyTheListedBrokenFilesAndStartsANormalRun) {
    WriteBytes(File(L"Pavolet_Calendars.kxs"), "##1\r\nObject{x(1)}\r\n###");  // intact
    // Pavolet_Clocks.kxs absent
    WriteBytes(File(L"Pavolet_MCWidgets_Hotbar.kxs"), "##1\r\nObject{x(1),y(\"");  // cut short
    WriteBytes(File(L"Pavolet_StickyNotes.kxs"), "##1\r\nObject{Text(\"abc");    // cut short
    WriteBytes(File(L"Pavolet_Scoreboard.kxs"), "##1\r\nObject{x(");             // broken, not scanned

    Program program;
    HWND crash = StartCrashed(program, CrashedSettings());
    ASSERT_NE(crash, nullptr);
    // Shown first, then centred on the screen.
    const auto centred = [](const WindowInfo& w) {
        return std::abs((w.rect.left + w.rect.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 &&
               std::abs((w.rect.top + w.rect.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1;
    };
    EXPECT_TRUE(WaitFor([&] { return centred(Describe(crash)); }));
    WindowInfo w = Describe(crash);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(w.rect.right - w.rect.left, 800);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 500);

    // Clicked until the process ends: the first click may come before the first paint has
    // placed the button; a click during the wait after the first is not a second recovery.
    POINT confirm = ButtonMiddle(w.client, 140);
    ClientToScreen(crash, &confirm);
    ASSERT_TRUE(WaitFor(
        [&] {
            ClickScreen(confirm.x, confirm.y);
            return program.WaitForExit(4000).has_value();
        },
        20000, 0));

    EXPECT_TRUE(FileExists(File(L"Pavolet_Calendars.kxs")));
    EXPECT_FALSE(FileExists(File(L"Pavolet_MCWidgets_Hotbar.kxs")));
    EXPECT_FALSE(FileExists(File(L"Pavolet_StickyNotes.kxs")));
    EXPECT_TRUE(FileExists(File(L"Pavolet_Scoreboard.kxs")));
    // The removed files are kept aside under a dated name with what they held.
    std::vector<std::string> aside;
    for (const auto& item : std::filesystem::directory_iterator(components)) {
        const std::wstring name = item.path().filename().wstring();
        if (name.find(L".bad-") == std::wstring::npos) continue;
        aside.push_back(ReadBytes(item.path().wstring()));
        EXPECT_TRUE(name.starts_with(L"Pavolet_MCWidgets_Hotbar.kxs.bad-") ||
                    name.starts_with(L"Pavolet_StickyNotes.kxs.bad-"));
    }
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(aside, (std::vector<std::string>{"##1\r\nObject{Text(\"abc", "##1\r\nObject{x(1),y(\""}));
    const std::string settings = ReadBytes(SettingsPath());
    for (const char* kept : {"CrashState(0)", "ud(\"abc!DEF\")", "ColorR(30)", "ColorG(40)", "ColorB(50)",
                             "ColorCaptionR(100)", "ColorCaptionB(120)", "New_Com_Scale(1.500000)", "New_Com_Fx(true)"})
        EXPECT_NE(settings.find(kept), std::string::npos) << kept << " in " << settings;

    // The new process runs normally: its main window, no crash window.
    HWND restarted = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            auto main = FindTopLevel(L"PAVOLET", L"Pavolet");
            restarted = main && main->pid != program.Pid() && main->visible ? main->hwnd : nullptr;
            return restarted != nullptr;
        },
        20000));
    DWORD pid = 0;
    GetWindowThreadProcessId(restarted, &pid);
    ASSERT_TRUE(Flush(restarted));  // its start-up is over
    EXPECT_FALSE(FindTopLevel(kCrashClass, L"", pid).has_value());
}

TEST_F(CrashRecoveryTest, ClosingTheWindowEndsTheProgramAndKeepsTheMark) {
    WriteBytes(File(L"Pavolet_StickyNotes.kxs"), "##1\r\nObject{Text(\"abc");
    Program program;
    HWND crash = StartCrashed(program, CrashedSettings());
    ASSERT_NE(crash, nullptr);
    PostMessageW(crash, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.WaitForExit(15000).has_value());
    EXPECT_NE(ReadBytes(SettingsPath()).find("CrashState(1)"), std::string::npos);
    EXPECT_TRUE(FileExists(File(L"Pavolet_StickyNotes.kxs")));
}

// In this process, with the shell call recorded: the folder button and the window at rest.
class CrashWindowInProcessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDrawingFactories());
        UseTemporaryDataFolder(L"crash-window");
        std::filesystem::create_directories(gDataPaths.componentsDir);
        gDpiScale = 1.0;
        gInstance = GetModuleHandleW(nullptr);
        // A main window stand-in for the descriptor's check, gone again at the end so that
        // a real program started later does not hand over to it.
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PAVOLET";
        ownClass = RegisterClassW(&wc) != 0;
        fakeMain = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        savedMain = gMainWindow;
        gMainWindow = fakeMain;
        gShellOpen = [this](HWND, const wchar_t* verb, const wchar_t* file, const wchar_t*, int) -> INT_PTR {
            opened.push_back(std::wstring(verb ? verb : L"") + L" " + file);
            return 42;
        };
    }
    void TearDown() override {
        if (HWND crash = FindWindowW(kCrashClass, nullptr)) DestroyWindow(crash);
        // The window's end asks the message loop to quit; this test's loop is not the program's.
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        gShellOpen = ShellExecuteOpen;
        gMainWindow = savedMain;
        DestroyWindow(fakeMain);
        // Other tests register this class with their own procedure.
        if (ownClass) UnregisterClassW(L"PAVOLET", GetModuleHandleW(nullptr));
    }
    bool ownClass = false;
    HWND fakeMain = nullptr;
    HWND savedMain = nullptr;
    std::vector<std::wstring> opened;
};

TEST_F(CrashWindowInProcessTest, FolderButtonHandsTheFolderToTheShellAndTheWindowStays) {
    const std::wstring dir = gDataPaths.componentsDir;
    WriteBytes(dir + L"\\Pavolet_Calendars.kxs", "##1\r\nObject{x(1)}\r\n###");
    WriteBytes(dir + L"\\Pavolet_Clocks.kxs", "Object{");
    WriteBytes(dir + L"\\Pavolet_StickyNotes.kxs", "##1\r\nObject{Text(\"abc");
    SetCursorAndSettle(2, 2);  // no hover until the click below
    OpenCrashWindow();
    HWND crash = FindWindowW(kCrashClass, L"CrashHandler");
    ASSERT_NE(crash, nullptr);
    UpdateWindow(crash);
    RECT client{};
    GetClientRect(crash, &client);
    // One dot per listed file, in the list's order, read from the screen.
    const COLORREF dots[] = {kGreen, kRed, kGreen, kRed};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(PumpUntil([&] { return ShowsPixel(crash, 47, 152 + 30 * i, dots[i]); }, 5000))
            << "row " << i << ": " << std::hex << ClientPixel(crash, 47, 152 + 30 * i);
    // The bottom band holds the two buttons' faces, left of their captions.
    for (int fromRight : {140, 260}) {
        const POINT face{ButtonMiddle(client, fromRight).x - 42, ButtonMiddle(client, fromRight).y};
        EXPECT_TRUE(PumpUntil([&] { return ShowsPixel(crash, face.x, face.y, 0xC85C6C); }, 5000))
            << std::hex << ClientPixel(crash, face.x, face.y);
    }
    EXPECT_GE(gCrashBrokenRowsPainted, 1);
    ASSERT_EQ(gCrashPanel.children.size(), 2u);
    EXPECT_EQ(gCrashPanel.children[0], gCrashConfirmButton);
    EXPECT_EQ(gCrashConfirmButton->caption, L"确定");
    EXPECT_EQ(gCrashFolderButton->caption, L"转到目录");
    // At rest nothing ticks.
    EXPECT_FALSE(KillTimer(crash, 11));

    POINT folder = ButtonMiddle(client, 260);
    ClientToScreen(crash, &folder);
    ClickScreen(folder.x, folder.y);
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }, 10000));
    std::wstring expected = std::wstring(gDataPaths.appDataRoot) + L"\\Pavolet\\Components";
    EXPECT_EQ(opened[0], L"open " + expected);
    EXPECT_TRUE(IsWindowVisible(crash));
    EXPECT_EQ(gCrashRecoveryDone, 0);
    // The hover the click brought runs the timer until it is over, then stops it.
    EXPECT_TRUE(PumpUntil([&] { return !gCrashFolderButton->Animating() && !gCrashConfirmButton->Animating(); },
                          10000));
    EXPECT_FALSE(KillTimer(crash, 11));
}

}  // namespace
