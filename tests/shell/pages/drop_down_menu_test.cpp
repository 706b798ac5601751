/*
 * Drives the title bar's drop-down menu in two ways. The first fixture starts the real program,
 * clicks at fixed offsets inside its windows and judges the outcome from outside: window
 * rectangles, pixels on the screen, the settings file and the Run key. The second makes the main
 * window in this process, so that hooks and shell calls can be replaced and observed. Since the
 * program answers in its own time, its tests poll with WaitFor before the next click, while the
 * in-process ones must pump messages themselves. Two plain tests between them cover the autostart
 * value and its switch.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "in_process_main_window.h"
#include "shell/autostart.h"
#include "shell/pages/drop_down_menu.h"
#include "shell/settings.h"
#include "shell/title_bar_buttons.h"
#include "support/harness/harness.h"
#include "support/program_fixture.h"
#include "ui/controls/click_model.h"
#include "ui/windows/page_transitions.h"

namespace {

// A COLORREF keeps red in its lowest byte, so this is red 0x1A, green 0xBC, blue 0x9C, the reverse
// of the usual RRGGBB reading.
constexpr COLORREF kKnob = 0x9CBC1A;

// Every Run value whose data names the program, by name.
std::vector<std::wstring> RunValuesNaming(const std::wstring& exe) {
    // A key that can't be opened gives the same empty list as a key without a match.
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAutostartRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Both lengths are in-out: the call overwrites them with what it stored, so they are set
        // to the full capacity again for each value.
        DWORD nameLength = 256;
        wchar_t data[1024] = {};
        // One character less than the array holds. The registry doesn't promise a terminated
        // string, and the zeroed last element then ends the text whatever was stored.
        DWORD bytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) !=
            ERROR_SUCCESS)
            break;
        if (type == REG_SZ && std::wstring(data).find(exe) != std::wstring::npos) names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

void RemoveRunValue(const std::wstring& name) { RegDeleteKeyValueW(HKEY_CURRENT_USER, kAutostartRunKey, name.c_str()); }

// Tests against the running program. Positions are in client pixels of the main window or the
// menu, and the menu is found by class, title and process id, so another process's menu isn't
// taken for it.
class DropDownMenu : public pvtest::ProgramTest {
protected:
    void TearDown() override {
        // Goes before the base teardown, and also when a test failed half way, so no autostart
        // entry of the tested program stays behind for the user or the next test.
        RemoveRunValue(L"Pavolet");
        ProgramTest::TearDown();
    }
    // The menu once it has dropped in: clicks aim at where it stays.
    HWND OpenMenu() {
        pvtest::ClickClient(main, width - 105, 20);
        HWND menu = nullptr;
        pvtest::WaitFor([&] {
            // Being visible isn't enough, as the menu fades in while it moves. Alpha 255 marks the
            // end of that, and until then the result is reset to null, which is also what the
            // caller gets when the wait runs out.
            auto found = pvtest::FindTopLevel(kDropDownMenuClass, kDropDownMenuTitle, program.Pid());
            menu = found && found->visible && found->hasAlpha && found->alpha == 255 ? found->hwnd : nullptr;
            return menu != nullptr;
        });
        return menu;
    }
    // Polls the outer height, because the menu reaches a new height in its own time. A click made
    // before this holds could land on a row that is still moving.
    bool WaitHeight(HWND menu, int wanted) {
        return pvtest::WaitFor([&] {
            const RECT r = pvtest::Describe(menu).rect;
            return r.bottom - r.top == wanted;
        });
    }
    // The knob of the switch on row y: at its right end when on.
    bool KnobOn(HWND menu, int y, bool on) {
        // The rectangle is read once, before the wait, so the menu must already stand still when
        // this is called.
        const RECT r = pvtest::Describe(menu).rect;
        return pvtest::WaitFor([&] {
            // Both ends are tested: the knob's colour has to be at the wanted one and absent from
            // the other. For row 60 switched on, that is the colour at (160, 70) and not at (130,
            // 70).
            return pvtest::ColourNear(pvtest::ScreenPixel(r.left + (on ? 160 : 130), r.top + y + 10), kKnob, 6) &&
                   !pvtest::ColourNear(pvtest::ScreenPixel(r.left + (on ? 130 : 160), r.top + y + 10), kKnob, 6);
        });
    }
    // A click on the main window's page takes the activation from the menu.
    void ClickAway() { pvtest::ClickScreen(MainRect().left + 600, MainRect().top + 400); }
    RECT MainRect() const { return pvtest::Describe(main).rect; }
    bool WaitClosed() {
        return pvtest::WaitFor([&] { return !pvtest::FindTopLevel(kDropDownMenuClass, kDropDownMenuTitle, program.Pid()); });
    }
};

// The menu is 240 wide and starts 285 left of the window's right edge, so its own right edge ends
// 45 short of it.
TEST_F(DropDownMenu, OpensUnderTheStripsRightEndOnTopAndEndsFullyOpaque) {
    Start(pvtest::SettingsText(kCurrentAppVersion));
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const pvtest::WindowInfo w = pvtest::Describe(menu);
    const RECT m = MainRect();
    EXPECT_EQ(w.rect.left, m.right - 285);
    EXPECT_EQ(w.rect.top, m.top + 40);
    EXPECT_EQ(w.rect.right - w.rect.left, 240);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 260);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(w.layered);
}

// The same row toggles between 260 and 460, and each height is awaited before the next click on
// it.
TEST_F(DropDownMenu, AdvancedGrowsTheMenuAndShrinksItAgain) {
    Start(pvtest::SettingsText(kCurrentAppVersion));
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitHeight(menu, 260));
    pvtest::ClickClient(menu, 100, 162);  // "高级"
    EXPECT_TRUE(WaitHeight(menu, 460));
    pvtest::ClickClient(menu, 100, 162);
    EXPECT_TRUE(WaitHeight(menu, 260));
    // "启动选项" while expanded shrinks it back before the options show.
    pvtest::ClickClient(menu, 100, 162);
    ASSERT_TRUE(WaitHeight(menu, 460));
    pvtest::ClickClient(menu, 100, 62);
    EXPECT_TRUE(WaitHeight(menu, 260));
    // The knob of the first option shows that the options page has replaced the first one, as the
    // height of 260 is common to both.
    EXPECT_TRUE(KnobOn(menu, 60, false));
}

TEST_F(DropDownMenu, SwitchesShowTheirStateAndAClickElsewhereClosesAndSavesTheSettings) {
    // The two numbers start the first switch off and the second on, so one test sees a switch
    // turned on and another turned off.
    Start(pvtest::SettingsText(kCurrentAppVersion, 0, 1));
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    pvtest::ClickClient(menu, 100, 62);  // "启动选项"
    ASSERT_TRUE(KnobOn(menu, 60, false));
    EXPECT_TRUE(KnobOn(menu, 100, true));
    EXPECT_TRUE(KnobOn(menu, 140, false));
    // Ten below the top of row 60 and midway between the knob's two ends at 130 and 160, so the
    // same point hits the switch in either state.
    pvtest::ClickClient(menu, 145, 70);   // "仅显示组件"
    EXPECT_TRUE(KnobOn(menu, 60, true));
    pvtest::ClickClient(menu, 145, 110);  // "隐藏图标"
    EXPECT_TRUE(KnobOn(menu, 100, false));

    ClickAway();
    ASSERT_TRUE(WaitClosed());
    // The program writes the file from its own process, so the content is polled until both new
    // values are in it.
    ASSERT_TRUE(pvtest::WaitFor([] {
        const std::string s = pvtest::ReadBytes(pvtest::SettingsPath());
        return s.find("hidemin(1)") != std::string::npos && s.find("hideico(0)") != std::string::npos;
    }));
    // Closed by deactivation, the menu opens again with one click.
    EXPECT_NE(OpenMenu(), nullptr);
}

// A real press on the drop-down button while the menu is open closes it; that click only
// clears the strip's flag, so the next one opens the menu again.
TEST_F(DropDownMenu, TheButtonClosesAnOpenMenuAndTheNextClickOpensItAgain) {
    Start(pvtest::SettingsText(kCurrentAppVersion));
    ASSERT_NE(OpenMenu(), nullptr);
    const RECT m = MainRect();
    // The point is turned into screen coordinates because this click goes through the screen,
    // where the menu loses the activation as it would under a user's hand.
    POINT button{width - 105, 20};
    ClientToScreen(main, &button);
    pvtest::ClickScreen(button.x, button.y);
    ASSERT_TRUE(WaitClosed());
    pvtest::ClickScreen(button.x, button.y);
    EXPECT_TRUE(pvtest::WaitFor([&] {
        auto found = pvtest::FindTopLevel(kDropDownMenuClass, kDropDownMenuTitle, program.Pid());
        return found && found->visible && found->rect.left == m.right - 285;
    }));
}

TEST_F(DropDownMenu, AutostartOnOffOnLeavesOneRunValueHoldingTheQuotedPath) {
    const std::wstring exe = pvtest::ExeDir() + L"\\Pavolet.exe";
    // An entry left from an earlier run could show the switch as on at the start and turn the
    // first click into a removal.
    RemoveRunValue(L"Pavolet");
    Start(pvtest::SettingsText(kCurrentAppVersion));
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    pvtest::ClickClient(menu, 100, 62);
    ASSERT_TRUE(KnobOn(menu, 140, false));
    pvtest::ClickClient(menu, 145, 150);
    // The knob is awaited before the registry is read, since the change is made in the other
    // process after the click.
    ASSERT_TRUE(KnobOn(menu, 140, true));
    // Comparing the whole list also catches a second value under another name that points at the
    // same program.
    EXPECT_EQ(RunValuesNaming(exe), std::vector<std::wstring>{L"Pavolet"});
    pvtest::ClickClient(menu, 145, 150);
    ASSERT_TRUE(KnobOn(menu, 140, false));
    EXPECT_TRUE(RunValuesNaming(exe).empty());
    pvtest::ClickClient(menu, 145, 150);
    ASSERT_TRUE(KnobOn(menu, 140, true));
    ASSERT_EQ(RunValuesNaming(exe), std::vector<std::wstring>{L"Pavolet"});
    std::wstring data;
    ASSERT_TRUE(ReadAutostartValue(L"Pavolet", data));
    // The quotes keep a path with spaces in one piece when the command line is parsed at logon.
    EXPECT_EQ(data, L"\"" + exe + L"\"");
    ClickAway();
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(pvtest::WaitFor(
        [] { return pvtest::ReadBytes(pvtest::SettingsPath()).find("autoboot(1)") != std::string::npos; }));
}

TEST_F(DropDownMenu, ExtendRunsTheScriptChosenInTheDialogAndTheMenuCloses) {
    const std::wstring script = pvtest::DataDir() + L"\\picked.js";
    Start(pvtest::SettingsText(kCurrentAppVersion));
    pvtest::WriteBytes(script,
                       "var own = gdi.Window(); own.setBorderless(); own.rect = new gdi.Rect(1300, 600, 1500, 700);"
                       " own.show(4);");
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    pvtest::ClickClient(menu, 100, 162);  // "高级"
    ASSERT_TRUE(WaitHeight(menu, 460));
    pvtest::ClickClient(menu, 100, 350);  // "扩展"
    HWND dialog = nullptr;
    ASSERT_TRUE(pvtest::WaitFor([&] {
        // #32770 is the system's class for dialogs, so the control id is asked for as well; the
        // script's path is entered into that control below.
        for (const auto& w : pvtest::TopLevelWindows(program.Pid()))
            if (w.className == L"#32770" && w.visible && GetDlgItem(w.hwnd, 0x47C)) dialog = w.hwnd;
        return dialog != nullptr;
    }));
    // Windows destroys owned windows with their owner. Owned by the menu, the dialog would vanish
    // when the menu closes beneath it.
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    // The dialog took the focus: the menu is gone.
    EXPECT_TRUE(WaitClosed());
    SetDlgItemTextW(dialog, 0x47C, script.c_str());
    // Posted, not sent, so this thread doesn't wait while the dialog closes and the script runs.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(pvtest::WaitFor([&] {
        // The script's window has a rectangle of its own, which makes it the proof that the chosen
        // file was really run.
        for (const auto& w : pvtest::TopLevelWindows(program.Pid()))
            if (w.visible && w.rect.left == 1300 && w.rect.top == 600 && w.rect.right == 1500) return true;
        return false;
    }));
    EXPECT_TRUE(program.Running());
}

// The folder is dropped first, then every ".exe" in the file name: "Pav.exe.exe" becomes "Pav",
// and the ".exe" inside the folder's name plays no part.
TEST(AutostartValue, NameLosesEveryExeAndTheDataIsQuoted) {
    EXPECT_EQ(AutostartValueName(L"C:\\Apps\\Pavolet.exe"), L"Pavolet");
    EXPECT_EQ(AutostartValueName(L"C:\\a.exe.b\\Pav.exe.exe"), L"Pav");
    EXPECT_EQ(AutostartValueData(L"C:\\Program Files\\P.exe"), L"\"C:\\Program Files\\P.exe\"");
}

// The switch against a registry step that refuses, and the real one for this test program.
TEST(AutostartSwitch, ARefusedRegistryChangeLeavesTheSettingAsItWas) {
    const AutostartRegistry saved = gAutostartRegistry;
    const int savedAutoboot = gAppSettings.autoboot;
    // With both steps refusing, each of the states 0, 1 and 2 must survive a toggle: the setting
    // may change after the registry did, not before.
    gAutostartRegistry.write = [](const std::wstring&, const std::wstring&) { return false; };
    gAutostartRegistry.remove = [](const std::wstring&) { return false; };
    gAppSettings.autoboot = 0;
    ToggleAutostart();
    EXPECT_EQ(gAppSettings.autoboot, 0);
    gAppSettings.autoboot = 1;
    ToggleAutostart();
    EXPECT_EQ(gAppSettings.autoboot, 1);
    gAppSettings.autoboot = 2;
    ToggleAutostart();
    EXPECT_EQ(gAppSettings.autoboot, 2);

    // From here the real registry is used. The first toggle writes a value named after this test
    // program and the second removes it, so the pair leaves nothing behind.
    gAutostartRegistry = saved;
    gAppSettings.autoboot = 0;
    ToggleAutostart();
    EXPECT_EQ(gAppSettings.autoboot, 1);
    std::wstring data;
    EXPECT_TRUE(ReadAutostartValue(L"test_shell", data));
    ToggleAutostart();
    EXPECT_EQ(gAppSettings.autoboot, 0);
    EXPECT_FALSE(ReadAutostartValue(L"test_shell", data));
    gAppSettings.autoboot = savedAutoboot;
}

// The menu of the main window made in this process, whose shell calls are recorded.
// Descriptor-made windows look for the program's main window by class and title: a
// stand-in answers while the test runs, and goes before a real program could find it.
class DropDownMenuInProcess : public testing::Test {
protected:
    // The class stays registered after the first test, so a later registration fails without harm
    // and the window is made from the existing class. It has no WS_VISIBLE and is never shown.
    void SetUp() override {
        main = pagetest::ShowMainWindowOn(pv::kPageInit);
        gDropDownMenuOpen = 0;
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PAVOLET";
        RegisterClassW(&wc);
        standIn = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // A test may end with its menu still open, so the window is destroyed here before the flag
        // and the page are reset.
        if (gDropDownMenuState.window) DestroyWindow(gDropDownMenuState.window);
        DestroyWindow(standIn);
        gDropDownMenuOpen = 0;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        pagetest::HideMainWindow();
    }
    // Opens the menu and clicks the row that expands it, pumping until the full height is there,
    // because the rows further down can't be hit earlier. Null means that no menu was made.
    HWND OpenExpanded() {
        OpenDropDownMenu(main);
        HWND menu = gDropDownMenuState.window;
        if (!menu) return nullptr;
        pvtest::ClickClient(menu, 100, 162);
        pagetest::PumpUntil([&] {
            RECT r{};
            GetWindowRect(menu, &r);
            return r.bottom - r.top == kDropDownMenuExpandedHeight;
        });
        return menu;
    }
    HWND main = nullptr;
    HWND standIn = nullptr;
};

TEST_F(DropDownMenuInProcess, UserDataGoesToTheShellAndComponentAnalysisOpensTheExtensionsPage) {
    // Declared before the menu opens, so that the click's shell call is recorded.
    pagetest::RecordedShell shell;
    HWND menu = OpenExpanded();
    ASSERT_NE(menu, nullptr);
    pvtest::ClickClient(menu, 100, 400);  // "查看用户数据"
    ASSERT_TRUE(pagetest::PumpUntil([&] { return !shell.calls.empty(); }));
    EXPECT_EQ(shell.calls[0].verb, L"open");
    const std::wstring& file = shell.calls[0].file;
    // The expected ending is eight characters long, a backslash and seven letters. A shorter path
    // would make the subtraction below wrap around.
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file.substr(file.size() - 8), L"\\Pavolet");
    EXPECT_EQ(file.find(L"%Appdata%"), std::wstring::npos);

    pvtest::ClickClient(menu, 100, 300);  // "组件分析"
    EXPECT_TRUE(pagetest::PumpUntil([&] { return !IsWindow(menu); }));
    EXPECT_TRUE(pv::IsCurrentPage(pv::kPageExtensions));
    EXPECT_EQ(gDropDownMenuState.window, nullptr);
}

TEST_F(DropDownMenuInProcess, CheckForUpdatesCallsTheUpdatersHook) {
    int calls = 0;
    // The hook holds a reference to a local, which is why the default hooks are put back before
    // the test returns.
    gDropDownMenuHooks.checkForUpdates = [&] { ++calls; };
    OpenDropDownMenu(main);
    HWND menu = gDropDownMenuState.window;
    ASSERT_NE(menu, nullptr);
    pvtest::ClickClient(menu, 100, 112);
    EXPECT_TRUE(pagetest::PumpUntil([&] { return calls == 1; }));
    gDropDownMenuHooks = DropDownMenuHooks{};
}

}  // namespace
