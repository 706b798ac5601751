/*
 * Drives real clock windows through stored files, sent messages and real mouse clicks, then checks
 * three places against each other: the window, its record in gClocks and the file on disk. Most
 * tests write a file, restore the windows from it and act on one of them. The test's own thread
 * owns the windows, so it has to keep pumping messages while a helper thread clicks or answers a
 * pop-up. The tip and shell hooks are replaced by recorders, so no program is started.
 */
#include "widgets/clocks/clock_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <atomic>
#include <thread>
#include <vector>

#include "clock_test_util.h"
#include "shell/shell_open.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "ui/windows/slider_popup.h"
#include "widgets/clocks/clock_render.h"
#include "widgets/placement/placement_overlay.h"
#include "widgets/slots/widget_notice.h"
#include "widgets/slots/widget_tip.h"

#include <gdiplus.h>

using clocktest::FileWith;
using clocktest::ReadClockFile;
using clocktest::Section;
using clocktest::WriteClockFile;
using popuptest::PumpUntil;
using popuptest::UserThread;

namespace {

// Limited to this process, so clocks of another running program with the same class are not
// counted or destroyed.
std::vector<HWND> OurClocks() {
    std::vector<HWND> found;
    for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (w.className == kClockClass) found.push_back(w.hwnd);
    return found;
}

// Gives nullptr for a slot without a window, which includes slots the file marks as free.
HWND ClockOfSlot(int slot) {
    for (HWND hwnd : OurClocks())
        if (ClockSlotOf(hwnd) == slot) return hwnd;
    return nullptr;
}

// GW_HWNDNEXT steps down the z-order, so starting at `upper` and meeting `lower` proves the order
// even with other windows between them.
bool IsBelow(HWND lower, HWND upper) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

// A notice is found by its title, which is the message text. Just the first match is looked at, so
// one with the same text but another owner gives nullptr.
HWND NoticeOwnedBy(HWND owner, const wchar_t* text) {
    HWND popup = FindWindowW(L"#32770", text);
    return popup && GetWindow(popup, GW_OWNER) == owner ? popup : nullptr;
}

// DestroyWindow works only on windows of the calling thread, so this has to run on the thread that
// showed the notices. It ends once no window with the title is left.
void CloseNotices(const wchar_t* text) {
    while (HWND popup = FindWindowW(L"#32770", text)) DestroyWindow(popup);
}

// Right-clicks the clock and clicks the menu's row (1-based; the menu has no title).
void ChooseMenuRow(HWND clock, int row) {
    pvtest::ClickClient(clock, 30, 20, /*right=*/true);
    HWND menu = nullptr;
    PumpUntil([&] { return (menu = FindWindowW(L"Pavolet.iContainerctl", nullptr)) && IsWindowVisible(menu); });
    ASSERT_NE(menu, nullptr);
    // Rows repeat every 36 pixels: row 1 is clicked 19 pixels below the menu's top edge, row 2 at
    // 55.
    RECT r{};
    GetWindowRect(menu, &r);
    // The click comes from a second thread because this one must go on pumping messages for the
    // menu to react.
    std::thread click([&] { pvtest::ClickScreen(r.left + 40, r.top + 36 * row - 32 + 15); });
    PumpUntil([&] { return !IsWindow(menu); }, 10000);
    click.join();
}

// Start it before choosing the menu row. Before joining, pump until the answer shows in the
// record, since the slider needs this thread's messages to react.
std::thread AnswerSlider(int value) {
    return std::thread([value] { popuptest::AnswerSlider(value); });
}

std::thread AnswerEditBox(const std::wstring& text) {
    return std::thread([text] { popuptest::AnswerEditBox(text); });
}

class ClockWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Names the data folder after the test, so tests do not see each other's files. Test names
        // are plain ASCII, which makes widening them character by character correct.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
        UpdateThemePalette();
        clocktest::UseClockFolder(std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        // A global that outlives a test; the menu test counts on a cancelled colour dialog giving
        // 0.
        gClockDialogColour = 0;
        gWidgetTipShower = [this](HWND, const wchar_t* title, const wchar_t*) { tips.push_back(title); };
        gShellOpen = [this](HWND, const wchar_t*, const wchar_t* file, const wchar_t* parameters, int) -> INT_PTR {
            opened.push_back(std::wstring(file) + L"|" + (parameters ? parameters : L""));
            // ShellExecute reports success with a value above 32, so the faked launch counts as
            // done.
            return 33;
        };
    }
    void TearDown() override {
        // Windows go first: they may still draw with GDI+ or call the hooks, both of which are
        // taken away below.
        for (HWND hwnd : OurClocks()) DestroyWindow(hwnd);
        gWidgetTipShower = nullptr;
        // The recorder captures the fixture, which is gone after the test, so the real opener has
        // to be put back.
        gShellOpen = ShellExecuteOpen;
        for (const wchar_t* text : {kClockTooSmallText, kClockTooFaintText, kWidgetLimitText}) CloseNotices(text);
        Gdiplus::GdiplusShutdown(gdiplus);
    }
    static void Restore() {
        // All 31 slots are asked for, and 1 is expected for a free slot too, although it gets no
        // window. A failed ASSERT here leaves just this helper, not the test that called it.
        for (int slot = 1; slot <= 31; ++slot) ASSERT_EQ(CreateClockWindow(slot, 0), 1);
        ASSERT_TRUE(pvtest::PumpPosted());
    }

    ULONG_PTR gdiplus = 0;
    std::vector<std::wstring> tips;
    std::vector<std::wstring> opened;
};

TEST_F(ClockWindowTest, StoredClocksComeBackAtTheBottomSixByTwoTheirSize) {
    const std::wstring file = FileWith({{3, Section(3, 500, 300, 60, L"NULL", 255, 0x2D89EF, L"Arial", 1)},
                                        {7, Section(7, 40, 700, 30, L"NULL", 90, 0xFFFFFF, L"Segoe%20UI%20Black", 1)}});
    WriteClockFile(file);
    // Made before the clocks, so that there is an ordinary window they must end up beneath.
    HWND other = uitest::MakeTestWindow(50, 50);
    Restore();
    ASSERT_EQ(OurClocks().size(), 2u);
    struct Expect { int slot, x, y, cy; };
    for (const Expect& e : {Expect{3, 500, 300, 60}, Expect{7, 40, 700, 30}}) {
        SCOPED_TRACE(e.slot);
        const pvtest::WindowInfo w = pvtest::Describe(ClockOfSlot(e.slot));
        EXPECT_EQ(w.title, kClockTitle);
        EXPECT_EQ(w.rect.left, e.x);
        EXPECT_EQ(w.rect.top, e.y);
        // With cy 60 the window is 360 by 120, with cy 30 it is 180 by 60.
        EXPECT_EQ(w.rect.right - w.rect.left, 6 * e.cy);
        EXPECT_EQ(w.rect.bottom - w.rect.top, 2 * e.cy);
        // The client area is as wide as the window, so no border takes any of it.
        EXPECT_EQ(w.client.right, 6 * e.cy);
        EXPECT_EQ(w.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0);
        EXPECT_EQ(w.exStyle & WS_EX_APPWINDOW, 0);
        EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0);
        EXPECT_NE(w.exStyle & WS_EX_LAYERED, 0);
        EXPECT_TRUE(w.visible);
        EXPECT_TRUE(IsBelow(w.hwnd, other));
    }
    EXPECT_EQ(gClocks[7].shownAlpha, 90);
    DestroyWindow(other);
    // Restoring must leave the file's bytes as they were.
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(file));
}

TEST_F(ClockWindowTest, TheGlyphsOnScreenAreTheCurrentTimeDrawnTheSameWay) {
    // The three channels all differ, so red and blue swapped on the way to the screen would not
    // match.
    constexpr COLORREF kColour = RGB(0xEF, 0x30, 0x2D);
    WriteClockFile(FileWith({{1, Section(1, 900, 300, 60, L"NULL", 255, kColour, L"Liberation%20Sans", 1)}}));
    Restore();
    HWND hwnd = ClockOfSlot(1);
    const int w = 360, h = 120;
    // Drawn again should the minute turn over while the screen is read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        // Makes the clock render at once instead of at its next minute; being sent, not posted, it
        // has been handled on return.
        SendMessageW(hwnd, WM_TIMECHANGE, 0, 0);
        std::vector<std::uint32_t> expected(w * h, 0);
        ASSERT_TRUE(DrawClockGlyphs(expected.data(), w, h, gClocks[1], now, 255));
        int solid = 0, matching = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Only fully opaque pixels are compared, because the soft edges of the glyphs
                // blend with whatever lies behind the window.
                if ((expected[y * w + x] >> 24) != 255) continue;
                ++solid;
                matching += pvtest::ScreenPixel(900 + x, 300 + y) == kColour;
            }
        SYSTEMTIME after{};
        GetLocalTime(&after);
        // The window and the expected picture may then show different minutes, so the result is
        // thrown away and the second attempt decides.
        if (after.wMinute != now.wMinute) continue;
        EXPECT_GT(solid, 500);
        // With 1000 solid pixels more than 900 must match. The lower bound on `solid` keeps an
        // empty drawing from passing.
        EXPECT_GT(matching, solid * 9 / 10);
        return;
    }
    FAIL() << "the minute kept changing";
}

TEST_F(ClockWindowTest, FamiliesDrawTheirOwnTextAndAMissingOneFallsBackToArial) {
    ClockRecord clock;
    clock.cy = 40;
    clock.coltxt = 0xFFFFFF;
    SYSTEMTIME t{};
    t.wHour = 12;
    t.wMinute = 34;
    auto draw = [&](const wchar_t* family, int alpha) {
        clock.FontFamily = family;
        // The buffer follows the window's proportions for cy 40: 6 * 40 = 240 wide and 2 * 40 = 80
        // high.
        std::vector<std::uint32_t> pixels(240 * 80, 0);
        EXPECT_TRUE(DrawClockGlyphs(pixels.data(), 240, 80, clock, t, alpha));
        return pixels;
    };
    const auto arial = draw(L"arial", 255);
    EXPECT_EQ(draw(L"No Such Family 123", 255), arial);
    int maxAlpha = 0;
    // The top byte of a pixel is its alpha. A fully covered pixel carries the requested opacity,
    // so the maximum must be exactly 100.
    for (std::uint32_t p : draw(L"arial", 100)) maxAlpha = std::max<int>(maxAlpha, p >> 24);
    EXPECT_EQ(maxAlpha, 100);
    // "Black" families space the colon out: the text runs further right.
    auto rightmost = [](const std::vector<std::uint32_t>& pixels) {
        int right = 0;
        // Pixels lie row after row, 240 to a row, so i % 240 is the column: index 485 is column 5
        // of the third row.
        for (int i = 0; i < 240 * 80; ++i)
            if (pixels[i] >> 24) right = std::max(right, i % 240);
        return right;
    };
    EXPECT_GT(rightmost(draw(L"Arial Black", 255)), rightmost(arial) + 5);
}

TEST_F(ClockWindowTest, SizeAndOpacityFromTheMenuKeepTheirLimitsWithTheirMessages) {
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 60, L"NULL", 255, 0xFFFFFF, L"Arial", 1)}}));
    Restore();
    HWND hwnd = ClockOfSlot(1);
    {
        std::thread user = AnswerSlider(3);  // size 12
        ChooseMenuRow(hwnd, 1);
        // Waits for the limited size, 15, not the 12 that was asked for.
        PumpUntil([&] { return gClocks[1].cy == 15; }, 10000);
        user.join();
    }
    EXPECT_EQ(gClocks[1].cy, 15);
    EXPECT_NE(NoticeOwnedBy(hwnd, kClockTooSmallText), nullptr);
    const RECT r = pvtest::Describe(hwnd).rect;
    // 6 * 15 = 90 wide and 2 * 15 = 30 high, with the left edge unmoved.
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(r.left, 500);
    CloseNotices(kClockTooSmallText);

    // The expected values fit a percentage of 255 with the fraction cut off: 7 gives 17, 6 gives
    // 15, and 5 gives 12, which is raised to 15. The notice is expected for 6 as well, so landing
    // on the limit itself already brings it up.
    const struct { int value, alpha; bool notice; } cases[] = {{5, 15, true}, {6, 15, true}, {7, 17, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Put back so that the wait below can see a change; without it the second case would go
        // from 15 to 15 and run into the timeout.
        gClocks[1].alpha = 255;
        std::thread user = AnswerSlider(c.value);
        ChooseMenuRow(hwnd, 2);
        PumpUntil([&] { return gClocks[1].alpha != 255; }, 10000);
        user.join();
        EXPECT_EQ(gClocks[1].alpha, c.alpha);
        EXPECT_EQ(gClocks[1].shownAlpha, c.alpha);
        EXPECT_EQ(NoticeOwnedBy(hwnd, kClockTooFaintText) != nullptr, c.notice);
        // Closed after each case, or a notice left from 6 would make the check for 7 fail.
        CloseNotices(kClockTooFaintText);
    }
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 500, 300, 15, L"NULL", 17, 0xFFFFFF,
                                                                           L"Arial", 1)}})));
}

TEST_F(ClockWindowTest, FamilyLinkColourAndDeleteFromTheMenu) {
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 40, L"NULL", 255, 0xFFFFFF, L"Arial", 1)}}));
    Restore();
    HWND hwnd = ClockOfSlot(1);
    {
        std::thread user = AnswerEditBox(L"Liberation Serif");
        ChooseMenuRow(hwnd, 4);
        PumpUntil([&] { return gClocks[1].FontFamily != L"Arial"; }, 10000);
        user.join();
    }
    EXPECT_EQ(gClocks[1].FontFamily, L"Liberation Serif");
    {
        std::thread user = AnswerEditBox(L"D:\\快捷 方式.lnk");
        ChooseMenuRow(hwnd, 5);
        PumpUntil([&] { return gClocks[1].launch != L"NULL"; }, 10000);
        user.join();
    }
    // A blank is stored as %20, while the Chinese characters stay as they are and become CP936
    // bytes.
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 500, 300, 40, L"D:\\快捷%20方式.lnk", 255,
                                                                           0xFFFFFF, L"Liberation%20Serif", 1)}})));
    {
        std::thread user([hwnd] {
            HWND dialog = nullptr;
            pvtest::WaitFor([&] {
                // The class #32770 is shared by all standard dialogs, so the owner and visibility
                // pick out the one that belongs to this clock.
                for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
                    if (w.className == L"#32770" && w.owner == hwnd && w.visible) dialog = w.hwnd;
                return dialog != nullptr;
            });
            // Posted, so this thread need not wait until the dialog has dealt with the cancel.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        });
        ChooseMenuRow(hwnd, 3);
        PumpUntil([&] { return gClocks[1].coltxt != 0xFFFFFF; }, 10000);
        user.join();
    }
    EXPECT_EQ(gClocks[1].coltxt, 0u);  // cancelled before any colour was confirmed: black

    ChooseMenuRow(hwnd, 6);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    // Deleting keeps the slot's section but sets enable to 0. Position, size and launch go back to
    // defaults, while the family chosen above remains. The size is 100 here, not the 140 of a slot
    // that FreeSection describes.
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 100, 100, 100, L"NULL", 255, 0,
                                                                           L"Liberation%20Serif", 0)}})));
}

TEST_F(ClockWindowTest, ARightDoubleClickShowsAFaintClockUntilItsNextRendering) {
    // Alpha 30 and 31 lie on either side of the limit: the first clock is lifted, the second is
    // left alone.
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 40, L"NULL", 30, 0xFFFFFF, L"Arial", 1)},
                             {2, Section(2, 500, 500, 40, L"NULL", 31, 0xFFFFFF, L"Arial", 1)}}));
    Restore();
    SendMessageW(ClockOfSlot(1), WM_RBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    SendMessageW(ClockOfSlot(2), WM_RBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(gClocks[1].shownAlpha, kClockLiftedAlpha);
    EXPECT_EQ(gClocks[2].shownAlpha, 31);
    // The lift touches only what is shown; the stored opacity stays, which is why the next
    // rendering can bring 30 back.
    EXPECT_EQ(gClocks[1].alpha, 30);
    SendMessageW(ClockOfSlot(1), WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(gClocks[1].shownAlpha, 30);
}

TEST_F(ClockWindowTest, AMoveFromOutsideAndARealDragReachTheFile) {
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 40, L"C:\\x.lnk", 255, 0xFFFFFF, L"Arial", 1)}}));
    Restore();
    HWND hwnd = ClockOfSlot(1);
    SetWindowPos(hwnd, nullptr, 520, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos does not send this message by itself, so it is sent by hand to stand for the
    // end of a move, when the new position is to be saved.
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 520, 330, 40, L"C:\\x.lnk", 255, 0xFFFFFF,
                                                                           L"Arial", 1)}})));
    // Pressed on a glyph-free corner: the window is hit all over.
    std::atomic<bool> dragged{false};
    std::thread mouse([&] {
        // The pointer travels 100 right and 80 down, which takes the clock from 520, 330 to 620,
        // 410. The press is 5 pixels inside its corner.
        pvtest::DragScreen(525, 335, 625, 415, 10);
        dragged = true;
    });
    PumpUntil([&] { return dragged.load(); }, 10000);
    mouse.join();
    PumpUntil([&] { return pvtest::Describe(hwnd).rect.left == 620; });
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 620, 410, 40, L"C:\\x.lnk", 255, 0xFFFFFF,
                                                                           L"Arial", 1)}})));
    EXPECT_TRUE(opened.empty());  // a drag is no click
}

TEST_F(ClockWindowTest, AClickRunsTheLaunch) {
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 40, L"C:\\a%20b\\x.lnk", 255, 0xFFFFFF, L"Arial", 1)}}));
    Restore();
    std::thread click([] { pvtest::ClickScreen(530, 330); });
    PumpUntil([&] { return !opened.empty(); }, 3000);
    click.join();
    // The %20 of the file is a blank again by now, and the path is quoted so that the blank does
    // not split the argument.
    EXPECT_EQ(opened, std::vector<std::wstring>{L"explorer.exe|\"C:\\a b\\x.lnk\""});
}

TEST_F(ClockWindowTest, PlacedClocksTakeTheSmallestFreeSlotAndTheThirtySecondIsRefused) {
    // Sets the hooks through which the placement overlay creates clocks; the test then calls the
    // creator directly instead of dragging a rectangle.
    ConnectClockPlacement();
    ASSERT_NE(gPlacementClockCreator, nullptr);
    // Restore is not called, so slot 1 is taken in the file but never gets a window.
    WriteClockFile(FileWith({{1, Section(1, 500, 300, 40, L"NULL", 255, 0xFFFFFF, L"Arial", 1)}}));
    // The overlay hands the dragged rectangle's left - 40, top - height / 2 and height.
    gPlacementClockCreator(400 - 40, 300 - 30, 60);
    HWND two = ClockOfSlot(2);
    ASSERT_NE(two, nullptr);
    const RECT r = pvtest::Describe(two).rect;
    EXPECT_EQ(r.left, 360);
    EXPECT_EQ(r.top, 270);
    EXPECT_EQ(r.right - r.left, 360);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_EQ(tips, std::vector<std::wstring>{L"组件已创建"});
    EXPECT_EQ(ReadClockFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 500, 300, 40, L"NULL", 255, 0xFFFFFF, L"Arial", 1)},
                                            {2, Section(2, 360, 270, 60, L"NULL", 255, 0xFFFFFF,
                                                        L"Segoe%20UI%20Black", 1)}})));
    // Slot 2 exists already, so these 29 calls fill the table, each taking the next number up.
    for (int slot = 3; slot <= 31; ++slot) ASSERT_EQ(CreateNewClock(10, 10, 20), slot);
    const std::string full = ReadClockFile();
    // With all slots taken the overlay must not open at all; the limit notice appears in its
    // place.
    EXPECT_EQ(OpenClockPlacementOverlay(), 0);
    EXPECT_EQ(FindWindowW(kPlacementClass, kPlacementTitle), nullptr);
    EXPECT_NE(FindWindowW(L"#32770", kWidgetLimitText), nullptr);
    EXPECT_EQ(CreateNewClock(10, 10, 20), 0);
    // 30 windows for 31 used slots, because slot 1 exists only in the file.
    EXPECT_EQ(OurClocks().size(), 30u);
    EXPECT_EQ(ReadClockFile(), full);
    // These hooks are global and the fixture's TearDown does not touch them, so they are cleared
    // here for the tests that follow.
    gPlacementClockCreator = nullptr;
    gPlacementClockRefused = nullptr;
}

TEST_F(ClockWindowTest, TheFirstClockWithoutAFileWritesThirtyOneSlots) {
    EXPECT_FALSE(ClocksFileExists());
    // No file means every slot is free, so the first one is taken. The file then written must also
    // list the 30 free slots.
    ASSERT_EQ(CreateNewClock(100, 100, 30), 1);
    EXPECT_EQ(ReadClockFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 100, 100, 30, L"NULL", 255, 0xFFFFFF,
                                                                           L"Segoe%20UI%20Black", 1)}})));
}

}  // namespace
