/*
 * Checks how the hotbar's hotkeys are stored in their file, how they are registered with Windows,
 * and how the settings window ties both together. Registration goes through two replaceable hooks;
 * the tests put recorders there, so no hotkey of the machine is taken and a refusal can be staged.
 * The window tests use real mouse and keyboard input: a click on a field clears it, a chord fills
 * it, and a confirm saves the file and registers the entries anew. That input goes to the
 * foreground window, so the settings window must be in front before keys are sent.
 */
#include "mcwidgets/hotbar/hotbar_hotkeys.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <tuple>
#include <vector>

#include "chest_test_util.h"
#include "support/harness/harness.h"
#include "support/input_taken.h"
#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_test_util.h"

using chesttest::ReadFile;
using chesttest::WriteFile;
using popuptest::PumpUntil;

namespace {

using Registration = std::tuple<int, UINT, UINT>;  // id, modifiers, key

// What the hooks were asked to do, in order. A refused combination is listed in registered as
// well, since the attempt is noted before the answer is chosen.
struct Recorder {
    std::vector<Registration> registered;
    std::vector<int> unregistered;
    std::vector<Registration> refuse;  // combinations the "system" holds already
};
// The hook lambdas capture nothing, so they reach the running test's recorder through this
// pointer; StartRecording must run before a hook is called.
Recorder* gRecorder = nullptr;

void StartRecording(Recorder& r) {
    gRecorder = &r;
    gRegisterHotKey = [](HWND, int id, UINT m, UINT k) -> BOOL {
        gRecorder->registered.emplace_back(id, m, k);
        // Only modifiers and key are compared, as the system refuses a combination whatever id it
        // is asked for. The id in refuse entries is therefore a filler.
        for (const auto& [rid, rm, rk] : gRecorder->refuse)
            if (rm == m && rk == k) return FALSE;
        return TRUE;
    };
    gUnregisterHotKey = [](HWND, int id) -> BOOL {
        gRecorder->unregistered.push_back(id);
        return TRUE;
    };
}

TEST(HotbarHotkeyFile, EntriesAreWrittenExactlyAndReadAsTheirFileSays) {
    chesttest::UseChestFolder(L"hotkeys-file");
    const std::vector<HotkeyEntry> three = {{L"CTRL", L"H"}, {L"ALT", L"SHIFT", L"T"}, {L""}};
    gHotbarHotkeys = three;
    ASSERT_TRUE(SaveHotbarHotkeys());
    EXPECT_EQ(ReadFile(HotkeyFilePath()),
              "HotBarKeys{Unnamed0{name0(\"CTRL\"),name1(\"H\")},Unnamed1{name0(\"ALT\"),name1(\"SHIFT\"),name2(\"T\")},"
              "Unnamed2{name0(\"\")}}");
    LoadHotbarHotkeys();
    EXPECT_EQ(gHotbarHotkeys, three);
    // Loading also marks the settings fields as waiting for the new values.
    EXPECT_EQ(gHotkeyFieldsPending, 1);

    // Edge cases of the reader: a plain value beside the entries is skipped, an unquoted number
    // reads as an empty key while an unquoted letter is kept, and nothing is read when another
    // object comes first or the text breaks off before its closing braces. Empty entries keep
    // their place.
    const struct {
        const char* file;
        std::vector<HotkeyEntry> entries;
    } cases[] = {
        {"HotBarKeys{}", {}},
        {"HotBarKeys{plain(\"x\"),Unnamed0{name0(\"CTRL\"),name1(\"Q\")}}", {{L"CTRL", L"Q"}}},
        {"HotBarKeys{Unnamed0{name0(5),name1(A)}}", {{L"", L"A"}}},
        {"Other{a(1)}HotBarKeys{Unnamed0{name0(\"CTRL\")}}", {}},
        {"HotBarKeys{Unnamed0{name0(\"CTRL\"),name1(\"1\")},Unnamed1{name0(\"\")},Unnamed2{name0(\"\")},"
         "Unnamed3{name0(\"ALT\"),name1(\"ENTER\")}}",
         {{L"CTRL", L"1"}, {L""}, {L""}, {L"ALT", L"ENTER"}}},
        {"HotBarKeys{Unnamed0{name0(\"CTRL\")", {}},
    };
    for (const auto& c : cases) {
        WriteFile(HotkeyFilePath(), c.file);
        LoadHotbarHotkeys();
        EXPECT_EQ(gHotbarHotkeys, c.entries) << c.file;
    }
    // Four entries are joined by commas like three.
    gHotbarHotkeys = cases[4].entries;
    SaveHotbarHotkeys();
    EXPECT_EQ(ReadFile(HotkeyFilePath()), cases[4].file);
}

TEST(HotbarHotkeyRegistration, EachEntryIsRegisteredUnderItsIdWithItsModifiersAndKey) {
    Recorder r;
    StartRecording(r);
    // The entry with H and J has two plain keys, of which the last one counts, so it asks for
    // Ctrl+J and meets the refusal below.
    gHotbarHotkeys = {{L"CTRL", L"SHIFT", L"A"}, {L"ALT", L"SHIFT", L"T"}, {L""}, {L"ALT", L"ENTER"},
                      {L"CTRL", L"H", L"J"}};
    r.refuse = {{0, MOD_CONTROL, 'J'}};
    const std::vector<int> refused = RegisterHotbarHotkeys(nullptr);
    // Ids are the entry's position counted from 1. The modifiers add up from Alt 1, Ctrl 2 and
    // Shift 4, so Ctrl+Shift is 6 and Alt+Shift is 5. The empty entry is passed on too, with 0 for
    // both.
    EXPECT_EQ(r.registered, (std::vector<Registration>{{1, 6, 0x41}, {2, 5, 0x54}, {3, 0, 0}, {4, 1, VK_RETURN},
                                                       {5, 2, 'J'}}));
    // Refusals are reported as positions counted from 0: entry 4 was tried under id 5.
    EXPECT_EQ(refused, std::vector<int>{4});
    EXPECT_EQ(HotkeyText(gHotbarHotkeys[1]), L"ALT+SHIFT+T");
    gRegisterHotKey = [](HWND w, int id, UINT m, UINT k) { return RegisterHotKey(w, id, m, k); };
    gUnregisterHotKey = [](HWND w, int id) { return UnregisterHotKey(w, id); };
}

LRESULT CALLBACK StandInProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* className, const wchar_t* title, DWORD exStyle, int x, int y, int w, int h) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    // Registering a class name a second time fails harmlessly, and the window is then made from
    // the class already there.
    RegisterClassW(&wc);
    return CreateWindowExW(exStyle, className, title, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Puts the key into the system's input stream, so it arrives at whichever window has the keyboard,
// unlike a message posted to a chosen window.
void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// Presses the keys in order and lets them go in reverse; true once the last release was handled.
bool Chord(const pvtest::InputTaken& input, std::initializer_list<WORD> keys) {
    // The first key pressed is the last released: Ctrl and H go down in that order, then H comes
    // up and Ctrl after it. Its earlier releases are counted beforehand, so an old one is not
    // taken for this one.
    const WORD last = *keys.begin();
    const int before = input.KeyUps(last);
    for (WORD k : keys) SendKey(k, false);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) SendKey(*it, true);
    return input.WaitKeyUp(last, before);
}

class HotkeySettingsTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        chesttest::UseChestFolder(L"hotkeys-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        // With the scale fixed at 1, the window's 380 by 460 units and the click positions below
        // are plain pixels.
        gDpiScale = 1.0;
        main_ = MakeWindow(L"PAVOLET", L"Pavolet", WS_EX_NOACTIVATE, 0, 0, 10, 10);
        gMainWindow = main_;
        StartRecording(recorder);
        WriteFile(HotkeyFilePath(), "HotBarKeys{Unnamed0{name0(\"CTRL\"),name1(\"1\")},Unnamed1{name0(\"CTRL\"),"
                                    "name1(\"2\")},Unnamed2{name0(\"CTRL\"),name1(\"3\")}}");
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        if (HWND w = Settings()) DestroyWindow(w);
        DestroyWindow(main_);
        gMainWindow = nullptr;
        gRegisterHotKey = [](HWND w, int id, UINT m, UINT k) { return RegisterHotKey(w, id, m, k); };
        gUnregisterHotKey = [](HWND w, int id) { return UnregisterHotKey(w, id); };
        pvtest::CloseOwnNotices(L"");
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }
    static HWND Settings() { return FindWindowW(kHotkeySettingsClass, kHotkeySettingsTitle); }
    static POINT At(HWND w, int x, int y) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        return p;
    }
    HWND Open() {
        OpenHotkeySettings();
        HWND w = Settings();
        // Chords are sent as real input, so the window needs to be in front first. Posted messages
        // are then handled and the window painted before the test looks at its fields.
        if (w) PumpUntil([&] { return GetForegroundWindow() == w; }, 3000);
        EXPECT_TRUE(pvtest::PumpPosted());
        if (w) UpdateWindow(w);
        return w;
    }
    // Rests on a field (y 135, 220, 305), clicks it clear and records the chord.
    void Record(HWND w, int fieldY, std::initializer_list<WORD> keys) {
        const POINT p = At(w, 100, fieldY + 17);
        ASSERT_TRUE(input.Click(p.x, p.y));
        ASSERT_TRUE(Chord(input, keys));
    }
    void ClickConfirm(HWND w) {
        // The button's corner is at 240, 385 in the client area; the click lands 50 right of it
        // and 17 below, at 290, 402.
        const POINT p = At(w, 380 - 140 + 50, 460 - 75 + 17);
        ASSERT_TRUE(input.Click(p.x, p.y));
    }

    Recorder recorder;
    pvtest::InputTaken input;
    HWND main_ = nullptr;
};

TEST_F(HotkeySettingsTest, OneCentredWindowShowsTheFileAndRecordedKeysAreSavedAndRegisteredAnew) {
    HWND first = Open();
    ASSERT_NE(first, nullptr);
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    // A second opening may keep the window or replace it, but the old one must not stay beside a
    // new one.
    EXPECT_FALSE(IsWindow(first) && first != w);
    int count = 0;
    for (const auto& info : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (info.className == kHotkeySettingsClass && info.title == kHotkeySettingsTitle) ++count;
    EXPECT_EQ(count, 1);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 380);
    EXPECT_EQ(r.bottom - r.top, 460);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);
    ASSERT_TRUE(gHideHotkeyField);
    EXPECT_EQ(gHideHotkeyField->keys, (HotkeyEntry{L"CTRL", L"1"}));

    Record(w, 135, {VK_CONTROL, 'H'});
    Record(w, 220, {VK_MENU, VK_SHIFT, 'T'});
    const POINT clear = At(w, 100, 305 + 17);
    // A click without a chord leaves the third field empty, which is saved as a single empty name
    // and registered with no modifiers and no key.
    ASSERT_TRUE(input.Click(clear.x, clear.y));
    EXPECT_EQ(gHideHotkeyField->keys, (HotkeyEntry{L"CTRL", L"H"}));
    EXPECT_EQ(gPinHotkeyField->keys, (HotkeyEntry{L"ALT", L"SHIFT", L"T"}));
    ClickConfirm(w);
    EXPECT_TRUE(PumpUntil([] { return Settings() == nullptr; }, 3000));
    EXPECT_EQ(ReadFile(HotkeyFilePath()),
              "HotBarKeys{Unnamed0{name0(\"CTRL\"),name1(\"H\")},Unnamed1{name0(\"ALT\"),name1(\"SHIFT\"),name2(\"T\")},"
              "Unnamed2{name0(\"\")}}");
    // The old ids are released before the new combinations are asked for under the same ids.
    // Opening the window registers nothing, so the lists hold just what the confirm did.
    EXPECT_EQ(recorder.unregistered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.registered, (std::vector<Registration>{{1, 2, 'H'}, {2, 5, 'T'}, {3, 0, 0}}));
}

TEST_F(HotkeySettingsTest, AnInvalidOrRefusedFieldKeepsTheWindowAndAClickElsewhereClosesIt) {
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    // A letter without a modifier makes the field invalid, and the confirm stops before any
    // registration is tried.
    Record(w, 135, {'A'});
    EXPECT_EQ(gHideHotkeyField->valid, 0);
    ClickConfirm(w);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(recorder.registered.empty());

    // A combination the system holds already is named and the window stays.
    recorder.refuse = {{0, MOD_CONTROL, 'K'}};
    Record(w, 135, {VK_CONTROL, 'K'});
    ClickConfirm(w);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(recorder.registered.front(), (Registration{1, 2, 'K'}));
    // Emptied so that the check after the closing sees only attempts made from here on.
    recorder.registered.clear();

    // A click on another window closes it once; nothing is registered anew.
    HWND other = MakeWindow(L"PavoletHotkeyOther", L"other", 0, 50, 50, 200, 200);
    pvtest::ClickScreen(100, 100);
    EXPECT_TRUE(PumpUntil([] { return Settings() == nullptr; }, 3000));
    // The closing must also clear the stored handle, so that the descriptor does not keep a window
    // that is gone.
    EXPECT_EQ(gHotkeySettingsDescriptor.hwnd, nullptr);
    EXPECT_TRUE(recorder.registered.empty());
    DestroyWindow(other);
}

}  // namespace
