/*
 * Runs the full-screen PIN keypad on the test's own thread while a second thread plays the user
 * with real clicks and WM_CHAR messages. Each test writes a settings file with a chosen stored
 * form, lets RunKeypad open the window, then compares the file's bytes and gPasswordVerified with
 * what that way out should leave. The driver reads the keypad's globals through OnUi, which sends
 * a function to a message-only helper window made on the keypad's thread. Looks are checked by
 * pixel colour and brightness over a flat painted desktop.
 */
#include "widgets/password/password_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "shell/settings.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/app_window.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/palette.h"
#include "ui/util/data_paths.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "widgets/password/pin_forms.h"
#include "widgets/password/pin_hash.h"

namespace {

constexpr COLORREF kDesktop = RGB(40, 90, 160);
constexpr UINT kRunOnUi = WM_APP + 7;

// Runs on the thread that made the window, whichever thread sends the message. lParam points at
// the sender's own function object, which stays alive because SendMessage holds the sender until
// the call returns; a posted kRunOnUi could find it gone.
LRESULT CALLBACK HelperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunOnUi) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The painted desktop gives (40 + 90 + 160) / 3 = 96, far below the 200 that the lit checks ask
// for.
int Brightness(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

// The brightest pixel of a screen area, by the mean of its channels.
int BrightestIn(int x, int y, int w, int h) {
    uitest::Canvas canvas(w, h);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc, 0, 0, w, h, screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    int best = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) best = std::max(best, Brightness(canvas.At(i, j)));
    return best;
}

// The tolerance counts for each channel by itself and includes its end: with 8, a red of 100
// matches 108 but not 109.
bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class PasswordWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder named after the test keeps its settings file apart from those of the other
        // tests.
        pvtest::UseTemporaryDataFolder(L"password-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        gAppSettings = {};
        UpdateThemePalette();
        gDesktopPainter = [](HDC dc) {
            const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
            uitest::Fill(dc, w, h, kDesktop);
        };
        WNDCLASSW wc{};
        wc.lpfnWndProc = HelperProc;
        wc.hInstance = gInstance;
        wc.lpszClassName = L"PavoletPasswordTestHelper";
        // In a later test of the same process this fails because the class still exists; the
        // result is ignored, as the first registration goes on serving.
        RegisterClassW(&wc);
        helper = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, gInstance, nullptr);
        screenW = GetSystemMetrics(SM_CXSCREEN);
        screenH = GetSystemMetrics(SM_CYSCREEN);
    }
    void TearDown() override {
        // The message menu is a window of its own and can outlast the keypad. The search starts
        // afresh after each one, so the loop ends only when none is left.
        for (HWND w = FindWindowW(L"Pavolet.iContainerctl", nullptr); w; w = FindWindowW(L"Pavolet.iContainerctl", nullptr))
            DestroyWindow(w);
        DestroyWindow(helper);
        gDesktopPainter = {};
        gAppSettings = {};
        PumpMessagesFor(10);  // teardown: the closed windows' last messages go before the next test
    }

    // The settings file as the program writes it, with this stored form.
    std::string StoreForm(const std::wstring& stored) {
        // A hashed form has 37 characters and fits whole. For a shorter text wcsncpy fills the
        // rest of the 39 with nulls, so nothing of an earlier form stays behind it.
        wcsncpy(gAppSettings.ud, stored.c_str(), 39);
        EXPECT_TRUE(WriteSettingsFile());
        gAppSettings = {};  // the window reads the file, not the globals
        return pvtest::ReadBytes(gDataPaths.settingsFile);
    }

    // Runs a function on the window's thread and waits for it.
    void OnUi(const std::function<void()>& f) const { SendMessageW(helper, kRunOnUi, 0, reinterpret_cast<LPARAM>(&f)); }
    // Counted on the window's thread, so the entry is not read while a key is being handled.
    size_t Typed() const {
        size_t n = 0;
        OnUi([&] { n = gTypedPin.size(); });
        return n;
    }
    bool WaitTyped(size_t n) const { return pvtest::WaitFor([&] { return Typed() == n; }, 3000); }

    // Runs the keypad here while `user` drives it from its own thread, as a person at the
    // screen would; a window still up when the user is done is closed.
    void RunKeypad(const std::function<void(HWND)>& user) {
        std::atomic<bool> finished = false;
        std::thread driver([&] {
            HWND w = nullptr;
            // Waits for the window and for its armed backdrop before the user starts. The flag is
            // fetched through OnUi, which is answered once the keypad's loop serves sent messages.
            // A window that is found but not armed in time still goes to the user; with no window
            // the user is skipped.
            pvtest::WaitFor([&] {
                w = FindWindowW(kPasswordClass, kPasswordTitle);
                BYTE armed = 0;
                if (w) OnUi([&] { armed = gPasswordBackdropArmed; });
                return armed == 1;
            });
            if (w) {
                window = w;
                user(w);
            }
            // RunPasswordWindow blocks the test thread until the window ends, so a window left
            // open by the user would hang the test. Tests that only look at the mode rely on this
            // close.
            if (IsWindow(w)) PostMessageW(w, WM_CLOSE, 0, 0);
            finished = true;
        });
        returned = RunPasswordWindow();
        // Looked up before anything else is served, so it tells whether the window was already
        // destroyed when the call came back.
        windowGoneOnReturn = !IsWindow(window);
        // Serve the driver's last calls without taking a WM_QUIT out of the queue.
        while (!finished) {
            // The driver may still wait in a SendMessage to the helper. Joining it right away
            // would deadlock, because only this thread can answer that message.
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            Sleep(1);
        }
        driver.join();
    }

    // Key centres on the screen (the window covers it from 0, 0).
    POINT KeyCentre(int digit) const {
        // Keys are 60 px squares, 70 px apart. For 5, (5 - 1) % 3 = 1 picks the column at cx - 30
        // and (5 - 1) / 3 = 1 the second row, so its centre is (cx, top + 100). The 0 stands alone
        // in the middle of the fourth row.
        const int cx = screenW / 2, top = screenH / 2 - 142;
        if (digit == 0) return {cx - 30 + 30, top + 210 + 30};
        const int columns[3] = {cx - 100, cx - 30, cx + 40};
        return {columns[(digit - 1) % 3] + 30, top + 70 * ((digit - 1) / 3) + 30};
    }
    // The right column of the row with the 0: cx + 40 + 30 across and top + 210 + 30 down.
    POINT BackspaceCentre() const { return {screenW / 2 + 70, screenH / 2 - 142 + 240}; }
    void ClickDigits(const std::wstring& digits) {
        for (wchar_t d : digits) {
            const size_t before = Typed();
            const POINT p = KeyCentre(d - L'0');
            pvtest::ClickScreen(p.x, p.y);
            // Waiting for each digit to be counted ties a lost click to its own digit. The ASSERT
            // leaves ClickDigits only; the calling test goes on.
            ASSERT_TRUE(WaitTyped(before + 1)) << "digit " << static_cast<char>(d);
        }
    }
    // Sent, not posted: each character has been handled when the call returns, so tests can read
    // Typed() right after it without waiting.
    static void TypeChars(HWND w, const std::wstring& chars) {
        for (wchar_t c : chars) SendMessageW(w, WM_CHAR, c, 0);
    }
    bool PopupShows(const std::wstring& text) const {
        return pvtest::WaitFor([&] {
            bool shows = false;
            OnUi([&] {
                HWND menu = FindWindowW(L"Pavolet.iContainerctl", nullptr);
                // The text is item 1 of the menu. Size and null are checked before the comparison,
                // since a visible menu need not have that item yet.
                shows = menu && IsWindowVisible(menu) && gPopupMenu.itemTexts.size() > 1 && gPopupMenu.itemTexts[1] &&
                        text == gPopupMenu.itemTexts[1];
            });
            return shows;
        }, 3000);
    }
    int Mode() const {
        // Stays -1 if the helper never ran the function, which matches neither mode.
        int mode = -1;
        OnUi([&] { mode = gPasswordSetMode; });
        return mode;
    }
    // The entry's dots stand 20 px apart from W / 2 - 45, on the entry's middle row.
    bool DotLit(int i) const { return BrightestIn(screenW / 2 - 45 + 20 * i - 3, (screenH - 400) / 2 - 3, 7, 7) > 200; }
    // Tells that something bright stands in the title's area, not which words; the caller's
    // message names the expected text.
    bool TitleLit() const { return BrightestIn(screenW / 2 - 80, 185, 160, 30) > 200; }

    HWND helper = nullptr;
    HWND window = nullptr;
    int returned = -1;
    bool windowGoneOnReturn = false;
    int screenW = 0, screenH = 0;
};

TEST_F(PasswordWindowTest, WithoutAPinSixDigitsAndConfirmStoreTheHashedFormOnly) {
    const std::string before = StoreForm(L"zny!CEYO");
    const std::string udBefore = "ud(\"zny!CEYO\")";
    RunKeypad([&](HWND w) {
        const pvtest::WindowInfo info = pvtest::Describe(w);
        EXPECT_EQ(info.rect.left, 0);
        EXPECT_EQ(info.rect.top, 0);
        EXPECT_EQ(info.rect.right, screenW);
        EXPECT_EQ(info.rect.bottom, screenH);
        EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
        EXPECT_FALSE(info.style & WS_CAPTION);
        EXPECT_EQ(Mode(), 1);
        EXPECT_TRUE(pvtest::WaitFor([&] { return TitleLit(); }, 3000)) << "设置新密码:";

        // A key against the veiled desktop beside it; the hover mark under the key.
        const POINT five = KeyCentre(5);
        // The key reaches 30 px to each side of its centre and the next one starts 40 px away. So
        // 25 px left is on the key, 35 px left is in the gap.
        EXPECT_TRUE(pvtest::WaitFor([&] {
            return std::abs(Brightness(pvtest::ScreenPixel(five.x - 25, five.y - 25)) -
                            Brightness(pvtest::ScreenPixel(five.x - 35, five.y - 25))) > 10;
        }, 3000));
        // Resting beside the keys first makes the arrival on the 5 a real move, even if the cursor
        // was there already.
        pvtest::SetCursorAndSettle(10, screenH / 2);
        pvtest::SetCursorAndSettle(five.x, five.y);
        EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ScreenPixel(five.x, five.y + 28) == RGB(0x6C, 0x5C, 0xC8); }, 3000));

        // Typed digits show as they are; a seventh and other keys are ignored.
        TypeChars(w, L"12a34");
        // Five characters were sent but the letter is dropped, so four digits count.
        EXPECT_EQ(Typed(), 4u);
        EXPECT_TRUE(pvtest::WaitFor([&] { return BrightestIn(screenW / 2 - 40, 325, 80, 30) > 200; }, 3000));
        ClickDigits(L"56");
        TypeChars(w, L"7");
        EXPECT_EQ(Typed(), 6u);
        const POINT confirm{screenW / 2 - 90, screenH / 2 + 255};
        // The click waits until the button shows its violet, which is how a full entry makes it
        // ready.
        EXPECT_TRUE(pvtest::WaitFor([&] { return Near(pvtest::ScreenPixel(confirm.x, confirm.y), RGB(0x6C, 0x5C, 0xC8), 12); },
                                    3000)) << "确认密码";
        pvtest::ClickScreen(confirm.x, confirm.y);
        // Waits here so that the confirm click has to close the window; otherwise the driver's own
        // WM_CLOSE could hide a failure.
        EXPECT_TRUE(pvtest::WaitFor([&] { return !IsWindow(w); }));
    });
    EXPECT_EQ(returned, 0);
    EXPECT_TRUE(windowGoneOnReturn);
    // Setting a new PIN does not count as having entered one.
    EXPECT_EQ(gPasswordVerified, 0);
    // StoreForm emptied the globals, so this text comes from the keypad's run.
    const std::wstring stored = gAppSettings.ud;
    ASSERT_EQ(ClassifyStoredPin(stored), StoredPinKind::kHashed);
    EXPECT_TRUE(CheckTypedPin(stored, L"123456").accepted);
    EXPECT_FALSE(CheckTypedPin(stored, L"123457").accepted);
    // The whole file is compared with only the ud value swapped, so a change to another field
    // fails the test too.
    std::string expected = before;
    expected.replace(expected.find(udBefore), udBefore.size(), "ud(\"" + std::string(stored.begin(), stored.end()) + "\")");
    EXPECT_EQ(pvtest::ReadBytes(gDataPaths.settingsFile), expected);
}

TEST_F(PasswordWindowTest, AWrongPinIsToldAndKeptThenBackspaceAndTheRightOneAreAccepted) {
    const std::string before = StoreForm(*MakeStoredPin(L"246810"));
    RunKeypad([&](HWND w) {
        EXPECT_EQ(Mode(), 0);
        EXPECT_FALSE(TitleLit());
        ClickDigits(L"24681");
        // The dots stand at -45, -25, -5, 15 and 35 px from the middle; the sixth place, at 55,
        // has to stay dark.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(pvtest::WaitFor([&] { return DotLit(i); }, 3000)) << i;
        EXPECT_FALSE(DotLit(5));
        // The entry row shows the count of digits, never the digits.
        pvtest::ClickScreen(screenW / 2 - 10, 340);
        EXPECT_TRUE(PopupShows(L"●●●●●"));
        // This makes 246811. The sixth digit alone starts the check; with a stored PIN there is no
        // confirm step.
        TypeChars(w, L"1");
        EXPECT_TRUE(PopupShows(L"密码不正确."));
        EXPECT_TRUE(IsWindow(w));
        EXPECT_EQ(Typed(), 6u);
        const POINT back = BackspaceCentre();
        pvtest::ClickScreen(back.x, back.y);
        EXPECT_TRUE(WaitTyped(5));
        // The refused digits were kept, so after one backspace 24681 remains and the 0 completes
        // the right PIN.
        TypeChars(w, L"0");
        EXPECT_TRUE(pvtest::WaitFor([&] { return !IsWindow(w); }));
    });
    EXPECT_TRUE(windowGoneOnReturn);
    EXPECT_EQ(gPasswordVerified, 1);
    // A form that is already hashed is not written again when its PIN is accepted.
    EXPECT_EQ(pvtest::ReadBytes(gDataPaths.settingsFile), before);
}

TEST_F(PasswordWindowTest, EveryOtherWayOutEndsTheCallWithNothingStoredOrVerified) {
    const std::string before = StoreForm(*MakeStoredPin(L"111111"));
    struct Way {
        const char* name;
        std::function<void(HWND)> end;
    } ways[] = {
        {"close box", [&](HWND) { pvtest::ClickScreen(screenW - 20, 20); }},
        {"WM_CLOSE", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
        {"system close", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"foreign quit", [](HWND w) { PostThreadMessageW(GetWindowThreadProcessId(w, nullptr), WM_QUIT, 7, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RunKeypad([&](HWND w) {
            // Half an entry is in place before each way out, so leaving with digits typed is
            // covered as well.
            TypeChars(w, L"111");
            way.end(w);
            EXPECT_TRUE(pvtest::WaitFor([&] { return !IsWindow(w); }));
        });
        EXPECT_TRUE(windowGoneOnReturn);
        EXPECT_EQ(gPasswordVerified, 0);
        EXPECT_EQ(pvtest::ReadBytes(gDataPaths.settingsFile), before);
        MSG quit{};
        // The quit is taken out here because the next RunKeypad would find it in this thread's
        // queue. Only a quit that came from elsewhere may be there, with its own code 7 kept; the
        // keypad's own closing must leave none.
        const bool putBack = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(putBack, std::string(way.name) == "foreign quit");
        if (putBack) {
            EXPECT_EQ(quit.wParam, 7u);
        }
    }
    // A later call still asks and accepts.
    RunKeypad([&](HWND w) { TypeChars(w, L"111111"); });
    EXPECT_EQ(gPasswordVerified, 1);
}

TEST_F(PasswordWindowTest, StoredFormsDecideTheModeAndOldFormsAreReplacedOnce) {
    struct Case {
        const char* name;
        std::wstring stored;  // "-" writes a file without the key
        int mode;
        std::wstring pin;     // empty: nothing is accepted
    } cases[] = {
        {"no PIN", L"zny!CEYO", 1, L""},
        {"missing key", L"-", 1, L""},
        {"hashed", *MakeStoredPin(L"907531"), 0, L"907531"},
        {"malformed hashed", L"p1$notaform", 0, L""},
        {"zero", L"0", 0, L"000000"},
        {"empty", L"", 0, L"000000"},
        {"scrambled", ScramblePin(L"135790"), 0, L"135790"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before;
        if (c.stored == L"-") {
            before = pvtest::SettingsText(1017);
            // The 15 characters are the whole entry: ud(" is 4, the value 8, and "), makes 3.
            before.replace(before.find("ud(\"zny!CEYO\"),"), 15, "");
            pvtest::WriteBytes(gDataPaths.settingsFile, before);
        } else {
            before = StoreForm(c.stored);
        }
        RunKeypad([&](HWND w) {
            EXPECT_EQ(Mode(), c.mode);
            // In set mode nothing is typed; RunKeypad closes the window and the file must stay as
            // it was.
            if (c.mode == 1) return;
            // A form without a valid PIN is tried with 000000, the entry that a stored "0"
            // accepts. This shows that a malformed hash is refused and not read as an old form.
            TypeChars(w, c.pin.empty() ? L"000000" : c.pin);
            if (c.pin.empty()) {
                EXPECT_TRUE(PopupShows(L"密码不正确."));
            } else {
                EXPECT_TRUE(pvtest::WaitFor([&] { return !IsWindow(w); }));
            }
        });
        EXPECT_EQ(gPasswordVerified, c.pin.empty() ? 0 : 1);
        // True for the old forms whose PIN was just accepted; only these may change the file.
        const bool old = c.mode == 0 && !c.pin.empty() && ClassifyStoredPin(c.stored) == StoredPinKind::kScrambled;
        if (!old) {
            EXPECT_EQ(pvtest::ReadBytes(gDataPaths.settingsFile), before);
            continue;
        }
        const std::wstring now = gAppSettings.ud;
        ASSERT_EQ(ClassifyStoredPin(now), StoredPinKind::kHashed);
        EXPECT_TRUE(CheckTypedPin(now, c.pin).accepted);
        const std::string file = pvtest::ReadBytes(gDataPaths.settingsFile);
        EXPECT_NE(file.find("ud(\"" + std::string(now.begin(), now.end()) + "\")"), std::string::npos) << file;
        // The next opening checks the hashed form.
        RunKeypad([&](HWND w) { TypeChars(w, c.pin); });
        EXPECT_EQ(gPasswordVerified, 1);
        // A hash made again would carry a fresh salt, so equal bytes prove that the second opening
        // wrote nothing new.
        EXPECT_EQ(pvtest::ReadBytes(gDataPaths.settingsFile), file);
    }
}

}  // namespace
