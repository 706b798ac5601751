/*
 * Drives live calendar windows and the calendar painter inside the test process, and checks window
 * geometry, the records in gCalendars and the bytes of the calendar file against each other. A
 * window test writes a file, restores the slots from it, acts on the windows by messages or
 * synthetic input, and compares the result with text built by FileWith. Painter tests need neither
 * window nor file: they paint slot 1 onto a memory canvas at a fixed date and read pixels back.
 * The table is shared global state, so both fixtures reset it before a test begins.
 */
#include "widgets/calendars/calendar_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "calendar_test_util.h"
#include "ui/drawing/backdrop_snapshot.h"
#include "shell/main_window.h"
#include "shell/shell_open.h"
#include "shell/startup.h"
#include "ui/util/windows_version.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_test_util.h"
#include "ui/windows/slider_popup.h"
#include "widgets/calendars/calendar_painter.h"
#include "widgets/slots/widget_notice.h"
#include "widgets/slots/widget_tip.h"

using caltest::FileWith;
using caltest::ReadCalendarFile;
using caltest::Section;
using caltest::WriteCalendarFile;
using popuptest::UserThread;

namespace {

// Filters by process as well as class, so calendars of another running program are not counted.
// The result is a snapshot, which lets TearDown destroy the windows while it walks the list.
std::vector<HWND> OurCalendars() {
    std::vector<HWND> found;
    for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (w.className == kCalendarClass) found.push_back(w.hwnd);
    return found;
}

// Returns null when the slot has no window, which is also the case for a slot that is in use in
// the file but was not restored.
HWND CalendarOfSlot(int slot) {
    for (HWND hwnd : OurCalendars())
        if (CalendarSlotOf(hwnd) == slot) return hwnd;
    return nullptr;
}

// A client rectangle starts at 0,0, so its right and bottom are already the width and height.
SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// GW_HWNDNEXT steps downwards in the z-order, so meeting the lower window on the way from the
// upper one proves the order. A window is not below itself.
bool IsBelow(HWND lower, HWND upper) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

// Searches again after each removal because several notices with the same text may be open.
// DestroyWindow works only on windows of the calling thread, so this must run on the thread that
// opened them.
void CloseNotices(const wchar_t* text) {
    while (HWND popup = FindWindowW(L"#32770", text)) DestroyWindow(popup);
}

// The system's colour dialog owned by the window, answered with a colour or cancelled.
void AnswerColourDialog(HWND owner, std::optional<COLORREF> colour) {
    HWND dialog = nullptr;
    // The dialog appears some time after the click that asks for it, so it is polled for. The
    // owner check keeps a notice, which has the same #32770 class, from being taken for it.
    pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
            if (w.className == L"#32770" && w.owner == owner && w.visible) dialog = w.hwnd;
        return dialog != nullptr;
    });
    // A failed ASSERT returns from this function alone, so the caller still runs on to its own
    // checks.
    ASSERT_NE(dialog, nullptr);
    if (colour) {
        // The red, green and blue fields of the dialog's custom part.
        SetDlgItemInt(dialog, 706, GetRValue(*colour), FALSE);
        SetDlgItemInt(dialog, 707, GetGValue(*colour), FALSE);
        SetDlgItemInt(dialog, 708, GetBValue(*colour), FALSE);
    }
    const int button = colour ? IDOK : IDCANCEL;
    // Sent in the form a real button click has, with the button's handle in lParam. The fields
    // above are set by sent messages, so their values are in place before this posted one is
    // handled.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Opens the bar by a right click and waits until it is out.
void OpenBar(HWND hwnd, int slot) {
    // The point lies on the face, below the top strip. The result of the wait is dropped, so a bar
    // that stays shut shows up in the caller's next check.
    pvtest::ClickClient(hwnd, 40, 60, /*right=*/true);
    popuptest::PumpUntil([&] { return gCalendars[slot].barOpen == 1; });
}

// Gives each test a data folder named after it and replaces the tip and shell calls with
// recorders, so a test can check what would have been shown or launched without doing it.
class CalendarWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        UpdateThemePalette();
        caltest::UseCalendarFolder(std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        gLegacyWindows = 0;
        // The last confirmed dialog colour outlives a test, and a cancelled dialog hands it out
        // again, so it has to start from a known value.
        gCalendarDialogColour = 0;
        // Both hooks capture this fixture, so TearDown must replace them before the fixture is
        // gone.
        gWidgetTipShower = [this](HWND focus, const wchar_t* title, const wchar_t* text) { tips.push_back(title); };
        gShellOpen = [this](HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int) -> INT_PTR {
            opened.push_back(std::wstring(file) + L"|" + (parameters ? parameters : L""));
            // ShellExecute reports success by a value above 32, so 33 is the smallest one that
            // counts as opened.
            return 33;
        };
    }
    void TearDown() override {
        // The windows go first, while the hooks they may call still point at a live fixture.
        for (HWND hwnd : OurCalendars()) DestroyWindow(hwnd);
        gWidgetTipShower = nullptr;
        gShellOpen = ShellExecuteOpen;
        gLegacyWindows = 0;
        CloseNotices(kWidgetLimitText);
    }
    // Asks for all 31 slots, as free ones are expected to return 1 too. The value 1 therefore does
    // not mean that a window was opened; tests look for the window itself.
    static void Restore() {
        for (int slot = 1; slot <= 31; ++slot) ASSERT_EQ(CreateCalendarWindow(slot, 0), 1);
        ASSERT_TRUE(pvtest::PumpPosted());
    }

    std::vector<std::wstring> tips;
    std::vector<std::wstring> opened;
};

TEST_F(CalendarWindowTest, StoredCalendarsComeBackAtTheBottomWithTheirGeometryAndAlpha) {
    const std::wstring file = FileWith({{2, Section(2, 300, 200, 240, 180, L"NULL", 0, 200, 0xEF892D, 1)},
                                        {5, Section(5, 40, 600, 380, 140, L"NULL", 1, 255, 0xF4F4F4, 1)}});
    WriteCalendarFile(file);
    // Created before the calendars, so a calendar opened in the ordinary way would lie above it.
    HWND other = uitest::MakeTestWindow(50, 50);
    Restore();
    ASSERT_EQ(OurCalendars().size(), 2u);
    struct Expect { int slot, x, y, cx, cy, alpha; };
    for (const Expect& e : {Expect{2, 300, 200, 240, 180, 200}, Expect{5, 40, 600, 380, 140, 255}}) {
        SCOPED_TRACE(e.slot);
        HWND hwnd = CalendarOfSlot(e.slot);
        ASSERT_NE(hwnd, nullptr);
        const pvtest::WindowInfo w = pvtest::Describe(hwnd);
        EXPECT_EQ(w.title, kCalendarTitle);
        EXPECT_EQ(w.parent, GetDesktopWindow());
        EXPECT_EQ(w.rect.left, e.x);
        EXPECT_EQ(w.rect.top, e.y);
        EXPECT_EQ(w.rect.right - w.rect.left, e.cx);
        EXPECT_EQ(w.rect.bottom - w.rect.top, e.cy + 1);  // the frame rule keeps the top pixel
        EXPECT_EQ(w.client.right, e.cx);
        EXPECT_EQ(w.client.bottom, e.cy);
        EXPECT_EQ(w.exStyle & WS_EX_APPWINDOW, 0);
        EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0);
        EXPECT_TRUE(w.visible);
        // The three values start out different from the expected ones, so a call that leaves them
        // alone cannot pass the checks below.
        COLORREF key = 1;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
        EXPECT_EQ(key, RGB(0, 0, 0));
        EXPECT_EQ(alpha, e.alpha);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
        EXPECT_TRUE(IsBelow(hwnd, other));
        // Raised, it goes back to the bottom.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_TRUE(IsBelow(hwnd, other));
    }
    DestroyWindow(other);
    // Restoring and raising must not alter stored values. The prepared text has the writer's own
    // form, so the comparison holds byte for byte.
    EXPECT_EQ(ReadCalendarFile(), pv::EncodeCp936Crlf(file));
}

TEST_F(CalendarWindowTest, OnTheLegacyPathTheWindowIsTheClient) {
    // Set before the windows are created. The window is then 230 high like its client, where the
    // other path makes it 231.
    gLegacyWindows = 1;
    WriteCalendarFile(FileWith({{1, Section(1, 100, 120, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}}));
    Restore();
    const pvtest::WindowInfo w = pvtest::Describe(CalendarOfSlot(1));
    EXPECT_EQ(w.rect.bottom - w.rect.top, 230);
    EXPECT_EQ(w.client.bottom, 230);
    EXPECT_EQ(w.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0);
}

TEST_F(CalendarWindowTest, MovesAndSizesFromOutsideReachTheFileFromTheFinalRectangle) {
    WriteCalendarFile(FileWith({{1, Section(1, 100, 120, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}}));
    Restore();
    HWND hwnd = CalendarOfSlot(1);
    // No move loop runs around this call, so the new position has to be in the file as soon as it
    // returns.
    SetWindowPos(hwnd, nullptr, 260, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 260, 310, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}})));

    // Inside the system's move loop nothing is written until it ends.
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    // The window's height counts the top pixel kept by the frame, so 201 here becomes a client
    // height of 200 in the file, while the width of 300 is stored as it is.
    SetWindowPos(hwnd, nullptr, 0, 0, 300, 201, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 260, 310, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}})));
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
    const std::string sized =
        pv::EncodeCp936Crlf(FileWith({{1, Section(1, 260, 310, 300, 200, L"NULL", 0, 255, 0xEF892D, 1)}}));
    EXPECT_EQ(ReadCalendarFile(), sized);

    // With the bar out the stored width leaves the bar out.
    OpenBar(hwnd, 1);
    // The bar adds 150 to the client: 300 + 150 = 450. The file must go on saying 300, or the
    // calendar would come back wider after a move made with the bar out.
    EXPECT_EQ(ClientSize(hwnd).cx, 450);
    SetWindowPos(hwnd, nullptr, 270, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 270, 310, 300, 200, L"NULL", 0, 255, 0xEF892D, 1)}})));

    // The smallest size the system allows is 50 x 50.
    MINMAXINFO limits{};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 50);
    EXPECT_EQ(limits.ptMinTrackSize.y, 50);
}

TEST_F(CalendarWindowTest, DraggingTheTopStripMovesItAndTheFileFollows) {
    WriteCalendarFile(FileWith({{1, Section(1, 400, 300, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}}));
    Restore();
    HWND hwnd = CalendarOfSlot(1);
    std::atomic<bool> dragged{false};
    // The drag needs a thread of its own because this one has to keep pumping messages for the
    // window to follow the mouse. The flag is atomic as both threads use it.
    std::thread mouse([&] {
        // The window starts at 400,300, so the press lands 50 across and 11 down, inside the top
        // strip. The drag of 100,80 must end at 500,380.
        pvtest::DragScreen(450, 311, 550, 391, 10);
        dragged = true;
    });
    popuptest::PumpUntil([&] { return dragged.load(); }, 10000);
    mouse.join();
    // The last mouse input may still be queued when the thread has finished, so the final position
    // is waited for before it is checked.
    popuptest::PumpUntil([&] { return pvtest::Describe(hwnd).rect.left == 500; });
    const RECT r = pvtest::Describe(hwnd).rect;
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 380);
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 500, 380, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)}})));
}

TEST_F(CalendarWindowTest, BordersResizeOnlyWhileTheBarIsIn) {
    WriteCalendarFile(FileWith({{1, Section(1, 100, 100, 200, 100, L"NULL", 0, 255, 0xEF892D, 1)}}));
    Restore();
    HWND hwnd = CalendarOfSlot(1);
    // The client begins a pixel below the window's top.
    struct Probe { int x, y; LRESULT hit; };
    // WM_NCHITTEST takes screen coordinates. The client starts at 100,101, so x 297 is client
    // column 197 and hits the right border, while x 295 is column 195 and already belongs to the
    // face.
    const Probe probes[] = {
        {101, 102, HTTOPLEFT},   {298, 102, HTTOPRIGHT}, {101, 199, HTBOTTOMLEFT}, {298, 199, HTBOTTOMRIGHT},
        {102, 150, HTLEFT},      {297, 150, HTRIGHT},    {200, 103, HTTOP},        {200, 198, HTBOTTOM},
        {200, 150, HTCLIENT},    {295, 150, HTCLIENT},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), p.hit) << p.x << "," << p.y;
    // Sets the flag alone and leaves the window's width as it was, so the same point that was a
    // corner above now differs by the bar's state only.
    gCalendars[1].barOpen = 1;
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(101, 102)), HTCLIENT);
    gCalendars[1].barOpen = 0;
}

TEST_F(CalendarWindowTest, ClickOnTheFaceRunsTheLaunchAndTheMoreBoxOpensTheBar) {
    // In the file %20 stands for a space and a backslash before a quote for the quote itself, so
    // slot 1 launches C:\a b\x.lnk and slot 2 holds a path with quotes in it.
    WriteCalendarFile(FileWith({{1, Section(1, 300, 300, 230, 230, L"C:\\a%20b\\x.lnk", 0, 255, 0xEF892D, 1)},
                                {2, Section(2, 600, 300, 230, 230, L"C:\\q\\\"x\\\".lnk", 0, 255, 0xEF892D, 1)}}));
    Restore();
    HWND one = CalendarOfSlot(1);
    pvtest::ClickClient(one, 100, 10);  // the top strip runs nothing
    pvtest::ClickClient(one, 100, 100);
    pvtest::ClickClient(CalendarOfSlot(2), 100, 100);  // a quote cannot be passed as one argument
    popuptest::PumpUntil([&] { return !opened.empty(); });
    ASSERT_TRUE(pvtest::PumpPosted());  // every click handled
    // A single entry shows that neither the strip nor the quoted path launched anything. The path
    // goes to explorer.exe in quotes, which keeps its space inside one argument.
    EXPECT_EQ(opened, std::vector<std::wstring>{L"explorer.exe|\"C:\\a b\\x.lnk\""});

    // Same height as the strip click above, but 10 pixels from the right edge, where the box is.
    pvtest::ClickClient(one, 220, 10);
    ASSERT_TRUE(popuptest::PumpUntil([&] { return gCalendars[1].barOpen == 1; }));
    EXPECT_EQ(ClientSize(one).cx, 380);
    EXPECT_EQ(popuptest::LayeredAlpha(one), 255);
}

TEST_F(CalendarWindowTest, TheBarsActionsChangeLinkOpacityAndColourThenCloseTheBar) {
    WriteCalendarFile(FileWith({{1, Section(1, 300, 300, 230, 230, L"NULL", 0, 128, 0xEF892D, 1)}}));
    Restore();
    HWND hwnd = CalendarOfSlot(1);
    // Client width with the bar out. The bar hangs on the right edge, so its buttons are given as
    // distances from w.
    const int w = 230 + 150;

    // Link: the typed text becomes the launch; a cancelled box keeps it.
    OpenBar(hwnd, 1);
    // The stored alpha is 128, yet the window is opaque while the bar is out; it must return to
    // 128 once the bar closes.
    EXPECT_EQ(popuptest::LayeredAlpha(hwnd), 255);
    {
        // The click below leads into a box that waits for the user, so a second thread has to type
        // and confirm while this one handles messages.
        UserThread user([] {
            HWND box = popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
            const std::wstring typed = L"D:\\新 (1)#.exe";
            HWND edit = GetDlgItem(box, kEditControlId);
            for (wchar_t c : typed) PostMessageW(edit, WM_CHAR, c, 1);
            // Posted characters are handled later by the box's thread. Confirming before the whole
            // text has arrived would store a part of it.
            pvtest::WaitFor([&] {
                wchar_t text[64] = {};
                GetWindowTextW(edit, text, 64);
                return typed == text;
            });
            RECT r{};
            GetClientRect(box, &r);
            pvtest::ClickClient(box, r.right - 70, r.bottom - 28);
        });
        pvtest::ClickClient(hwnd, w - 130, 20);
        popuptest::PumpUntil([&] { return gCalendars[1].barOpen == 0; }, 10000);
    }
    EXPECT_EQ(gCalendars[1].launch, L"D:\\新 (1)#.exe");
    EXPECT_EQ(ClientSize(hwnd).cx, 230);
    EXPECT_EQ(popuptest::LayeredAlpha(hwnd), 128);
    // The space, both parentheses and the hash are escaped: " (1)#" becomes %20, %a1, 1, %a2, %23,
    // which reads as %20%a11%a2%23. The record in memory keeps the typed text.
    EXPECT_EQ(ReadCalendarFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 300, 300, 230, 230,
                                                                              L"D:\\新%20%a11%a2%23.exe", 0, 128,
                                                                              0xEF892D, 1)}})));

    // Opacity 0 leaves alpha 1, still a target for clicks.
    OpenBar(hwnd, 1);
    {
        UserThread user([] {
            HWND slider = popuptest::WaitForWindow(L"Pavolet.Slider.Class", L"Pavolet_hSlider_legacy");
            // Waits for a painted pixel, so the click does not come before the slider has drawn
            // itself.
            pvtest::WaitFor([&] { return pvtest::ClientPixel(slider, 20, 200) == pv::PaletteTone10(); });
            pvtest::ClickClient(slider, 40, 100);
            // The value must have reached 0 before the confirming click, otherwise an earlier
            // value would be taken.
            pvtest::WaitFor([] { return gSliderResult == 0; }, 3000);
            pvtest::ClickClient(slider, 190, 190);
        });
        pvtest::ClickClient(hwnd, w - 90, 20);
        popuptest::PumpUntil([&] { return gCalendars[1].barOpen == 0; }, 10000);
    }
    EXPECT_EQ(gCalendars[1].alpha, 1);
    EXPECT_EQ(popuptest::LayeredAlpha(hwnd), 1);

    // Colour: the confirmed colour; a cancelled dialog gives the last confirmed one.
    OpenBar(hwnd, 1);
    {
        UserThread user([hwnd] { AnswerColourDialog(hwnd, RGB(10, 20, 30)); });
        pvtest::ClickClient(hwnd, w - 50, 20);
        popuptest::PumpUntil([&] { return gCalendars[1].barOpen == 0; }, 10000);
    }
    EXPECT_EQ(gCalendars[1].coltxt, static_cast<std::uint32_t>(RGB(10, 20, 30)));
    EXPECT_EQ(gCalendarDialogColour, static_cast<std::uint32_t>(RGB(10, 20, 30)));
    // Moves the colour away from the confirmed one, so that finding 10,20,30 again after the
    // cancel can only come from the remembered dialog colour.
    gCalendars[1].coltxt = 0xEF892D;
    OpenBar(hwnd, 1);
    {
        UserThread user([hwnd] { AnswerColourDialog(hwnd, std::nullopt); });
        pvtest::ClickClient(hwnd, w - 50, 20);
        popuptest::PumpUntil([&] { return gCalendars[1].barOpen == 0; }, 10000);
    }
    EXPECT_EQ(gCalendars[1].coltxt, static_cast<std::uint32_t>(RGB(10, 20, 30)));

    // "关闭" frees the slot and takes the window away.
    OpenBar(hwnd, 1);
    pvtest::ClickClient(hwnd, w - 75, 60);
    ASSERT_TRUE(popuptest::PumpUntil([&] { return !IsWindow(hwnd); }));
    // A closed slot differs from a never used one: it is stored as 140 x 100 instead of 380 x 140,
    // and it keeps the alpha and colour the calendar had last.
    EXPECT_EQ(ReadCalendarFile(), pv::EncodeCp936Crlf(FileWith({{1, Section(1, 100, 100, 140, 100, L"NULL", 0, 1,
                                                                              RGB(10, 20, 30), 0)}})));
}

TEST_F(CalendarWindowTest, NewCalendarsTakeTheSmallestFreeSlotUpToThirtyOne) {
    WriteCalendarFile(FileWith({{2, Section(2, 300, 200, 240, 180, L"NULL", 0, 255, 0x112233, 1)}}));
    // Nothing restored in this run: slot 2 is still kept.
    ASSERT_EQ(CreateNewCalendar(nullptr), 1);
    // Slot 1 was just taken and slot 2 is in use in the file, so 3 is the smallest free one. The
    // name chooses theme 1 and its lighter colour, as the file check below shows.
    ASSERT_EQ(CreateNewCalendar(L"Limpid"), 3);
    EXPECT_EQ(tips, (std::vector<std::wstring>{L"组件已创建", L"组件已创建"}));
    const pvtest::WindowInfo w = pvtest::Describe(CalendarOfSlot(3));
    EXPECT_EQ(w.client.right, 230);
    EXPECT_EQ(w.client.bottom, 230);
    EXPECT_EQ(ReadCalendarFile(),
              pv::EncodeCp936Crlf(FileWith({{1, Section(1, 100, 100, 230, 230, L"NULL", 0, 255, 0xEF892D, 1)},
                                            {2, Section(2, 300, 200, 240, 180, L"NULL", 0, 255, 0x112233, 1)},
                                            {3, Section(3, 100, 100, 230, 230, L"NULL", 1, 255, 0xF4F4F4, 1)}})));
    for (int slot = 4; slot <= 31; ++slot) ASSERT_EQ(CreateNewCalendar(nullptr), slot);
    const std::string full = ReadCalendarFile();
    tips.clear();
    // With all 31 slots in use the call returns 0, shows the limit notice instead of a tip, and
    // leaves the file as it was.
    EXPECT_EQ(CreateNewCalendar(nullptr), 0);
    EXPECT_NE(FindWindowW(L"#32770", kWidgetLimitText), nullptr);
    EXPECT_TRUE(tips.empty());
    // Slots 1 and 3 to 31 were created here, which makes 30 windows. Slot 2 exists in the file but
    // was not restored in this run.
    EXPECT_EQ(OurCalendars().size(), 30u);
    EXPECT_EQ(ReadCalendarFile(), full);
}

TEST_F(CalendarWindowTest, HoveringADayLightsItUntilTheCursorLeavesEveryDay) {
    WriteCalendarFile(FileWith({{1, Section(1, 300, 300, 230, 230, L"NULL", 0, 255, pv::Rgb(250, 250, 20), 1)}}));
    Restore();
    HWND hwnd = CalendarOfSlot(1);
    // Forces the first paint now, because painting lays out the day cells whose positions are read
    // below.
    UpdateWindow(hwnd);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Today has a colour of its own, so another day is needed. Days 1 and 2 exist in every month.
    const int day = now.wDay == 1 ? 2 : 1;
    const CalendarDayCell& cell = gCalendars[1].days[day];
    gMouseHovered = 0;
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
    // The hover colour is 30 darker in each channel and stops at 0: 250,250,20 becomes 220,220,0.
    EXPECT_EQ(gCalendars[1].days[day].colour, pv::Rgb(220, 220, 0));
    EXPECT_EQ(gMouseHovered, 1);
    // The point lies in the header, outside the day cells, so both the day's colour and the hover
    // flag must fall back.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(gCalendars[1].days[day].colour, kCalendarCellColour);
    EXPECT_EQ(gMouseHovered, 0);
}

// Counts pixels of a colour in a rectangle of the canvas.
int CountColour(const uitest::Canvas& canvas, const RECT& r, COLORREF colour) {
    int n = 0;
    // Right and bottom are exclusive, as in Win32 rectangles, so neighbouring cells do not share
    // pixels.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += canvas.At(x, y) == colour;
    return n;
}

// A cell that was never laid out gives an empty rectangle, for which CountColour returns 0.
RECT CellRect(const CalendarDayCell& c) { return {c.x, c.y, c.x + c.cx, c.y + c.cy}; }

class CalendarPainterTest : public testing::Test {
protected:
    void SetUp() override {
        UpdateThemePalette();
        ResetCalendarTable();
        CalendarRecord& c = gCalendars[1];
        c.enable = 1;
        c.coltxt = RGB(0xEF, 0x30, 0x2D);
    }
    // The minute is fixed at 7 so that a test can recognise it in shownMinute. The weekday field
    // stays 0 whatever the date is.
    static SYSTEMTIME Date(int year, int month, int day) {
        SYSTEMTIME t{};
        t.wYear = year;
        t.wMonth = month;
        t.wDay = day;
        t.wMinute = 7;
        return t;
    }
};

TEST_F(CalendarPainterTest, TheFaceShowsTheHeaderAndTodayInTheCalendarsColour) {
    uitest::Canvas canvas(230, 230);
    // The window rectangle is 231 high and the client 230, the same extra top pixel that live
    // windows have.
    PaintCalendar(canvas.dc, 1, Date(2024, 9, 10), {0, 0, 230, 231}, {230, 230});
    CalendarRecord& c = gCalendars[1];
    EXPECT_EQ(c.shownMinute, 7);
    EXPECT_EQ(canvas.At(3, 225), COLORREF(0xF4F4F4));
    // The header band (71 high) runs from 30 darker to the colour.
    const COLORREF header = canvas.At(2, 66);
    EXPECT_GE(GetRValue(header), 0xEF - 30);
    EXPECT_LE(GetRValue(header), 0xEF);
    EXPECT_EQ(CountColour(canvas, {0, 0, 230, 70}, 0xF4F4F4) > 50, true);  // month and day in white
    // A shadow under the band, darkest at its top.
    EXPECT_LT(GetRValue(canvas.At(3, 72)), GetRValue(canvas.At(3, 80)));
    // Day 10 is the painted date and takes the calendar's colour; day 9 beside it keeps the
    // ordinary cell colour.
    EXPECT_GT(CountColour(canvas, CellRect(c.days[10]), c.coltxt), 0);
    EXPECT_EQ(CountColour(canvas, CellRect(c.days[9]), c.coltxt), 0);
    EXPECT_GT(CountColour(canvas, CellRect(c.days[9]), kCalendarCellColour), 0);
    // September 2024 begins on a Sunday, in the first column.
    EXPECT_EQ(c.days[1].x, c.days[8].x);
}

TEST_F(CalendarPainterTest, FebruaryCellsFollowTheLeapYears) {
    // 2000 is a leap year because 400 divides it, 2100 is not because 100 divides it and 400 does
    // not, and 2024 is the plain case of a multiple of four.
    const struct { int year, lastDay; } cases[] = {{2000, 29}, {2024, 29}, {2100, 28}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.year);
        // Clears the cells of the year before. Without it day 29 laid out for 2024 would still
        // have a width when 2100 is checked.
        ResetCalendarTable();
        uitest::Canvas canvas(230, 230);
        PaintCalendar(canvas.dc, 1, Date(k.year, 2, 1), {0, 0, 230, 231}, {230, 230});
        const CalendarRecord& c = gCalendars[1];
        EXPECT_GT(CountColour(canvas, CellRect(c.days[k.lastDay]), kCalendarCellColour), 0);
        if (k.lastDay == 28) {
            EXPECT_EQ(c.days[29].cx, 0);  // never laid out
        }
    }
}

TEST_F(CalendarPainterTest, TheBarAndAHoveredDay) {
    CalendarRecord& c = gCalendars[1];
    c.barOpen = 1;
    // Set directly, as a mouse move over the day would leave it; the painter has to draw the
    // stored colour.
    c.days[12].colour = CalendarHoverColour(c.coltxt);
    uitest::Canvas canvas(380, 230);
    PaintCalendar(canvas.dc, 1, Date(2024, 9, 10), {0, 0, 380, 231}, {380, 230});
    // Bar positions count from the right edge. The bar starts at 380 - 150 = 230, so wf - 148 is
    // column 232, just inside it.
    const int wf = 380;
    EXPECT_EQ(canvas.At(wf - 148, 2), COLORREF(pv::PaletteTone35()));
    EXPECT_EQ(canvas.At(wf - 148, 200), COLORREF(pv::PaletteTone10()));
    EXPECT_EQ(canvas.At(wf - 99, 8), COLORREF(0x6A8A04));
    EXPECT_EQ(canvas.At(wf - 83, 21), COLORREF(0x9CBC1A));
    EXPECT_EQ(canvas.At(wf - 66, 9), COLORREF(0x7773FF));
    EXPECT_EQ(canvas.At(wf - 49, 19), COLORREF(0x6ED426));
    EXPECT_EQ(canvas.At(wf - 144, 51), COLORREF(pv::PaletteColor()));
    EXPECT_EQ(canvas.At(3, 225), COLORREF(0xF4F4F4));  // the face keeps its width
    EXPECT_EQ(canvas.At(231, 225), COLORREF(pv::PaletteTone10()));
    EXPECT_GT(CountColour(canvas, CellRect(c.days[12]), CalendarHoverColour(c.coltxt)), 0);
}

TEST_F(CalendarPainterTest, TheSeeThroughFaceTintsTheBackdropUnderIt) {
    CalendarRecord& c = gCalendars[1];
    c.theme = 1;
    c.coltxt = RGB(200, 0, 0);
    uitest::Canvas backdrop(800, 600);
    uitest::Fill(backdrop.dc, 800, 600, RGB(0, 0, 0));
    // Covers exactly the calendar's place on a black backdrop, so sampling the backdrop at a wrong
    // offset would bring in black and lower the blue.
    const RECT blue{300, 200, 530, 430};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(backdrop.dc, &blue, brush);
    DeleteObject(brush);
    // The snapshot handle is global, so the old one is put back before the canvas it is replaced
    // with goes away.
    HDC previous = gBackdropDc;
    gBackdropDc = backdrop.dc;
    uitest::Canvas canvas(230, 230);
    PaintCalendar(canvas.dc, 1, Date(2024, 9, 10), {300, 200, 530, 431}, {230, 230});
    gBackdropDc = previous;
    // Alpha 100 of the colour over the backdrop's blue at the calendar's place.
    const COLORREF below = canvas.At(3, 225);
    // With alpha 100 the red is 200 * 100 / 255 = 78, and the blue keeps the other 155 parts, 200
    // * 155 / 255 = 121. The tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(GetRValue(below), 200 * 100 / 255, 2);
    EXPECT_EQ(GetGValue(below), 0);
    EXPECT_NEAR(GetBValue(below), 200 * 155 / 255, 2);
    // The band gets another 50 on top.
    EXPECT_GT(GetRValue(canvas.At(3, 60)), GetRValue(below));
}

}  // namespace
