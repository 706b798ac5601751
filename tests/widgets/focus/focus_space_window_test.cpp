#include "widgets/focus/focus_space.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus_test_util.h"
#include "shell/launch_router.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/time_selector.h"

using focustest::Entry;
using focustest::ReadStore;
using focustest::StoreWith;
using focustest::WriteStore;
using popuptest::PumpUntil;
using popuptest::UserThread;

namespace {

std::vector<HWND> OurWindows(const wchar_t* className) {
    std::vector<HWND> found;
    for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (w.className == className) found.push_back(w.hwnd);
    return found;
}

class FocusSpaceWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        pvtest::UseTemporaryDataFolder(L"focus-" + std::wstring(name.begin(), name.end()));
        gLocalStorage.root.reset();
        UpdateThemePalette();
        gLegacyWindows = 0;
        gMouseClicked = gMouseRightClicked = gMouseHovered = gMouseDown = 0;
        gFocusTickCount = [this] { return now; };
        // A wall clock that stands still: the current task's remaining time, shown in
        // minutes, must not change between a test's paint and its tick.
        gFocusLocalTime = [] { return SYSTEMTIME{2026, 12, 6, 19, 12, 0, 30, 0}; };
        gFocusCountdownBeep = [this] { ++beeps; };
        gFocusStopwatch.Reset();
        gFocusCountdown.Reset();
        gFocusSpaceTab = 0;
        InitFocusSpaceTaskBlock();
        ConnectFocusSpace();
    }
    void TearDown() override {
        CloseFloatWindow();
        if (gFocusSpaceWindow) DestroyWindow(gFocusSpaceWindow);
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
        gFocusTickCount = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
        gFocusLocalTime = nullptr;
        gFocusCountdownBeep = [] { MessageBeep(0); };
        FocusSpaceTodoList.clear();
        gLocalStorage.root.reset();
        gLegacyWindows = 0;
        gMouseHovered = 0;
    }

    // Opens the focus space and waits for its full page.
    HWND Open() {
        OpenFocusSpace();
        PumpUntil([] {
            return gFocusSpaceWindow && gFocusSpaceBackdropShown == 1 && gFocusSpacePage &&
                   std::wstring(gFocusSpacePage) == L"Main";
        });
        HWND w = gFocusSpaceWindow;
        if (w) UpdateWindow(w);
        return w;
    }
    static int R() { return GetSystemMetrics(SM_CXSCREEN); }
    static void Click(HWND w, int x, int y, bool right = false) {
        pvtest::MoveCursorToClient(w, x, y);
        SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        UpdateWindow(w);
        pvtest::ClickClient(w, x, y, right);
        EXPECT_TRUE(pvtest::PumpPosted());
    }
    static void Tick(HWND w) { ASSERT_TRUE(pvtest::FireTimer(w, kFocusSpaceTimer)); }
    // True when the point waits to be repainted.
    static bool Pending(HWND w, int x, int y) {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const bool pending = GetUpdateRgn(w, region, FALSE) > NULLREGION && PtInRegion(region, x, y);
        DeleteObject(region);
        return pending;
    }

    std::uint64_t now = 1'000'000;
    int beeps = 0;
};

TEST_F(FocusSpaceWindowTest, OneFullScreenTopmostWindowShowsTheStoredRowsOnEachTab) {
    WriteStore(StoreWith({Entry(0, "14:00 开会", "1"), Entry(1, "09:00-10:30 写报告", "0")}));
    LaunchRequest request;
    request.command = L"Pavolet.OpenSpace";
    RunLaunchCommand(request);
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    OpenFocusSpace();
    RunLaunchCommand(request);
    ASSERT_TRUE(pvtest::PumpPosted());
    ASSERT_EQ(OurWindows(kFocusSpaceClass).size(), 1u);
    const pvtest::WindowInfo info = pvtest::Describe(w);
    EXPECT_EQ(info.title, kFocusSpaceTitle);
    EXPECT_EQ(info.rect.left, 0);
    EXPECT_EQ(info.rect.top, 0);
    EXPECT_EQ(info.rect.right, R());
    EXPECT_EQ(info.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.visible);

    // Stored order until a change sorts it.
    ASSERT_EQ(FocusSpaceTodoList.size(), 2u);
    EXPECT_EQ(FocusSpaceTodoList[0]->displayText, L" 开会");
    EXPECT_EQ(FocusSpaceTodoList[0]->finished, 1);
    EXPECT_EQ(FocusSpaceTodoList[1]->startHour, 9);
    EXPECT_EQ(FocusSpaceTodoList[1]->endMinute, 30);

    // Tab 0: countdown, stopwatch, block, "+  待办" and both rows at their places.
    EXPECT_EQ(gFocusSpaceControls.controlRefs.size(), 6u);
    EXPECT_EQ(FocusSpaceTodoList[1]->x, R() - 600);
    EXPECT_EQ(FocusSpaceTodoList[1]->y, 490);
    EXPECT_EQ(FocusSpaceTodoList[1]->cx, 500);
    EXPECT_EQ(gFocusSpaceAddNewTodo.x, R() - 200);
    EXPECT_EQ(gFocusSpaceAddNewTodo.y, 350);
    EXPECT_EQ(gTaskBlock.x, 150);
    EXPECT_EQ(gTaskBlock.y, 700);
    // The tab bar and a row's lighter panel over the veiled backdrop reach the screen.
    EXPECT_EQ(pvtest::ScreenPixel(50, 62), RGB(0x9E, 0x8E, 0xFA));
    const COLORREF backdrop = pvtest::ScreenPixel(R() - 610, 500);
    const COLORREF row = pvtest::ScreenPixel(R() - 590, 500);
    EXPECT_NE(backdrop, row);
    EXPECT_LT(GetRValue(backdrop), 0xF4);  // the veil darkens the white desktop

    // Tab 1: the clocks and the block only.
    Click(w, 140, 30);
    EXPECT_EQ(gFocusSpaceTab, 1);
    UpdateWindow(w);
    EXPECT_EQ(gFocusSpaceControls.controlRefs.size(), 3u);
    EXPECT_EQ(gTaskBlock.x, R() - 600);
    EXPECT_EQ(gTaskBlock.y, 420);
    EXPECT_EQ(pvtest::ScreenPixel(140, 62), RGB(0x9E, 0x8E, 0xFA));
    EXPECT_NE(pvtest::ScreenPixel(50, 62), RGB(0x9E, 0x8E, 0xFA));

    // Tab 2: the list at the left; "+  待办" shrinks above it.
    Click(w, 230, 30);
    EXPECT_EQ(gFocusSpaceTab, 2);
    UpdateWindow(w);
    EXPECT_EQ(gFocusSpaceControls.controlRefs.size(), 4u);
    EXPECT_EQ(gFocusSpaceAddNewTodo.x, 150);
    EXPECT_EQ(gFocusSpaceAddNewTodo.y, 150);
    EXPECT_EQ(gFocusSpaceAddNewTodo.cx, 100);
    EXPECT_EQ(FocusSpaceTodoList[0]->x, 150);
    EXPECT_EQ(FocusSpaceTodoList[0]->y, 220);
    EXPECT_EQ(FocusSpaceTodoList[0]->cx, 650);

    // Over the close box its hover mark is drawn straight onto the window.
    gMouseHovered = 0;
    pvtest::MoveCursorToClient(w, R() - 20, 20);
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(R() - 20, 20));
    EXPECT_TRUE(PumpUntil([] { return pvtest::ScreenPixel(R() - 20, 39) == RGB(0x9E, 0x8E, 0xFA); }, 2000));
    EXPECT_EQ(gMouseHovered, 1);

    // The close box fades it out and destroys it; opened again it reads the list back.
    Click(w, R() - 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(w); }));
    EXPECT_EQ(gFocusSpaceWindow, nullptr);
    FocusSpaceTodoList.clear();
    WriteStore(StoreWith({}));
    HWND again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(FocusSpaceTodoList.empty());
    UpdateWindow(again);
    EXPECT_EQ(gFocusSpaceAddNewTodo.x, 150);  // still tab 2, now empty: wide, lower
    EXPECT_EQ(gFocusSpaceAddNewTodo.y, 220);
    EXPECT_EQ(gFocusSpaceAddNewTodo.cx, 500);
}

TEST_F(FocusSpaceWindowTest, RowClicksAreStoredAtOnceAndADeletedRowLeavesTheOthersAlone) {
    WriteStore(StoreWith({Entry(0, "08:00 早 \\\"会\\\"", "0"), Entry(1, "10:00-11:00 写", "0"),
                          Entry(2, "15:00 读", "1")}));
    gFocusSpaceTab = 2;
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    // Row 0 at (150, 220) 650 x 50: "完成" at x + cx - 90, "×" at x + cx - 40.
    Click(w, 150 + 650 - 70, 245);
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "08:00 早 \\\"会\\\"", "1"), Entry(1, "10:00-11:00 写", "0"),
                                      Entry(2, "15:00 读", "1")}));
    Click(w, 150 + 650 - 70, 245 + 140);  // "打回" on the finished third row
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "08:00 早 \\\"会\\\"", "1"), Entry(1, "10:00-11:00 写", "0"),
                                      Entry(2, "15:00 读", "0")}));

    // "×" on the middle row, then clicks on what the last paint showed before any repaint:
    // the deleted row changes nothing, the moved-up row acts on its own entry.
    Components::OpenSpace::SimpleTodoList* middle = FocusSpaceTodoList[1].get();
    auto clickNow = [w](int x, int y) {
        pvtest::MoveCursorToClient(w, x, y);
        SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    clickNow(150 + 650 - 20, 245 + 70);
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "08:00 早 \\\"会\\\"", "1"), Entry(1, "15:00 读", "0")}));
    ASSERT_EQ(FocusSpaceTodoList.size(), 2u);
    EXPECT_EQ(FocusTodoPosition(middle), -1);
    clickNow(150 + 650 - 20, 245 + 70);
    clickNow(150 + 650 - 70, 245 + 70);
    ASSERT_EQ(FocusSpaceTodoList.size(), 2u);
    clickNow(150 + 650 - 70, 245 + 140);
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "08:00 早 \\\"会\\\"", "1"), Entry(1, "15:00 读", "1")}));
    // The mouse goes on over the rows after the repaint.
    UpdateWindow(w);
    for (int y = 200; y < 400; y += 7) SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(400, y));
    EXPECT_EQ(gFocusSpaceControls.controlRefs.size(), 4u);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(FocusSpaceWindowTest, EditAndAddGoThroughTheInputBoxAndKeepTheListSorted) {
    WriteStore(StoreWith({Entry(0, "13:00 a", "1"), Entry(1, "15:00-16:00 b", "0")}));
    gFocusSpaceTab = 2;
    HWND w = Open();
    ASSERT_NE(w, nullptr);

    // "编辑" from the right button's menu: the answer replaces the row, unfinished, sorted.
    Click(w, 400, 245, /*right=*/true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }));
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"编辑");
    std::wstring offered;
    {
        UserThread user([&] {
            HWND box = popuptest::WaitForWindow(L"Pavolet.editctl");
            offered = focustest::OfferedText(box);
            focustest::AnswerInputBox(L"17:00 \"引号\" 改");
        });
        RECT menu{};
        GetWindowRect(gPopupMenuWindow, &menu);
        pvtest::ClickScreen(menu.left + 40, menu.top + 19);
        PumpUntil([&] { return FocusSpaceTodoList.size() == 2 && FocusSpaceTodoList[1]->startHour == 17; }, 10000);
    }
    EXPECT_EQ(offered, L"13:00 a");
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "15:00-16:00 b", "0"), Entry(1, "17:00 \\\"引号\\\" 改", "0")}));

    // "+  待办" offers the next minute and appends the answer, sorted.
    ASSERT_TRUE(PumpUntil([] {
        return OurWindows(L"Pavolet.editctl").empty() && !(gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow));
    }));
    {
        UserThread user([&] {
            HWND box = popuptest::WaitForWindow(L"Pavolet.editctl");
            offered = focustest::OfferedText(box);
            focustest::AnswerInputBox(L"06:30 早起");
        });
        Click(w, 200, 175);
        PumpUntil([] { return FocusSpaceTodoList.size() == 3; }, 10000);
    }
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_EQ(offered.substr(5), L" 事件");
    const std::string stored = StoreWith({Entry(0, "06:30 早起", "0"), Entry(1, "15:00-16:00 b", "0"),
                                          Entry(2, "17:00 \\\"引号\\\" 改", "0")});
    EXPECT_EQ(ReadStore(), stored);

    // A box closed with its close mark changes nothing.
    ASSERT_TRUE(PumpUntil([] { return OurWindows(L"Pavolet.editctl").empty(); }));
    bool answered = false;
    {
        UserThread user([&] {
            HWND box = popuptest::WaitForWindow(L"Pavolet.editctl");
            RECT r{};
            GetClientRect(box, &r);
            pvtest::ClickClient(box, r.right - 22, 17);
            answered = pvtest::WaitFor([&] { return !IsWindow(box); });
        });
        Click(w, 200, 175);
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(FocusSpaceTodoList.size(), 3u);
    EXPECT_EQ(ReadStore(), stored);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(FocusSpaceWindowTest, TheMenusVeilChoiceOpensAtTheCurrentVeilAndZeroTakesItAway) {
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    const COLORREF veiled = pvtest::ScreenPixel(900, 1000);
    EXPECT_LT(GetRValue(veiled), 0xF0);
    Click(w, R() - 65, 20);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }));
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"遮罩混合");
    {
        UserThread user([] {
            HWND slider = popuptest::WaitForWindow(L"Pavolet.Slider.Class");
            pvtest::WaitFor([&] { return pvtest::ClientPixel(slider, 20, 200) == pv::PaletteTone10(); });
            pvtest::ClickClient(slider, 40, 100);
            pvtest::WaitFor([] { return gSliderResult == 0; }, 3000);
            pvtest::ClickClient(slider, 190, 190);
        });
        RECT menu{};
        GetWindowRect(gPopupMenuWindow, &menu);
        pvtest::ClickScreen(menu.left + 40, menu.top + 19);
        PumpUntil([] { return gFocusSpaceMaskAlpha != 30; }, 10000);
    }
    EXPECT_EQ(gSliderInitial, 12);  // ceil(30 / 2.55)
    EXPECT_EQ(gFocusSpaceMaskAlpha, 0);
    UpdateWindow(w);
    EXPECT_TRUE(PumpUntil([] { return GetRValue(pvtest::ScreenPixel(900, 1000)) > 0xF0; }));
}

TEST_F(FocusSpaceWindowTest, TheStopwatchAndCountdownFollowTheClock) {
    gFocusSpaceTab = 1;
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    // Stopwatch (150, 140) 550 x 250: its button at (600, 360) 100 x 30.
    Click(w, 650, 375);
    EXPECT_EQ(gStopwatchRunning, 1);
    UpdateWindow(w);
    now += 3599'000;
    Tick(w);
    // A running reading repaints its own panel only.
    EXPECT_TRUE(Pending(w, 400, 260));
    EXPECT_FALSE(Pending(w, 400, 540));
    EXPECT_FALSE(Pending(w, 1000, 1000));
    EXPECT_FALSE(Pending(w, R() - 300, 470));
    EXPECT_EQ(gStopwatchMinutes, 59);
    EXPECT_EQ(gStopwatchSeconds, 59);
    now += 1000;
    Tick(w);
    EXPECT_EQ(gStopwatchHours, 1);
    EXPECT_EQ(gStopwatchMinutes, 0);
    EXPECT_EQ(gStopwatchSeconds, 0);
    Click(w, 650, 375);  // "重置"
    EXPECT_EQ(gStopwatchRunning, 0);
    EXPECT_EQ(gStopwatchHours, 0);

    // Countdown (150, 420) 550 x 250: left box at (152, 640), right box at (600, 640).
    gFocusCountdown.Set(3);
    Click(w, 650, 655);
    EXPECT_EQ(gCountdownRunning, 1);
    for (int i = 0; i < 3; ++i) {
        now += 1000;
        Tick(w);
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(gCountdownSeconds, 0);
    EXPECT_EQ(gCountdownRunning, 0);
    now += 5000;
    Tick(w);
    EXPECT_EQ(beeps, 1);

    gFocusCountdown.Set(10);
    Click(w, 650, 655);
    now += 4000;
    Tick(w);
    Click(w, 650, 655);  // "暂停"
    EXPECT_EQ(gCountdownRunning, 0);
    now += 60'000;
    Tick(w);
    EXPECT_EQ(gCountdownSeconds, 6);
    Click(w, 170, 655);  // "重置"
    EXPECT_EQ(gCountdownSeconds, 0);
    EXPECT_EQ(beeps, 1);

    // With nothing left the left box is "设置时间": the time selector's answer, stopped.
    gHoursBlock.value = 0;
    gMinutesBlock.value = 1;
    gSecondsBlock.value = 5;
    {
        UserThread user([] {
            HWND selector = popuptest::WaitForWindow(L"Pavolet.TimeSelector.Class");
            pvtest::WaitFor([&] { return pvtest::ClientPixel(selector, 45, 50) == pv::PaletteTone30(); });
            pvtest::ClickClient(selector, 321, 200);
        });
        Click(w, 170, 655);
    }
    EXPECT_EQ(gCountdownSeconds, 65);
    EXPECT_EQ(gCountdownRunning, 0);
    Click(w, 650, 655);
    EXPECT_EQ(gCountdownRunning, 1);
    now += 65'000;
    Tick(w);
    EXPECT_EQ(beeps, 2);
}

TEST_F(FocusSpaceWindowTest, FinishingTheCurrentTaskThroughTheBlockShowsIdleAndStrikesTheRow) {
    WriteStore(StoreWith({Entry(0, "00:00-23:59 全天", "0")}));
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gTaskBlock.text, L" 全天");
    EXPECT_EQ(gTaskBlock.currentIndex, 0);
    // The block at (150, 700) 550 x 100: "完成" in its right 60 pixels.
    Click(w, 670, 750);
    EXPECT_EQ(ReadStore(), StoreWith({Entry(0, "00:00-23:59 全天", "1")}));
    EXPECT_EQ(FocusSpaceTodoList[0]->finished, 1);
    UpdateWindow(w);
    EXPECT_EQ(gTaskBlock.text, L"空闲");
    // The next tick finds the same entry and repaints nothing of the block.
    Tick(w);
    EXPECT_FALSE(Pending(w, 400, 750));
    EXPECT_EQ(gTaskBlock.currentIndex, 0);
    EXPECT_EQ(gTaskBlock.text, L"空闲");
}

// The mini window, as every descriptor-made window with the defaults, is made only beside
// a running main window: a plain stand-in of that class and title, for the test's length.
class StandInMainWindow {
public:
    StandInMainWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PAVOLET";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    ~StandInMainWindow() { DestroyWindow(hwnd_); }

private:
    HWND hwnd_ = nullptr;
};

TEST_F(FocusSpaceWindowTest, PinningHidesTheFocusSpaceBehindTheMiniWindowAndUnpinningBringsItBack) {
    StandInMainWindow main;
    WriteStore(StoreWith({Entry(0, "00:00-23:59 全天", "0")}));
    gFocusSpaceTab = 1;
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gTaskBlock.text, L" 全天");
    // The block at (R - 600, 420): its pin mark in the top-left 20 x 20.
    Click(w, R() - 590, 430);
    EXPECT_EQ(gTaskBlock.pinned, 1);
    EXPECT_FALSE(IsWindowVisible(w));
    ASSERT_EQ(OurWindows(kFloatWindowClass).size(), 1u);
    HWND mini = OurWindows(kFloatWindowClass)[0];
    const pvtest::WindowInfo m = pvtest::Describe(mini);
    EXPECT_EQ(m.title, L"");
    EXPECT_EQ(m.rect.left, 400);
    EXPECT_EQ(m.rect.top, 400);
    EXPECT_EQ(m.rect.right - m.rect.left, 300);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 100);
    EXPECT_TRUE(m.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(gShadowWindows.count(mini) && IsWindow(gShadowWindows[mini]));
    UpdateWindow(mini);
    EXPECT_EQ(gTaskBlock.window, mini);
    EXPECT_EQ(gTaskBlock.x, 10);
    EXPECT_EQ(gTaskBlock.cx, 280);
    EXPECT_EQ(pvtest::ScreenPixel(403, 450), pv::PaletteTone10());
    EXPECT_EQ(pvtest::ScreenPixel(550, 409), pv::PaletteTone30());  // the handle bar

    // Its own pin mark unpins: the mini window goes, the focus space comes back.
    Click(mini, 15, 15);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(mini); }));
    EXPECT_EQ(gTaskBlock.pinned, 0);
    EXPECT_TRUE(IsWindowVisible(w));

    // Pinned again, then opened again from outside: the mini window goes as well.
    UpdateWindow(w);
    Click(w, R() - 590, 430);
    ASSERT_EQ(OurWindows(kFloatWindowClass).size(), 1u);
    OpenFocusSpace();
    EXPECT_EQ(gTaskBlock.pinned, 0);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(OurWindows(kFloatWindowClass).empty());
    // Destroyed by any means, it clears the pin.
    UpdateWindow(w);
    Click(w, R() - 590, 430);
    ASSERT_EQ(OurWindows(kFloatWindowClass).size(), 1u);
    DestroyWindow(OurWindows(kFloatWindowClass)[0]);
    EXPECT_EQ(gTaskBlock.pinned, 0);
}

TEST_F(FocusSpaceWindowTest, OnTheLegacyPathTheMainWindowsBackdropIsCopied) {
    gLegacyWindows = 1;
    HWND w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gFocusSpaceSnapshotBuilt, 1);
    EXPECT_EQ(gFocusSpaceSnapshotDc, nullptr);  // no blurred desktop of its own
    EXPECT_EQ(gFocusSpaceControls.controlRefs.size(), 4u);
    EXPECT_TRUE(PumpUntil([] { return pvtest::ScreenPixel(50, 62) == RGB(0x9E, 0x8E, 0xFA); }));
}

TEST_F(FocusSpaceWindowTest, TheTickerHidesItselfAndUpdatesTheBlockWithoutPainting) {
    WriteStore(StoreWith({Entry(0, "00:00-23:59 全天", "0")}));
    LoadFocusSpaceTodos();
    WNDCLASSW wc{};
    wc.lpfnWndProc = FocusSpaceTickerWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kFocusTickerClass;
    RegisterClassW(&wc);
    HWND ticker = CreateWindowExW(0, kFocusTickerClass, kFocusTickerTitle, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(ticker, nullptr);
    SendMessageW(ticker, 4082, 0, 0);
    EXPECT_FALSE(IsWindowVisible(ticker));
    EXPECT_EQ(gTaskBlock.text, L"空闲");
    SendMessageW(ticker, WM_TIMER, kFocusTickerTimer, 0);
    EXPECT_EQ(gTaskBlock.text, L" 全天");
    EXPECT_EQ(gTaskBlock.currentIndex, 0);
    EXPECT_NE(gTaskBlock.remainingSeconds, -1);
    EXPECT_EQ(gFocusSpaceWindow, nullptr);
    DestroyWindow(ticker);
}

}  // namespace
