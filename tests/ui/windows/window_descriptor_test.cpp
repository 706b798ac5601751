/*
 * Checks how CreateWindowFromDescriptor turns a WindowDescriptor into a window: whether a main
 * window must be running, how the class is registered, who creates the window, and what is called
 * afterwards. Window procedures and callbacks defined here append to gEvents or count in
 * gAnnouncements, so a test can compare the order of steps. Results are 1 for a window made, 0 for
 * a failed creation and -1 for a refusal before creation. Posted announcements are counted only
 * after Settle has pumped the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness/harness.h"
#include "ui/messages.h"
#include "ui/windows/window_descriptor.h"
#include "popup_test_util.h"

namespace {

using popuptest::PumpUntil;

// What the windows made here saw, in order.
std::vector<std::wstring> gEvents;
int gAnnouncements = 0;
// Tells whether the window was already on screen when the init message reached it.
bool gVisibleAtInit = false;

LRESULT CALLBACK FakeMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == pv::kMsgNotifyMainWindow) {
        // Counts only announcements with both parameters zero; one with other values is swallowed
        // and shows up as a missing count.
        if (wParam == 0 && lParam == 0) ++gAnnouncements;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == pv::kMsgWindowCreated) {
        gEvents.push_back(L"init");
        gVisibleAtInit = IsWindowVisible(hwnd) != FALSE;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) return FALSE;  // CreateWindowExW gives null
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void AfterShow() { gEvents.push_back(L"afterShow"); }

// A stand-in for the running main window: class "PAVOLET", title "Pavolet".
HWND StartFakeMainWindow() {
    // A class name can be registered only once per process and module, while the fake window
    // itself is made and destroyed many times.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FakeMainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PAVOLET";
        RegisterClassW(&wc);
        registered = true;
    }
    // Created without WS_VISIBLE and not shown later, so it stays hidden.
    return CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Returns once the messages posted so far have been handled.
void Settle() { EXPECT_TRUE(pvtest::PumpPosted()); }

// FindWindowW searches the whole desktop, so a window of the same class in another process is
// treated as not found. With no match pid stays 0, which is not this process's id, and the result
// is null.
HWND FindOwn(const wchar_t* className) {
    HWND found = FindWindowW(className, nullptr);
    DWORD pid = 0;
    if (found) GetWindowThreadProcessId(found, &pid);
    return pid == GetCurrentProcessId() ? found : nullptr;
}

// Clears the recorded globals before each test and owns the windows handed to Keep, so they are
// destroyed even when an assertion ends the test early.
class WindowDescriptorTest : public testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        gAnnouncements = 0;
        gVisibleAtInit = false;
    }
    void TearDown() override {
        for (HWND w : made) DestroyWindow(w);
        if (main) DestroyWindow(main);
    }
    // Passes the handle through, so a creation call can be wrapped in place.
    HWND Keep(HWND w) {
        made.push_back(w);
        return w;
    }

    HWND main = nullptr;
    std::vector<HWND> made;
};

TEST_F(WindowDescriptorTest, ConstructorDefaultsMakeAnAnnouncedAndInitialisedWindow) {
    // Must exist before the descriptor is used, because the defaults require a main window and
    // would otherwise give -1.
    main = StartFakeMainWindow();
    WindowDescriptor d;
    EXPECT_EQ(d.hInstance, nullptr);
    EXPECT_EQ(d.iconName, nullptr);
    EXPECT_EQ(d.hwnd, nullptr);
    EXPECT_EQ(d.x, static_cast<int>(CW_USEDEFAULT));
    EXPECT_EQ(d.notifyMainWindow, 1);
    EXPECT_EQ(d.requireMainWindow, 1);
    d.wndProc = RecordingProc;
    d.afterShow = AfterShow;

    ASSERT_EQ(CreateWindowFromDescriptor(d), 1);
    ASSERT_NE(d.hwnd, nullptr);
    Keep(d.hwnd);
    // The order is fixed: the window is shown, afterShow runs, and the init message comes last, so
    // its handler can count on a visible window.
    EXPECT_EQ((std::vector<std::wstring>{L"afterShow", L"init"}), gEvents);
    EXPECT_TRUE(gVisibleAtInit);

    const pvtest::WindowInfo info = pvtest::Describe(d.hwnd);
    EXPECT_EQ(info.className, L"Pavolet.Unknown");
    EXPECT_EQ(info.title, L"Pavolet.Unknown");
    EXPECT_EQ(info.rect.right - info.rect.left, 400);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 200);
    EXPECT_EQ(info.style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(info.owner, nullptr);

    // The class: redraw on resize, the arrow, a brush of the background colour.
    EXPECT_EQ(GetClassLongPtrW(d.hwnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(d.hwnd, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(d.hwnd, GCLP_HBRBACKGROUND)), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, 0xF4F4F4u);

    // 4081 is posted, so it arrives through the main window's queue.
    EXPECT_EQ(gAnnouncements, 0);
    Settle();
    EXPECT_EQ(gAnnouncements, 1);
}

struct MainWindowCase {
    const char* name;
    BYTE notify;
    BYTE require;
    const wchar_t* mainTitle;  // null: no main window runs
    // 1 when the window is made, -1 when it is refused for want of a main window.
    int result;
    // One only when notify is set and a window titled "Pavolet" is running; require does not
    // affect the count once the window is made.
    int announcements;
};

TEST_F(WindowDescriptorTest, TheMainWindowFlagsDecideWhetherTheWindowIsMade) {
    const MainWindowCase cases[] = {
        {"required, absent", 1, 1, nullptr, -1, 0},
        {"required, present", 1, 1, L"Pavolet", 1, 1},
        {"required, retitled before a restart", 1, 1, L"Pending to Exit", -1, 0},
        {"not notified, so not required", 0, 1, nullptr, 1, 0},
        {"notified, not required, absent", 1, 0, nullptr, 1, 0},
        {"notified, not required, present", 1, 0, L"Pavolet", 1, 1},
        {"neither, present", 0, 0, L"Pavolet", 1, 0},
    };
    for (const MainWindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row starts its own count.
        gAnnouncements = 0;
        HWND fake = nullptr;
        if (c.mainTitle) {
            fake = StartFakeMainWindow();
            // The class stays the same in every row; only the title tells a usable main window
            // from one that is about to exit.
            SetWindowTextW(fake, c.mainTitle);
        }
        WindowDescriptor d;
        d.wndProc = RecordingProc;
        d.className = L"PavoletDescriptorFlags";
        d.notifyMainWindow = c.notify;
        d.requireMainWindow = c.require;
        d.style = WS_POPUP;  // unmanaged: Wine does not wait for a window manager on destruction
        d.showCommand = SW_SHOWNOACTIVATE;
        EXPECT_EQ(CreateWindowFromDescriptor(d), c.result);
        if (c.result == 1) {
            EXPECT_NE(d.hwnd, nullptr);
            Keep(d.hwnd);
        } else {
            EXPECT_EQ(d.hwnd, nullptr);
            // A refusal must leave no window behind, not merely a null handle in the record.
            EXPECT_EQ(FindOwn(L"PavoletDescriptorFlags"), nullptr);
        }
        Settle();
        EXPECT_EQ(gAnnouncements, c.announcements);
        // Destroyed per row, so that FindOwn in a later row cannot pick up a window from an
        // earlier one. The list is emptied too, or TearDown would destroy the same handles again.
        for (HWND w : made) DestroyWindow(w);
        made.clear();
        if (fake) DestroyWindow(fake);
    }
}

// Closes the message box of this thread from inside its own modal loop and notes what it showed.
struct BoxSeen {
    bool seen = false;
    // The starting values differ from the expected empty texts and null owner, so those checks
    // fail if the box was never read.
    std::wstring text = L"?";
    std::wstring caption = L"?";
    HWND owner = reinterpret_cast<HWND>(1);
};
BoxSeen gBox;

BOOL CALLBACK CloseBox(HWND hwnd, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    // #32770 is the system's dialog class, which message boxes use. TRUE goes on to the next
    // window of the thread, FALSE below ends the search.
    if (std::wstring(cls) != L"#32770") return TRUE;
    gBox.seen = true;
    gBox.text = pvtest::MessageBoxText(hwnd);
    wchar_t caption[64] = {};
    GetWindowTextW(hwnd, caption, 64);
    gBox.caption = caption;
    gBox.owner = GetWindow(hwnd, GW_OWNER);
    // An OK button and no Cancel: the box only informs.
    EXPECT_NE(GetDlgItem(hwnd, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(hwnd, IDCANCEL), nullptr);
    // Posted, so this callback returns before the box starts to close.
    PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// The box's modal loop dispatches thread timers, which lets this run while the test is blocked
// inside CreateWindowFromDescriptor. It tries again every 50 ms until the box is found.
void CALLBACK CloseBoxTimer(HWND, UINT, UINT_PTR id, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
    if (gBox.seen) KillTimer(nullptr, id);
}

TEST_F(WindowDescriptorTest, NoProcedureShowsAnEmptyBoxAndMakesNothing) {
    main = StartFakeMainWindow();
    gBox = BoxSeen{};
    // Has to be set before the blocking call. Without a window the system picks the timer id, so
    // the returned value is needed to kill it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseBoxTimer);
    WindowDescriptor d;
    d.className = L"PavoletDescriptorNoProc";
    EXPECT_EQ(CreateWindowFromDescriptor(d), -1);
    // Covers the case where no box appeared; if the callback has already killed the timer, this
    // call just fails.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gBox.seen);
    EXPECT_EQ(gBox.text, L"");
    EXPECT_EQ(gBox.caption, L"");
    EXPECT_EQ(gBox.owner, nullptr);
    WNDCLASSEXW wc{sizeof wc};
    EXPECT_FALSE(GetClassInfoExW(nullptr, L"PavoletDescriptorNoProc", &wc));
    EXPECT_EQ(d.hwnd, nullptr);
    Settle();
    // A main window is running, so the zero shows that a refused descriptor announces nothing.
    EXPECT_EQ(gAnnouncements, 0);
}

// The callback takes no arguments and the record does not receive its window, so the test gets the
// handle through this global.
HWND gMadeByCallback = nullptr;
HWND MakeByCallback() {
    gEvents.push_back(L"callback");
    // Uses the descriptor's class name, so creation succeeds only if that class is already
    // registered.
    gMadeByCallback = CreateWindowExW(0, L"PavoletDescriptorCallback", L"made by the callback", WS_POPUP, 50, 50,
                                      120, 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return gMadeByCallback;
}
HWND MakeNothing() { return nullptr; }

TEST_F(WindowDescriptorTest, ACreateCallbackMakesTheWindowAndLeavesTheRecordsHandle) {
    WindowDescriptor d;
    d.wndProc = RecordingProc;
    d.className = L"PavoletDescriptorCallback";
    d.notifyMainWindow = 0;
    d.afterShow = AfterShow;
    d.createCallback = MakeByCallback;
    d.showCommand = SW_SHOWNOACTIVATE;
    HWND earlier = Keep(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    // An unrelated live window serves as a recognisable value, to show that the record's handle is
    // left alone both when the callback succeeds and when it returns null.
    d.hwnd = earlier;
    ASSERT_EQ(CreateWindowFromDescriptor(d), 1);  // the class is registered before the callback runs
    Keep(gMadeByCallback);
    EXPECT_EQ(d.hwnd, earlier);
    EXPECT_TRUE(IsWindowVisible(gMadeByCallback));
    EXPECT_EQ((std::vector<std::wstring>{L"callback", L"afterShow", L"init"}), gEvents);
    EXPECT_TRUE(gVisibleAtInit);

    gEvents.clear();
    d.createCallback = MakeNothing;
    // The callback's null counts as a failed creation, hence 0 and not the -1 of a refusal.
    EXPECT_EQ(CreateWindowFromDescriptor(d), 0);
    EXPECT_TRUE(gEvents.empty());  // neither afterShow nor 4082 without a window
    EXPECT_EQ(d.hwnd, earlier);
}

TEST_F(WindowDescriptorTest, FailedCreationGivesZero) {
    WindowDescriptor d;
    d.wndProc = RefusingProc;
    d.className = L"PavoletDescriptorRefused";
    d.notifyMainWindow = 0;
    d.afterShow = AfterShow;
    EXPECT_EQ(CreateWindowFromDescriptor(d), 0);
    EXPECT_EQ(d.hwnd, nullptr);
    // afterShow was set, so an empty list shows it is skipped when creation fails.
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(WindowDescriptorTest, BorderlessStripsTheFrameAndKeepsPositionAndSize) {
    WindowDescriptor d;
    d.wndProc = RecordingProc;
    d.className = L"PavoletDescriptorBorderless";
    d.notifyMainWindow = 0;
    // The descriptor keeps its default overlapped style, so there is a frame to strip.
    d.borderless = 1;
    d.x = 130;
    d.y = 140;
    d.width = 300;
    d.height = 220;
    d.showCommand = SW_SHOWNOACTIVATE;
    ASSERT_EQ(CreateWindowFromDescriptor(d), 1);
    Keep(d.hwnd);
    const pvtest::WindowInfo info = pvtest::Describe(d.hwnd);
    EXPECT_EQ(info.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0);
    EXPECT_EQ(info.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_MINIMIZEBOX | WS_MAXIMIZEBOX);  // only the frame goes
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(info.exStyle & WS_EX_APPWINDOW);
    // Taking the frame off must not move or resize the window: it stays at 130, 140 with 300 by
    // 220 outside, and the client area grows to fill it.
    EXPECT_EQ(info.rect.left, 130);
    EXPECT_EQ(info.rect.top, 140);
    EXPECT_EQ(info.rect.right - info.rect.left, 300);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 220);
    EXPECT_EQ(info.client.right, 300);  // the frame change took effect: no border left
    EXPECT_EQ(info.client.bottom, 220);
    EXPECT_TRUE(gVisibleAtInit);
}

TEST_F(WindowDescriptorTest, OneClassServesEveryWindowOfItsName) {
    WindowDescriptor first;
    first.wndProc = RecordingProc;
    first.className = L"PavoletDescriptorTwice";
    first.notifyMainWindow = 0;
    first.style = WS_POPUP;
    first.showCommand = SW_SHOWNOACTIVATE;
    first.backgroundColor = RGB(1, 2, 3);
    ASSERT_EQ(CreateWindowFromDescriptor(first), 1);
    Keep(first.hwnd);

    // The copy starts with the first window's handle in hwnd, so the checks below show that the
    // second call replaces it and leaves the first record untouched.
    WindowDescriptor second = first;
    second.backgroundColor = RGB(200, 100, 50);
    ASSERT_EQ(CreateWindowFromDescriptor(second), 1);
    Keep(second.hwnd);
    EXPECT_NE(second.hwnd, first.hwnd);
    EXPECT_EQ(first.hwnd, made[0]);
    LOGBRUSH brush{};
    GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(second.hwnd, GCLP_HBRBACKGROUND)), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));  // registered once, by the first
    EXPECT_EQ(gEvents.size(), 2u);           // both initialised
}

}  // namespace
