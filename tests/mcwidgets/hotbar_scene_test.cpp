/*
 * Drives the real hotbar window on a test desktop and checks it from outside: screen pixels, saved
 * file bytes, scene timers, notices and emitter windows. Show writes a settings file and loads it,
 * ChooseRow picks menu rows with real clicks, HoldRows stops system time from moving the rows, and
 * Tick then delivers timer messages one by one. Clock, battery, memory, processor and beep come
 * from fixture fields through gHotbarSceneSources. The scene, settings and sources are globals, so
 * SetUp resets them and TearDown closes the windows and puts the sources back.
 */
#include "mcwidgets/hotbar/hotbar_scene.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "chest_test_util.h"
#include "mcwidgets/hotbar/hotbar_files.h"
#include "mcwidgets/hotbar/hotbar_hooks.h"
#include "mcwidgets/hotbar/hotbar_window.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/util/data_paths.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/util/cpu_usage.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/time_selector.h"
#include "widgets/emitters/emitter_window.h"

using chesttest::MainFile;
using chesttest::ReadFile;
using chesttest::WriteFile;
using popuptest::PumpUntil;

namespace {

// COLORREF values, blue first and red last, as the screen pixels are read. The frame colour is
// what shows where an icon is missing.
constexpr COLORREF kFrame = 0x282828;
constexpr COLORREF kHeartRed = 0x1313FF;
constexpr COLORREF kHungerB = 0x8AADD8;
constexpr COLORREF kFilledSegment = 0x2A8055;
constexpr COLORREF kEmptySegment = 0x3B4237;

// Serves both as the file to load and as the exact bytes expected after a save, so the fixed
// fields must come back unchanged too. In custom, a positive number is the hunger loop's seconds,
// -1 the battery row and 0 neither.
std::string SettingsBytes(int hp, int custom, int xpType, const std::string& font = "Mojang") {
    return "##MC\r\nObject{x(300),y(300),z(2),tsz(50),Hp(" + std::to_string(hp) + "),custom(" +
           std::to_string(custom) + "),xpFntSz(12),xpFnt(" + font + "),xpType(" + std::to_string(xpType) +
           "),enable(1)}\r\n###\r\n";
}

// Gives each test its own folder, fresh scene state and sources it can set, plus helpers that play
// the user. The desktop shell is shared by the whole suite.
class HotbarSceneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        shell_ = new pvtest::DesktopShell;
        shell_->Start();
    }
    static void TearDownTestSuite() {
        shell_->Stop();
        delete shell_;
        shell_ = nullptr;
    }

    // The folder carries the test's name, so files of one test cannot be read by another. Widening
    // the name letter by letter is enough because test names are plain identifiers.
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        chesttest::UseChestFolder(L"scene-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        // Keeps the pixel positions in the helpers valid, as they are written for an unscaled bar.
        gDpiScale = 1.0;
        ConnectHotbar();
        // Must be taken before the replacements below. Those capture this fixture, so they may not
        // outlive it.
        savedSources_ = gHotbarSceneSources;
        gHotbarSceneSources.now = [this] { return now; };
        gHotbarSceneSources.battery = [this] { return battery; };
        gHotbarSceneSources.memoryLoad = [this] { return memory; };
        gHotbarSceneSources.cpu = [this] { return cpu; };
        gHotbarSceneSources.beep = [this] { ++beeps; };
        gHotbarSettings = HotbarSettings();
        gHotbarPresets = HotbarPresets(kHotbarPresetCount);
        gHotbarScene = HotbarScene();
        gHotbarSceneShown = 0;
        // AnswerSeconds turns the wheel from the value the block already has, so a known start
        // keeps the tests independent of their order.
        gHoursBlock.value = gMinutesBlock.value = gSecondsBlock.value = 0;
        // Parks the cursor away from the bar, which stands at 300, 300.
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        if (HWND bar = FindHotbarWindow()) DestroyWindow(bar);
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        // Notices are standard dialogs, whose class name any process may use. The loop stops at a
        // dialog of another process, because the same window would be found again without end.
        while (HWND notice = FindWindowW(L"#32770", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(notice, &pid);
            if (pid != GetCurrentProcessId()) break;
            DestroyWindow(notice);
        }
        while (HWND emitter = FindWindowW(kEmitterClass, kEmitterTitle)) DestroyWindow(emitter);
        gHotbarSceneSources = savedSources_;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // Returns null when no bar appears; the expectation lets that pass so the caller can assert on
    // it. Pumping the posted messages lets the bar finish its start before a test looks at it.
    HWND Show(const std::string& settings) {
        WriteFile(HotbarFilePath(), settings);
        WriteFile(ChestFilePath(), MainFile());
        LoadHotbar();
        HWND bar = FindHotbarWindow();
        EXPECT_TRUE(!bar || pvtest::PumpPosted());
        return bar;
    }

    // Reads the composed screen rather than the window's own drawing, so a window covering the bar
    // would change the result.
    static COLORREF Pixel(HWND bar, int x, int y) {
        RECT r{};
        GetWindowRect(bar, &r);
        return pvtest::ScreenPixel(r.left + x, r.top + y);
    }
    // Keeps handling messages while it waits, since the bar is painted from this thread. The limit
    // is 2 seconds.
    static bool PixelIs(HWND bar, int x, int y, COLORREF colour) {
        return PumpUntil([&] { return Pixel(bar, x, y) == colour; }, 2000);
    }
    // The centre of cell (row, column) of heart k, of its frame, and of hunger icon k (R 25).
    static POINT HeartCell(int k, int row, int column) { return {2 + 17 * k + 2 * column + 1, 5 + 2 * row + 1}; }
    // Hunger icons count from the right, 16 pixels apart, so a falling level removes them from the
    // left. Cells are 2 pixels wide: icon 4, row 2, column 2 gives x = 380 - 64 + 5 = 321 and y =
    // 8.
    static POINT HungerCell(int k, int row, int column) { return {380 - 16 * k + 2 * column + 1, 3 + 2 * row + 1}; }
    // Segments count from 0, so with 14 filled, segment 13 at x = 307 is the last filled one and
    // segment 14 the first empty one.
    static POINT SegmentCorner(int s) { return {22 * s + 21, 31}; }

    // Right-clicks the bar at a client point and clicks row `row` of the menu that opens.
    // `answer` plays the user's part in whatever the row opens (it runs on another thread).
    static void ChooseRow(HWND bar, POINT at, int row, const std::function<void()>& answer = {}) {
        RECT r{};
        GetWindowRect(bar, &r);
        pvtest::ClickScreen(r.left + at.x, r.top + at.y, true);
        // A failed assertion leaves just this helper; the test that called it carries on.
        ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }, 3000));
        ClickMenuRow(row, answer);
    }
    static void ClickMenuRow(int row, const std::function<void()>& answer = {}) {
        // Kept in a local because the chosen row may open another menu, which replaces the global
        // handle.
        HWND menu = gPopupMenuWindow;
        RECT m{};
        GetWindowRect(menu, &m);
        const bool titled = gPopupMenu.title && gPopupMenu.title[0];
        // Rows count from 1 and are 36 pixels apart; without a title they sit 32 pixels higher.
        // Row 2 is clicked 87 pixels below the top of a titled menu and 55 below that of an
        // untitled one.
        const int y = m.top + 36 * row - (titled ? 0 : 32) + 15;
        // The click and the answer need a second thread, because this one has to keep handling
        // messages for the menu and for whatever the row opens.
        std::thread user([&] {
            pvtest::ClickScreen(m.left + 40, y);
            if (answer) answer();
        });
        // The menu handle becoming invalid is the sign that the choice was taken; the thread is
        // joined after that because it uses locals of this function.
        PumpUntil([&] { return !IsWindow(menu); }, 10000);
        user.join();
    }
    // Answers the time selector with a number of seconds (the blocks keep their values).
    static std::function<void()> AnswerSeconds(int seconds) {
        return [seconds] {
            HWND selector = popuptest::WaitForWindow(L"Pavolet.TimeSelector.Class", L"Pavolet_hTimeSelector_legacy");
            // Waits until the selector is painted, since a window that exists may not yet be ready
            // for input.
            pvtest::WaitFor([&] { return pvtest::ClientPixel(selector, 45, 50) == pv::PaletteTone30(); });
            pvtest::MoveCursorToClient(selector, 321, 100);
            // The distance is worked out when the answer runs, not when it is made. If the block
            // still holds 4 and 2 is wanted, that is two notches down; an equal value needs none.
            const int notches = seconds - gSecondsBlock.value, step = notches > 0 ? 1 : -1;
            for (int i = 0; i != notches; i += step)
                SendMessageW(selector, WM_MOUSEWHEEL, MAKEWPARAM(0, step * WHEEL_DELTA), 0);
            pvtest::ClickClient(selector, 321, 200);
            // Waiting for the window to go keeps a following answer from finding this selector
            // instead of the next one.
            pvtest::WaitFor([&] { return !IsWindow(selector); });
        };
    }
    static std::function<void()> AnswerText(const std::wstring& text) {
        return [text] { popuptest::AnswerEditBox(text); };
    }
    static std::function<void()> AnswerSlider(int value) {
        return [value] { popuptest::AnswerSlider(value); };
    }
    // Pixels of the number's colour in its box (x from 186 for a four-letter text at 12).
    static int NumberPixels(HWND bar) {
        // Copies a 60 x 30 piece of the screen, starting 180 right of and 13 below the bar's
        // corner, and counts the pixels in the number's colour range.
        RECT r{};
        GetWindowRect(bar, &r);
        constexpr int kW = 60, kH = 30;
        HDC screen = GetDC(nullptr);
        HDC memoryDc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kW, kH);
        HGDIOBJ old = SelectObject(memoryDc, bitmap);
        BitBlt(memoryDc, 0, 0, kW, kH, screen, r.left + 180, r.top + 13, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a device context.
        SelectObject(memoryDc, old);
        BITMAPINFO info{};
        // The negative height asks for rows from the top down. At 32 bits a pixel the rows need no
        // padding, so kW x kH values hold them all.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB};
        std::vector<DWORD> pixels(kW * kH);
        GetDIBits(memoryDc, bitmap, 0, kH, pixels.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memoryDc);
        ReleaseDC(nullptr, screen);
        int count = 0;
        for (DWORD p : pixels) {
            // These pixels have red in the high byte, the reverse of the COLORREF constants above.
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            // A range instead of one colour also catches softened letter edges. A filled segment
            // stays out, as its green is 0x80 = 128.
            if (green > 180 && blue < 90 && red > 70) ++count;
        }
        return count;
    }
    // Stops the rows' system timers (the scene still counts them as running): from here on
    // only Tick moves the rows.
    static void HoldRows(HWND bar) {
        // Goes past the scene's own bookkeeping on purpose, so HotbarSceneTimerPeriod still
        // reports the period while no real tick can slip in between the counted ones.
        KillTimer(bar, kSceneHeartTimer);
        KillTimer(bar, kSceneHungerTimer);
    }
    static void Tick(HWND bar, UINT_PTR id, int times = 1) { ASSERT_TRUE(pvtest::FireTimer(bar, id, times)); }
    static HWND Notice(const wchar_t* text) { return FindWindowW(L"#32770", text); }
    static bool EmitterShown() { return FindWindowW(kEmitterClass, kEmitterTitle) != nullptr; }

    // Milliseconds, so adding 45000 moves the usage clock by 45 s at its next tick.
    ULONGLONG now = 1000000;
    // The replaced sources read these at the time of the call, so a test sets a value and then
    // fires the timer that should pick it up.
    int battery = 50, memory = 40, cpu = 0, beeps = 0;
    static pvtest::DesktopShell* shell_;

private:
    HotbarSceneSources savedSources_;
};

pvtest::DesktopShell* HotbarSceneTest::shell_ = nullptr;

// Level 7 tells the two rows apart: three and a half hearts against four hunger icons. With no
// reminder, loop or battery row chosen, their timers must stay off.
TEST_F(HotbarSceneTest, RowsAndTheExperienceBarArePaintedAndOnlyTheClockTimerRunsWhileShown) {
    gHotbarScene.healthLevel = 7;  // three hearts and a half
    gHotbarScene.hungerLevel = 7;  // four icons
    HWND bar = Show(SettingsBytes(1, 0, kExperienceMinutes));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneClockTimer), 1000u);
    for (UINT_PTR id : {kSceneHeartTimer, kSceneHungerTimer, kSceneRepaintTimer, kSceneCpuTimer})
        EXPECT_EQ(HotbarSceneTimerPeriod(id), 0u) << id;

    // 45 s on the usage clock: 14 segments, no number yet (0 minutes).
    now += 45000;
    // One tick accounts for all 45 seconds, because the clock goes by the time passed and not by
    // the number of ticks. 45 of 60 is 75 %, so round(12.75) + 1 = 14 segments.
    Tick(bar, kSceneClockTimer);
    EXPECT_EQ(gHotbarScene.seconds, 45u);
    POINT p = SegmentCorner(13);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFilledSegment));
    p = SegmentCorner(14);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kEmptySegment));

    p = HeartCell(2, 2, 5);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kHeartRed));
    p = HeartCell(3, 2, 2);  // the half heart's left side
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kHeartRed));
    p = HeartCell(3, 2, 5);  // and its missing right side shows the frame
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));
    p = HeartCell(4, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));
    p = HungerCell(3, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kHungerB));
    p = HungerCell(4, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));

    // Hidden by hot key 1, nothing repaints; back again, the clock caught up meanwhile.
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyHide, 0);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneClockTimer), 0u);
    // The minute passes with the clock timer off, yet the first tick after the bar returns must
    // bring 0:45 to 1:45.
    now += 60000;
    SendMessageW(bar, WM_HOTKEY, kHotbarHotkeyHide, 0);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneClockTimer), 1000u);
    Tick(bar, kSceneClockTimer);
    EXPECT_EQ(gHotbarScene.minutes, 1u);
    EXPECT_EQ(gHotbarScene.seconds, 45u);
}

// Follows the 20 s reminder through the real menu, including the silent tick at zero and the ring
// on the one after it.
TEST_F(HotbarSceneTest, ReminderFromTheSceneMenuDrainsAndRingsOnceWithEffectAndNotice) {
    HWND bar = Show(SettingsBytes(1, 0, 0));
    ASSERT_NE(bar, nullptr);
    ChooseRow(bar, {93, 11}, 1, AnswerSeconds(20));
    // Comes right after the choice so that the levels below depend on the counted ticks alone.
    HoldRows(bar);
    EXPECT_STREQ(gPopupMenu.title, L"-场景设置-");
    ASSERT_EQ(gHotbarScene.healthDuration, 20u);
    EXPECT_EQ(gHotbarScene.healthMode, 0);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 1000u);
    EXPECT_TRUE(EmitterShown());  // "Love" over the bar
    while (HWND emitter = FindWindowW(kEmitterClass, kEmitterTitle)) DestroyWindow(emitter);

    // Two ticks leave level 18, nine hearts, so heart index 9 is the first to go.
    Tick(bar, kSceneHeartTimer, 2);
    EXPECT_EQ(gHotbarScene.healthLevel, 18);
    POINT p = HeartCell(9, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));  // the tenth heart is gone
    Tick(bar, kSceneHeartTimer, 18);
    EXPECT_EQ(gHotbarScene.healthLevel, 0);
    p = HeartCell(0, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(Notice(kSceneTimeUpNotice), nullptr);

    Tick(bar, kSceneHeartTimer);
    EXPECT_EQ(beeps, 1);
    EXPECT_NE(Notice(kSceneTimeUpNotice), nullptr);
    EXPECT_TRUE(EmitterShown());  // "NoLove" at the cursor
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 0u);
    // A timer message may still arrive after the timer was stopped; it must not ring a second
    // time.
    Tick(bar, kSceneHeartTimer);  // a late tick of the stopped timer
    EXPECT_EQ(beeps, 1);
}

// Walks the hunger row through loop, battery, reset, restart and closing, checking the saved
// custom value along the way.
TEST_F(HotbarSceneTest, HungerMenuRowsSaveTheLoopOrBatteryAndTheResetStopsTheRows) {
    HWND bar = Show(SettingsBytes(1, 0, 0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 0u);

    ChooseRow(bar, {93, 11}, 4, AnswerSeconds(10));
    HoldRows(bar);
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 10, 0));
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 1000u);
    Tick(bar, kSceneHungerTimer, 10);
    EXPECT_EQ(gHotbarScene.hungerLevel, 1);
    // Level 1 still shows one icon because the row rounds up, so the second icon, index 1, is the
    // first empty place.
    POINT p = HungerCell(1, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFrame));
    Tick(bar, kSceneHungerTimer);
    EXPECT_NE(Notice(kSceneLoopNotice), nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(gHotbarScene.hungerLevel, 20);
    p = HungerCell(9, 2, 2);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kHungerB));

    // Set before the choice because the row takes the charge at once: 35 / 5 = 7, without waiting
    // for the first 5 s tick.
    battery = 35;
    ChooseRow(bar, {93, 11}, 5);
    HoldRows(bar);
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, -1, 0));
    EXPECT_EQ(gHotbarScene.hungerLevel, 7);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 5000u);
    battery = 100;
    Tick(bar, kSceneHungerTimer);
    EXPECT_EQ(gHotbarScene.hungerLevel, 20);

    ChooseRow(bar, {93, 11}, 6);  // "重置场景"
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 0, 0));
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 0u);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 0u);

    // A battery hunger row comes back at the next start from "custom" -1.
    DestroyWindow(bar);
    // Clears what the earlier steps left in memory, so the battery row can only come back from the
    // file.
    gHotbarScene = HotbarScene();
    battery = 50;
    bar = Show(SettingsBytes(1, -1, 0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(gHotbarScene.hungerMode, 2);
    EXPECT_EQ(gHotbarScene.hungerLevel, 10);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 5000u);

    // Closing saves Hp as 0 but keeps custom at -1, so the battery choice is not lost, while its
    // timer stops.
    ChooseRow(bar, {93, 11}, 7);  // "关闭场景": the battery row waits unseen
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(0, -1, 0));
    EXPECT_EQ(gHotbarSceneShown, 0);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHungerTimer), 0u);
}

// Switches between the presets and checks that the timer of the previous one stops when the next
// starts.
TEST_F(HotbarSceneTest, ExperienceMenuPresetsStartTheirTimersAndTheResetStopsThem) {
    HWND bar = Show(SettingsBytes(1, 0, 0));
    ASSERT_NE(bar, nullptr);
    const POINT barPoint{100, 29};

    ChooseRow(bar, barPoint, 4);  // "预设:使用时间" opens the unit menu
    EXPECT_STREQ(gPopupMenu.title, L"");
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"分钟单位");
    // The unit menu is a second window that opens after the first has gone, so it needs its own
    // wait. It has no title, which ClickMenuRow takes into account.
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }, 3000));
    ClickMenuRow(2);
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 0, kExperienceHours));
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneClockTimer), 1000u);

    // Set by hand so that the check below proves that choosing the preset already used the
    // sampler, before the first timer tick.
    gCpuSamplerFirstUse = 1;
    ChooseRow(bar, barPoint, 2);  // "预设:CPU占用"
    EXPECT_STREQ(gPopupMenu.title, L"经验条设置");
    EXPECT_EQ(gCpuSamplerFirstUse, 0);
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 0, kExperienceProcessor));
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneClockTimer), 0u);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneCpuTimer), 2000u);
    // 50 % gives round(8.5) + 1 = 10 segments, so index 9 is filled and index 10 is empty.
    cpu = 50;
    Tick(bar, kSceneCpuTimer);
    EXPECT_EQ(gHotbarScene.cpuPercent, 50);
    POINT p = SegmentCorner(9);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFilledSegment));
    p = SegmentCorner(10);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kEmptySegment));

    ChooseRow(bar, barPoint, 1);  // "预设:内存占用"
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneRepaintTimer), 5000u);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneCpuTimer), 0u);
    // Changed after the preset was chosen, so the full bar proves that the repaint tick reads the
    // load again.
    memory = 100;
    Tick(bar, kSceneRepaintTimer);
    p = SegmentCorner(17);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kFilledSegment));

    ChooseRow(bar, barPoint, 5);  // "重置经验条"
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 0, 0));
    for (UINT_PTR id : {kSceneHeartTimer, kSceneHungerTimer, kSceneRepaintTimer, kSceneClockTimer, kSceneCpuTimer})
        EXPECT_EQ(HotbarSceneTimerPeriod(id), 0u) << id;
    // Without a mode not even the first segment is filled, unlike a mode that stands at 0 %.
    p = SegmentCorner(0);
    EXPECT_TRUE(PixelIs(bar, p.x, p.y, kEmptySegment));
}

// First gives no work time, which must leave mode, duration and timer untouched, then runs one
// whole round of work and rest.
TEST_F(HotbarSceneTest, PomodoroRowCancelledByZeroSecondsChangesNothingAndRunsThroughRest) {
    HWND bar = Show(SettingsBytes(1, 0, 0));
    ASSERT_NE(bar, nullptr);
    ChooseRow(bar, {93, 11}, 2, AnswerSeconds(0));
    EXPECT_NE(Notice(kScenePomodoroNotice), nullptr);
    EXPECT_EQ(gHotbarScene.healthMode, 0);
    EXPECT_EQ(gHotbarScene.healthDuration, 0u);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 0u);
    EXPECT_FALSE(EmitterShown());

    // The row asks twice, first for the work and then for the rest. The second answer starts from
    // the 4 left in the block and turns back to 2.
    ChooseRow(bar, {93, 11}, 2, [] {
        AnswerSeconds(4)();
        AnswerSeconds(2)();
    });
    HoldRows(bar);
    EXPECT_EQ(gHotbarScene.healthMode, 1);
    EXPECT_EQ(gHotbarScene.healthDuration, 4u);
    EXPECT_EQ(gHotbarScene.restDuration, 2u);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 1000u);
    while (HWND emitter = FindWindowW(kEmitterClass, kEmitterTitle)) DestroyWindow(emitter);
    // Work of 4 s gives 15, 10, 5, 1, and the fifth tick announces the rest.
    Tick(bar, kSceneHeartTimer, 5);  // drained to a half heart, then the rest begins
    EXPECT_NE(Notice(kSceneRestNotice), nullptr);
    EXPECT_TRUE(EmitterShown());  // "Bubbles"
    // The rest of 2 s gives 10 and 20, and the third tick announces the work. The timer keeps
    // running for the next round.
    Tick(bar, kSceneHeartTimer, 3);
    EXPECT_NE(Notice(kSceneWorkNotice), nullptr);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(gHotbarScene.resting, 0);
    EXPECT_EQ(HotbarSceneTimerPeriod(kSceneHeartTimer), 1000u);
}

TEST_F(HotbarSceneTest, TheNumberFollowsFontSizeAndARefusedFontNameKeepsTheOldOne) {
    memory = 40;
    // A family this system has: a missing one draws nothing under Wine.
    HWND bar = Show(SettingsBytes(1, 0, kExperienceMemory, "Segoe UI"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return NumberPixels(bar) > 5; }, 2000));

    // A refused name must leave the setting as it was; the accepted one after it is saved to the
    // file.
    ChooseRow(bar, {100, 29}, 6, AnswerText(L"a#b"));  // "自定义字体"
    EXPECT_EQ(gHotbarSettings.xpFnt, L"Segoe UI");
    ChooseRow(bar, {100, 29}, 6, AnswerText(L"Courier New"));
    EXPECT_EQ(ReadFile(HotbarFilePath()), SettingsBytes(1, 0, kExperienceMemory, "Courier New"));

    // The size is stored as chosen even though the number then disappears, so the setting and its
    // effect on the drawing are checked apart.
    ChooseRow(bar, {100, 29}, 7, AnswerSlider(3));  // "字体缩放": below 4 no number
    EXPECT_EQ(gHotbarSettings.xpFntSz, 3);
    EXPECT_NE(ReadFile(HotbarFilePath()).find("xpFntSz(3)"), std::string::npos);
    EXPECT_TRUE(PumpUntil([&] { return NumberPixels(bar) == 0; }, 2000));
}

// A file that cannot be read must survive under another name, since a later save writes to the
// original path.
TEST_F(HotbarSceneTest, AnUnreadableHotbarFileIsKeptAsideBeforeTheSceneSavesOverIt) {
    const std::string garbage = "not a hotbar file \x01\x02";
    WriteFile(HotbarFilePath(), garbage);
    WriteFile(ChestFilePath(), MainFile());
    // Set directly because this test calls ShowHotbarOnTop instead of loading through Show.
    gHotbarSettings.Hp = 1;
    ShowHotbarOnTop();
    HWND bar = FindHotbarWindow();
    ASSERT_NE(bar, nullptr);
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(gDataPaths.componentsDir))
        if (entry.path().filename().wstring().rfind(L"Pavolet_MCWidgets_Hotbar.kxs.bad-", 0) == 0)
            aside.push_back(entry.path());
    // Exactly one copy may exist, holding the original bytes.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0].wstring()), garbage);
    EXPECT_TRUE(PumpUntil([] { return gMessagePopup && IsWindow(gMessagePopup); }, 2000));

    // The file gave no usable settings, so the scene is switched on by hand to make its menu
    // reachable.
    gHotbarSceneShown = 1;
    RedrawHotbar(bar);
    ChooseRow(bar, {100, 29}, 5);  // "重置经验条" saves
    // An rfind limited to position 0 tests for a prefix: the path now holds a proper hotbar file,
    // while the copy set aside is still unchanged.
    EXPECT_EQ(ReadFile(HotbarFilePath()).rfind("##MC\r\n", 0), 0u);
    EXPECT_EQ(ReadFile(aside[0].wstring()), garbage);
}

}  // namespace
