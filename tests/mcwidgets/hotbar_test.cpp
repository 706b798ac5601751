#include "mcwidgets/hotbar/hotbar_window.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chest_test_util.h"
#include "mcwidgets/chest/chest_inventory.h"
#include "mcwidgets/chest/chest_window.h"
#include "mcwidgets/minecraft_hooks.h"
#include "shell/settings.h"
#include "mcwidgets/hotbar/hotbar_files.h"
#include "mcwidgets/hotbar/hotbar_hooks.h"
#include "shell/launch_router.h"
#include "shell/shell_open.h"
#include "support/harness/harness.h"
#include "support/input_taken.h"
#include "ui/app_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "ui/windows/slider_popup.h"

using chesttest::MainFile;
using chesttest::ReadFile;
using chesttest::WriteFile;
using popuptest::PumpUntil;

namespace {

namespace fs = std::filesystem;

// A COLORREF keeps blue in the high byte, but the three bytes are equal here, so the order of
// channels does not matter.
constexpr COLORREF kSlotEdge = 0x939393;
const std::wstring kNotepad = L"C:\\windows\\notepad.exe";

// Tests compare the whole file with this text, so field order and line ends count. The font must
// be passed as the bytes the file holds, not as UTF-8.
std::string SettingsBytes(int x, int y, int z, int tsz, int enable, const std::string& font = "Mojang") {
    return "##MC\r\nObject{x(" + std::to_string(x) + "),y(" + std::to_string(y) + "),z(" + std::to_string(z) +
           "),tsz(" + std::to_string(tsz) + "),Hp(0),custom(0),xpFntSz(12),xpFnt(" + font + "),xpType(0),enable(" +
           std::to_string(enable) + ")}\r\n###\r\n";
}

// A preset with no items still has its line, with d0 alone, so later presets keep their positions.
std::string EmptyPresetLine() { return "OriObject{d0(\"\")}\r\n"; }

// Items are numbered from d1 because d0 stays empty: {"a","b"} gives
// OriObject{d0(""),d1("a"),d2("b")}. Texts go in as they are, so a caller must escape quotes
// itself.
std::string PresetLine(const std::vector<std::string>& texts) {
    std::string line = "OriObject{d0(\"\")";
    for (std::size_t i = 0; i < texts.size(); ++i) line += ",d" + std::to_string(i + 1) + "(\"" + texts[i] + "\")";
    return line + "}\r\n";
}

// Puts the given line at preset n and empty lines elsewhere. An n that matches no preset, such as
// -1, gives a file of empty presets only.
std::string PresetsBytes(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < kHotbarPresetCount; ++i) out += i == n ? line : EmptyPresetLine();
    return out;
}

// An HDROP as the shell hands one over: a DROPFILES header and the wide paths.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    // Each path ends in a null and one more null ends the list: "a" and "bc" become a, 0, b, c, 0,
    // 0, which is six characters after the header.
    for (const std::wstring& p : paths) list += p + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND gives zeroed memory, so the drop point in the header stays at 0,0 and a test has to
    // place the real pointer instead. By shell convention the receiver of the drop releases the
    // block.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class HotbarTest : public testing::Test {
protected:
    // Runs once before the first test of this fixture. The plain file tests do not use the fixture
    // and so do not depend on the desktop shell.
    static void SetUpTestSuite() {
        shell_ = new pvtest::DesktopShell;
        shell_->Start();
    }
    static void TearDownTestSuite() {
        shell_->Stop();
        delete shell_;
        shell_ = nullptr;
    }

    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's name becomes part of the folder name, which keeps files left by one test out
        // of the next. Copying char by char is enough for the ASCII names used here.
        chesttest::UseChestFolder(L"hotbar-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        gDpiScale = 1.0;
        // Copied before the connect calls, so TearDown puts back the handlers from before this
        // test.
        savedHandlers_ = gLaunchHandlers;
        ConnectHotbar();
        ConnectMinecraftWidgets();
        gMcWidgetEffects = false;
        gChestPlaySound = [](const wchar_t*) {};
        gShellOpen = [this](HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                            int) -> INT_PTR {
            // One string per launch, as verb|file|parameters, with "-" for null parameters so that
            // null and empty text stay distinct.
            launches.push_back(std::wstring(verb) + L"|" + file + L"|" + (parameters ? parameters : L"-"));
            // ShellExecute reports success with a value above 32, so 42 reads as a launch that
            // worked.
            return 42;
        };
        savedOpenChest_ = gHotbarOpenChest;
        // Counts the request and then calls the saved function, so the chest really opens and
        // tests can wait for its window.
        gHotbarOpenChest = [this] {
            ++chestOpenings;
            savedOpenChest_();
        };
        main_ = chesttest::MakeStandInMainWindow();
        gMainWindow = main_;
        // These globals outlive a test, so they are set to defaults before any file is loaded.
        gHotbarSettings = HotbarSettings();
        gHotbarPresets = HotbarPresets(kHotbarPresetCount);
        gHotbarSceneShown = 0;
        // Parks the pointer away from the place where tests show the bar, so no test starts with a
        // slot hovered.
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        if (HWND bar = FindHotbarWindow()) DestroyWindow(bar);
        if (HWND chest = FindChestWindow()) DestroyWindow(chest);
        gChestPlaySound = PlayChestResourceSound;
        // A test may have destroyed the menu already while the global still holds its handle,
        // hence the IsWindow check.
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        DestroyWindow(main_);
        gMainWindow = nullptr;
        gShellOpen = ShellExecuteOpen;
        gHotbarOpenChest = savedOpenChest_;
        gLaunchHandlers = savedHandlers_;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // A prepared hotbar file and chest, restored as at start-up.
    HWND Restore(const std::string& settings, std::initializer_list<std::pair<int, std::wstring>> items = {}) {
        // Both files must exist before LoadHotbar reads them. The result is null when the settings
        // keep the bar hidden, and posted messages are pumped only when there is a bar. Can be
        // called again within one test.
        WriteFile(HotbarFilePath(), settings);
        WriteFile(ChestFilePath(), MainFile(items));
        LoadHotbar();
        HWND bar = FindHotbarWindow();
        EXPECT_TRUE(!bar || pvtest::PumpPosted());
        return bar;
    }

    // Slots are 40 wide and 44 apart, starting 2 from the left, before scaling. At scale 1 with
    // the bar at x 300, slot 2 has its centre at 300 + 90 + 20 = 410. The height assumes the bar
    // is at its rest offset.
    static POINT SlotCentre(HWND bar, int slot) {
        RECT r{};
        GetWindowRect(bar, &r);
        const double hs = gHotbarScale;
        return {r.left + static_cast<int>((2 + 44 * slot) * hs) + static_cast<int>(20 * hs),
                r.top + static_cast<int>((kHotbarRestOffset + 16) * hs) + static_cast<int>(20 * hs)};
    }

    // Samples one screen pixel on the slot's top edge, 10 units in from its left. It looks at the
    // rest position only, so it turns false when the bar slides away. It reads the real screen, so
    // callers poll it until drawing is done.
    static bool EdgeShown(HWND bar, int slot) {
        RECT r{};
        GetWindowRect(bar, &r);
        const double hs = gHotbarScale;
        const int x = r.left + static_cast<int>((2 + 44 * slot) * hs) + static_cast<int>(10 * hs);
        const int y = r.top + static_cast<int>((kHotbarRestOffset + 16) * hs);
        return pvtest::ScreenPixel(x, y) == kSlotEdge;
    }

    std::vector<std::wstring> launches;
    int chestOpenings = 0;
    pvtest::InputTaken input_;
    static pvtest::DesktopShell* shell_;

private:
    LaunchHandlers savedHandlers_;
    std::function<void()> savedOpenChest_;
    HWND main_ = nullptr;
};

pvtest::DesktopShell* HotbarTest::shell_ = nullptr;

TEST(HotbarFiles, SettingsAreWrittenExactlyAndReadBack) {
    chesttest::UseChestFolder(L"hotbar-settings");
    gHotbarSettings = HotbarSettings();
    // A Chinese name makes the encoding visible: the expected bytes below are GBK, two per
    // character.
    gHotbarSettings.xpFnt = L"微软雅黑";
    ASSERT_TRUE(SaveHotbarSettings());
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(200, 200, 2, 50, 1, "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA"));
    // Saving the settings writes the presets file as well, here with empty presets only.
    EXPECT_EQ(ReadFile(HotbarPresetsFilePath()), PresetsBytes(-1, ""));

    const struct {
        const char* file;
        int x, tsz, enable;
        const wchar_t* font;
    } cases[] = {
        {"##MC\r\nObject{x(5),tsz(10),enable(0),xpFnt(\xCB\xCE\xCC\xE5)}\r\n###\r\n", 5, 10, 0, L"宋体"},
        {"##MC\r\nObject{x(7),xpFnt(12)}\r\n###\r\n", 7, 50, 1, L"Mojang"},      // a number is not a name
        {"##MC\r\nObject{xpFnt(true),x(abc)}\r\n###\r\n", 200, 50, 1, L"Mojang"},  // nor a bool; x mistyped
        {"##MC\r\nObject{xpFnt(Segoe UI)}\r\n###\r\n", 200, 50, 1, L"Segoe UI"},
        {"not a hotbar file", 200, 50, 1, L"Mojang"},
    };
    // Each case starts from defaults, so a field that is missing or mistyped shows its default:
    // x(abc) leaves x at 200, and a file without tsz leaves 50.
    for (const auto& c : cases) {
        WriteFile(HotbarFilePath(), c.file);
        HotbarSettings s;
        ReadHotbarSettings(s);
        EXPECT_EQ(s.x, c.x) << c.file;
        EXPECT_EQ(s.tsz, c.tsz) << c.file;
        EXPECT_EQ(s.enable, c.enable) << c.file;
        EXPECT_EQ(s.xpFnt, c.font) << c.file;
    }
    // Clears away any notice the readings above raised, without checking the number.
    pvtest::CloseOwnNotices(L"");
    // Refused are the mark-up's own characters, texts that would read back as a number or a bool,
    // empty text, a leading space, and a Thai letter that GBK cannot hold. A digit or hyphen
    // inside a name, as in Font-2, is fine.
    for (const wchar_t* bad : {L"a#b", L"a(b", L"a)b", L"a,b", L"a{b", L"a}b", L"a\"b", L"-1.5", L"false", L"",
                               L" lead", L"\u0E01"})
        EXPECT_FALSE(IsStorableHotbarFontName(bad)) << testing::PrintToString(std::wstring(bad));
    for (const wchar_t* good : {L"Mojang", L"微软雅黑", L"Segoe UI", L"Font-2"})
        EXPECT_TRUE(IsStorableHotbarFontName(good)) << testing::PrintToString(std::wstring(good));
}

TEST(HotbarFiles, PresetsComeBackAsWrittenAndExtraLinesAreIgnored) {
    chesttest::UseChestFolder(L"hotbar-presets");
    HotbarPresets presets(kHotbarPresetCount);
    // Texts chosen to be misread: quotes, a word that begins like a bool, digits only, an empty
    // text in the middle and a backslash at the end.
    presets[2] = {L"C:\\a%20b.exe", L"say \"hi\"", L"true story", L"NULL", L"图片", L"", L"123", L"D:\\", L"z"};
    const std::string bytes = FormatHotbarPresetsText(presets);
    // Quotes are escaped but backslashes are not, so the eighth text is written as d8("D:\") and
    // the reader must not take that last quote for an escaped one. Unlike the settings font, these
    // texts are UTF-8.
    const std::string line2 = PresetLine({"C:\\a%20b.exe", "say \\\"hi\\\"", "true story", "NULL",
                                          "\xE5\x9B\xBE\xE7\x89\x87", "", "123", "D:\\", "z"});
    EXPECT_EQ(bytes, PresetsBytes(2, line2));
    WriteFile(HotbarPresetsFilePath(), bytes);
    EXPECT_EQ(ReadHotbarPresets(), presets);

    // Preset 0 is never read; an eleventh line is not a preset.
    std::string more = PresetLine({"zero"});
    for (int i = 1; i < kHotbarPresetCount; ++i) more += EmptyPresetLine();
    more += PresetLine({"eleven"});
    WriteFile(HotbarPresetsFilePath(), more);
    const HotbarPresets read = ReadHotbarPresets();
    ASSERT_EQ(read.size(), static_cast<std::size_t>(kHotbarPresetCount));
    for (const auto& p : read) EXPECT_TRUE(p.empty());

    // A missing file gives the full number of presets, each empty, so indexing by preset number
    // still works.
    fs::remove(HotbarPresetsFilePath());
    EXPECT_EQ(ReadHotbarPresets(), HotbarPresets(kHotbarPresetCount));
}

TEST(HotbarFiles, DamagedFilesAreKeptAsideBeforeASaveWritesOverThem) {
    // Matches only the start of the file name, so whatever follows ".bad-" does not matter.
    auto keptAside = [](const std::wstring& name) {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(gDataPaths.componentsDir))
            if (entry.path().filename().wstring().starts_with(name + L".bad-")) found.push_back(entry.path());
        return found;
    };
    chesttest::UseChestFolder(L"hotbar-damaged");
    // Missing files are no damage: defaults, and the save makes them.
    gHotbarSettings = HotbarSettings();
    ReadHotbarFiles();
    EXPECT_EQ(pvtest::CloseOwnNotices(L""), 0);
    ASSERT_TRUE(SaveHotbarSettings());
    EXPECT_TRUE(keptAside(L"Pavolet_MCWidgets_Hotbar.kxs").empty());
    EXPECT_TRUE(keptAside(L"Pavolet_MC_LoadCache.kxs").empty());

    // The settings cut short; preset 2 whole, preset 3 cut inside its second text.
    const std::string settings = SettingsBytes(5, 6, 0, 70, 1).substr(0, 30);
    std::string presets = EmptyPresetLine() + EmptyPresetLine() + PresetLine({"C:\\two.exe"}) +
                          PresetLine({"C:\\three.exe", "C:\\four.exe"});
    presets.erase(presets.find("four.exe"));
    WriteFile(HotbarFilePath(), settings);
    WriteFile(HotbarPresetsFilePath(), presets);
    gHotbarSettings = HotbarSettings();
    ReadHotbarFiles();
    EXPECT_EQ(gHotbarSettings.x, 200);
    EXPECT_EQ(gHotbarPresets[2], std::vector<std::wstring>{L"C:\\two.exe"});
    EXPECT_TRUE(gHotbarPresets[3].empty());
    // One notice for each of the two damaged files.
    EXPECT_EQ(pvtest::CloseOwnNotices(L"文件无法读取,已另存为:"), 2);
    ReadHotbarFiles();  // told once
    EXPECT_EQ(pvtest::CloseOwnNotices(L""), 0);

    ASSERT_TRUE(SaveHotbarSettings());
    for (const auto& [name, bytes] : {std::pair{std::wstring(L"Pavolet_MCWidgets_Hotbar.kxs"), settings},
                                      std::pair{std::wstring(L"Pavolet_MC_LoadCache.kxs"), presets}}) {
        const auto aside = keptAside(name);
        // The files were read twice but there must be one copy of each, holding the damaged bytes
        // unchanged.
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(ReadFile(aside[0].wstring()), bytes) << name;
    }
    // The saved file now holds what could be read, so the cut preset survives only in the copy
    // kept aside.
    EXPECT_EQ(ReadFile(HotbarPresetsFilePath()), FormatHotbarPresetsText(gHotbarPresets));
}

TEST_F(HotbarTest, PreparedFileGivesOneBarOwnedByTheShellViewShowingTheRow) {
    // The bar shows the chest's last row: bar slot n is chest slot 55 + n, so 55 is the leftmost.
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1), {{55, kNotepad}});
    ASSERT_NE(bar, nullptr);
    pvtest::WindowInfo w = pvtest::Describe(bar);
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 444);
    EXPECT_EQ(r.bottom - r.top, 131);
    const LONG_PTR ex = GetWindowLongPtrW(bar, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(w.visible);
    HWND view = FindWindowExW(FindWindowW(L"Progman", nullptr), nullptr, L"SHELLDLL_DefView", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), view);

    // Frame pixels of every slot; an icon only in the slot holding an item.
    for (int slot = 0; slot < 9; ++slot) EXPECT_TRUE(PumpUntil([&] { return EdgeShown(bar, slot); }, 2000)) << slot;
    // Compares a slot with its right neighbour at 10 by 10 points, 3 pixels apart and inset by 6
    // to stay off the frame. Since it looks 44 pixels to the right, the last slot has no neighbour
    // to compare with. The positions hold for scale 1.
    auto differs = [&](int slot) {
        int count = 0;
        for (int dy = 6; dy < 34; dy += 3)
            for (int dx = 6; dx < 34; dx += 3) {
                const int x0 = r.left + 2 + 44 * slot, y0 = r.top + 41;
                if (pvtest::ScreenPixel(x0 + dx, y0 + dy) != pvtest::ScreenPixel(x0 + 44 + dx, y0 + dy)) ++count;
            }
        return count;
    };
    EXPECT_GT(differs(0), 10);  // slot 0 (notepad) against slot 1 (empty)
    EXPECT_EQ(differs(1), 0);   // two empty slots look alike

    // A second showing only moves it.
    ShowHotbar();
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.top, 300);
    int count = 0;
    for (const auto& info : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (info.className == kHotbarWindowClass) ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(HotbarTest, SizeFollowsTszWithTwentyFourAtLeastAndDisabledFileShowsNothing) {
    EXPECT_EQ(Restore(SettingsBytes(300, 300, 2, 50, 0)), nullptr);
    // Loading a disabled bar must leave its file as it was.
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(300, 300, 2, 50, 0));
    HWND bar = Restore(SettingsBytes(300, 300, 2, 10, 1));
    ASSERT_NE(bar, nullptr);
    RECT r{};
    GetWindowRect(bar, &r);
    // A tsz of 50 is scale 1, so 10 raised to 24 gives 0.48. The width is 19.2 + 193.92 = 213.12,
    // cut to 213, and the height 62.88, cut to 62.
    EXPECT_EQ(r.right - r.left, static_cast<int>(40 * 0.48 + 404 * 0.48));
    EXPECT_EQ(r.bottom - r.top, static_cast<int>(56 * 0.48 + 75 * 0.48));
    EXPECT_EQ(gHotbarSettings.tsz, 24);
}

TEST_F(HotbarTest, ClickLaunchesDroppedFilesBecomeTheItemAndAMoveRewritesTheFile) {
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1),
                       {{55, L"C:\\My%20Apps\\tool.lnk"}, {56, kNotepad}, {57, L"ab"}});
    ASSERT_NE(bar, nullptr);
    // Slots 2 and 3 must launch nothing: "ab" is no usable path and slot 3 has no item. That is
    // why four clicks give two launches.
    for (int slot : {0, 1, 2, 3}) {
        POINT c = SlotCentre(bar, slot);
        ASSERT_TRUE(input_.Click(c.x, c.y));
    }
    // The shortcut goes to explorer.exe as a quoted parameter with %20 turned back into a space,
    // while the program is opened directly without parameters.
    EXPECT_EQ(launches, (std::vector<std::wstring>{L"open|explorer.exe|\"C:\\My Apps\\tool.lnk\"",
                                                   L"open|" + kNotepad + L"|-"}));

    // Only the last of three files counts, on the slot under the drop point.
    const POINT c4 = SlotCentre(bar, 4);
    // The slot is found from the pointer, since the drop itself carries 0,0.
    pvtest::SetCursorAndSettle(c4.x, c4.y);
    SendMessageW(bar, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a.txt", L"C:\\b.txt", L"C:\\c d.txt"})), 0);
    // Bar slot 4 is chest slot 59, and the space is stored as %20. Slot 58 beside it must keep its
    // NULL.
    EXPECT_EQ(gChestInventory.slots[59], L"C:\\c%20d.txt");
    EXPECT_NE(ReadFile(ChestFilePath()).find("d59(\"C:\\c%20d.txt\")"), std::string::npos);
    EXPECT_NE(ReadFile(ChestFilePath()).find("d58(\"NULL\")"), std::string::npos);

    // Moving a window from code does not send WM_EXITSIZEMOVE, which ends a drag by hand, so the
    // test sends it to trigger the save.
    SetWindowPos(bar, nullptr, 350, 320, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(bar, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(350, 320, 2, 50, 1));
}

TEST_F(HotbarTest, HotKeysHideAndRestoreDropAndRaiseAndToggleTheChest) {
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return EdgeShown(bar, 0); }, 2000));
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyHide, 0);
    // At scale 1 the window is 131 high, so an offset of 155 puts the slots outside it.
    EXPECT_TRUE(PumpUntil([] { return gHotbarBarOffset == 155 && !gHotbarAnimating; }, 3000));
    EXPECT_FALSE(EdgeShown(bar, 0));
    EXPECT_FALSE(pv::AnimationTimerRunning(bar));  // still again: no timer
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyHide, 0);
    EXPECT_TRUE(PumpUntil([&] { return gHotbarBarOffset == kHotbarRestOffset && !gHotbarAnimating; }, 3000));
    EXPECT_TRUE(PumpUntil([&] { return EdgeShown(bar, 0); }, 2000));

    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyPin, 0);
    // The setting and the topmost style change at once, while the animation runs on. Waiting for
    // it to end lets the next press start from rest.
    EXPECT_EQ(gHotbarSettings.z, 0);
    EXPECT_FALSE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(PumpUntil([] { return !gHotbarZChanged && !gHotbarAnimating; }, 3000));
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyPin, 0);
    EXPECT_EQ(gHotbarSettings.z, 2);
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(PumpUntil([] { return !gHotbarZChanged && !gHotbarAnimating; }, 3000));
    // A hand-edited z of 1 is left alone.
    gHotbarSettings.z = 1;
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyPin, 0);
    EXPECT_EQ(gHotbarSettings.z, 1);
    EXPECT_EQ(gHotbarZChanged, 0);

    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyChest, 0);
    EXPECT_EQ(chestOpenings, 1);
    // The window has to exist before the second press, which must close the chest and therefore
    // leaves the count at 1.
    EXPECT_TRUE(PumpUntil([] { return FindChestWindow() != nullptr; }, 3000));
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyChest, 0);
    EXPECT_EQ(chestOpenings, 1);
    EXPECT_TRUE(PumpUntil([] { return FindChestWindow() == nullptr; }, 3000));
}

TEST_F(HotbarTest, HoverKeysChangeExactlyWhatTheyNameAndNothingAwayFromTheBar) {
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1), {{55, kNotepad}, {57, L"C:\\x.exe"}});
    ASSERT_NE(bar, nullptr);
    const POINT c2 = SlotCentre(bar, 2);
    pvtest::SetCursorAndSettle(c2.x, c2.y);
    // Focus on the bar shows that it has noticed the pointer, which the keys below depend on.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == bar; }, 3000));
    auto key = [&](WPARAM k, bool down, bool repeat = false) {
        // Windows sets bit 30 of lParam when the key was already down, so this is how a held key
        // looks to the bar.
        SendMessageW(bar, down ? WM_KEYDOWN : WM_KEYUP, k, repeat ? (1 << 30) : 0);
    };
    // C + 3 stores the row as preset 3.
    key('C', true);
    key('3', true);
    key('3', false);
    key('C', false);
    // The row's nine slots become d1 to d9, with slot 55 as d1. Slots that were not prepared hold
    // the text NULL and are stored as such.
    const std::string stored = PresetLine({"C:\\windows\\notepad.exe", "NULL", "C:\\x.exe", "NULL", "NULL", "NULL",
                                           "NULL", "NULL", "NULL"});
    EXPECT_EQ(ReadFile(HotbarPresetsFilePath()), PresetsBytes(3, stored));
    // Q empties the slot under the pointer only.
    key('Q', true);
    key('Q', false);
    // Emptying leaves an empty text, not NULL. The pointer is on bar slot 2, which is chest slot
    // 57.
    EXPECT_EQ(gChestInventory.slots[57], L"");
    EXPECT_EQ(gChestInventory.slots[55], kNotepad);
    // X + 4 with an empty preset does nothing; X + 3 brings the row back.
    key('X', true);
    key('4', true);
    EXPECT_EQ(gChestInventory.slots[57], L"");
    key('3', true);
    key('X', false);
    EXPECT_EQ(gChestInventory.slots[57], L"C:\\x.exe");
    EXPECT_NE(ReadFile(ChestFilePath()).find("d57(\"C:\\x.exe\")"), std::string::npos);
    // E opens the chest once, a held E not again; no key acts while the chest is open.
    key('E', true);
    key('E', true, true);
    EXPECT_EQ(chestOpenings, 1);
    ASSERT_TRUE(PumpUntil([] { return FindChestWindow() != nullptr; }, 3000));
    // The latch stays at 1 while the chest is open and must drop to 0 once it has closed, or E
    // could not open it again.
    EXPECT_EQ(gChestOpenLatch, 1);
    key('Q', true);
    EXPECT_EQ(gChestInventory.slots[57], L"C:\\x.exe");
    SendMessageW(FindChestWindow(), pv::kMsgChestClose, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return FindChestWindow() == nullptr; }, 3000));
    EXPECT_EQ(gChestOpenLatch, 0);

    // With the pointer away nothing changes.
    const std::string chestBefore = ReadFile(ChestFilePath());
    const std::string presetsBefore = ReadFile(HotbarPresetsFilePath());
    // The latch is 0 by now, so only the pointer's place can keep E from opening the chest.
    pvtest::SetCursorAndSettle(5, 5);
    key('Q', true);
    key('C', true);
    key('5', true);
    key('C', false);
    key('E', true);
    EXPECT_EQ(ReadFile(ChestFilePath()), chestBefore);
    EXPECT_EQ(ReadFile(HotbarPresetsFilePath()), presetsBefore);
    EXPECT_EQ(chestOpenings, 1);
}

TEST_F(HotbarTest, SlotMenuClearsTheSelectedSlotAndCloseWritesZAndEnableOffAndReopenKeepsPresets) {
    HotbarPresets presets(kHotbarPresetCount);
    presets[1] = {L"C:\\p.exe"};
    // Written before Restore, because the load reads the presets together with the settings.
    WriteFile(HotbarPresetsFilePath(), FormatHotbarPresetsText(presets));
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1), {{55, kNotepad}, {58, L"C:\\y.exe"}});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(gHotbarPresets, presets);

    // Away from every slot: "清除本格" empties nothing.
    RECT r{};
    GetWindowRect(bar, &r);
    // The last slot ends at 354 + 40 = 394 and the window at 444, so 420 is on the bar but right
    // of every slot.
    pvtest::ClickScreen(r.left + 420, r.top + 60, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindow(gPopupMenuWindow); }, 3000));
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"清除本格");
    EXPECT_STREQ(gPopupMenu.itemTexts[6], L"显示场景");
    EXPECT_STREQ(gPopupMenu.itemTexts[8], L"关闭");
    gPopupMenu.itemCallbacks[1]();
    EXPECT_EQ(gChestInventory.slots[58], L"C:\\y.exe");
    // Without this the wait after the next click would be satisfied by the old menu.
    DestroyWindow(gPopupMenuWindow);

    const POINT c3 = SlotCentre(bar, 3);
    pvtest::ClickScreen(c3.x, c3.y, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindow(gPopupMenuWindow); }, 3000));
    gPopupMenu.itemCallbacks[1]();
    // The menu acts on the slot that was clicked to open it, here bar slot 3, which is chest slot
    // 58.
    EXPECT_EQ(gChestInventory.slots[58], L"");
    EXPECT_EQ(gChestInventory.slots[55], kNotepad);
    EXPECT_NE(ReadFile(ChestFilePath()).find("d58(\"\")"), std::string::npos);

    gPopupMenu.itemCallbacks[8]();
    EXPECT_TRUE(PumpUntil([] { return FindHotbarWindow() == nullptr; }, 2000));
    // Closing turns both z and enable to 0 in the file but keeps place and size.
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(300, 300, 0, 50, 0));
    EXPECT_EQ(ReadFile(HotbarPresetsFilePath()), FormatHotbarPresetsText(presets));

    // The gallery's way in shows it again, topmost, with place and presets kept.
    gLaunchHandlers.showHotbarOnTop();
    bar = FindHotbarWindow();
    ASSERT_NE(bar, nullptr);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(gHotbarPresets, presets);
    // Showing the bar this way leaves enable at 0 in memory, although the bar is visible.
    EXPECT_EQ(gHotbarSettings.enable, 0);
}

TEST_F(HotbarTest, ScaleAsksTheSliderAndRecreatesTheBarAtTheAnsweredSize) {
    HWND bar = Restore(SettingsBytes(300, 300, 2, 50, 1), {{55, kNotepad}});
    ASSERT_NE(bar, nullptr);
    const POINT c3 = SlotCentre(bar, 3);
    pvtest::ClickScreen(c3.x, c3.y, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindow(gPopupMenuWindow); }, 3000));
    EXPECT_STREQ(gPopupMenu.itemTexts[7], L"缩放");
    // The menu's texts and callbacks stay in gPopupMenu after its window is gone, so the entry can
    // still be run below.
    DestroyWindow(gPopupMenuWindow);

    // The real slider, opened at tsz 50, set to 75 and confirmed.
    popuptest::UserThread user([] { popuptest::AnswerSlider(75); });
    gPopupMenu.itemCallbacks[7]();
    user.Join();
    EXPECT_EQ(gSliderInitial, 50);
    // The bar is made anew, so the old handle is dead and has to be looked up again.
    EXPECT_FALSE(IsWindow(bar));
    bar = FindHotbarWindow();
    ASSERT_NE(bar, nullptr);
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    // A tsz of 75 is scale 1.5: the width is 60 + 606 = 666 and the height 84 + 112.5 = 196.5, cut
    // to 196.
    EXPECT_EQ(r.right - r.left, static_cast<int>(40 * 1.5 + 404 * 1.5));
    EXPECT_EQ(r.bottom - r.top, static_cast<int>(56 * 1.5 + 75 * 1.5));
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(300, 300, 2, 75, 1));
    EXPECT_TRUE(PumpUntil([&] { return EdgeShown(bar, 1); }, 3000));
    int count = 0;
    for (const auto& info : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (info.className == kHotbarWindowClass) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
