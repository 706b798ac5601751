#pragma once

// Notes from a prepared file, in this process, among the stand-in shell's icons, and a
// real mouse to use them with.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "note_test_util.h"
#include "shell/shell_open.h"
#include "ui/app_window.h"
#include "ui/util/windows_version.h"
#include "support/harness/harness.h"
#include "support/input_taken.h"
#include "support/window_test_util.h"
#include "ui/dpi_scale.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_actions.h"
#include "widgets/notes/note_window.h"

namespace notetest {

struct ShellCall {
    std::wstring file, parameters;
};

using uitest::PumpUntil;

// Runs the user's input on a thread of its own while this thread serves the windows.
inline void AsUser(const std::function<void()>& input) {
    std::atomic<bool> done{false};
    std::thread user([&] {
        input();
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 30000);
    user.join();
}

inline std::vector<HWND> WindowsOfClass(const wchar_t* className) {
    std::vector<HWND> found;
    for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w; w = FindWindowExW(nullptr, w, className, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) found.push_back(w);
    }
    return found;
}

class NoteActionFixture : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        UseNoteFolder(std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        gDpiScale = 1.0;
        gLegacyWindows = 0;
        gStickyNoteHooks = {};
        gNoteActionHooks = {};
        ConnectStickyNoteActions();
        gStickyNoteHooks.showTip = [](HWND, const wchar_t*, const wchar_t*) {};
        // Counts the button-ups the notes have handled, so that a test knows its click arrived.
        gStickyNoteHooks.mouse = [this](HWND note, UINT message, WPARAM wParam, LPARAM lParam, int slot) {
            const LRESULT result = HandleStickyNoteMouse(note, message, wParam, lParam, slot);
            if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) ++buttonUps;
            return result;
        };
        gShellOpen = [this](HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int) {
            shellCalls.push_back({file ? file : L"", parameters ? parameters : L""});
            EXPECT_STREQ(verb, L"open");
            return static_cast<INT_PTR>(42);
        };
        // The combo pop-up opens only beside a running main window.
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = gInstance;
        wc.lpszClassName = L"PAVOLET";
        ownMainClass = RegisterClassW(&wc) != 0;
        mainWindow = CreateWindowExW(0, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, gInstance,
                                     nullptr);
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        for (const wchar_t* cls : {L"Pavolet.ComBox.Class", L"Pavolet.Class.emitter", L"Pavolet.iContainerctl",
                                   L"Pavolet.Class.TessikComponents", L"Pavolet.Parachute.Class"})
            for (HWND w : WindowsOfClass(cls)) DestroyWindow(w);
        for (int slot = 1; slot <= 31; ++slot)
            if (HWND note = Note(slot)) DestroyWindow(note);
        gLiveNoteCount = 0;
        DestroyWindow(mainWindow);
        if (ownMainClass) UnregisterClassW(L"PAVOLET", gInstance);
        gShellOpen = ShellExecuteOpen;
        gStickyNoteHooks = {};
        gNoteActionHooks = {};
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
        shell.Stop();
    }

    // The records go to the file and come back from it as at start-up.
    void Restore(const std::vector<std::pair<int, StickyNoteRecord>>& notes) {
        for (int slot = 1; slot <= 31; ++slot)
            if (HWND note = Note(slot)) DestroyWindow(note);
        ResetNoteTable();
        for (const auto& [slot, record] : notes) {
            gStickyNotes[slot] = record;
            if (gStickyNotes[slot].enable == 0) gStickyNotes[slot].enable = 1;
        }
        for (auto& record : gStickyNotes) record.fileRead = 1;
        ASSERT_TRUE(SaveStickyNotes());
        ResetNoteTable();
        for (int slot = 1; slot <= 31; ++slot) ASSERT_EQ(CreateStickyNoteWindow(slot, 0), 1);
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& entry : notes)
                if (!Note(entry.first) || !IsWindowVisible(Note(entry.first))) return false;
            return true;
        }));
        ASSERT_TRUE(pvtest::PumpPosted());
    }

    static StickyNoteRecord At(int x, int y, int cx, int cy) {
        StickyNoteRecord r;
        r.x = x;
        r.y = y;
        r.cx = cx;
        r.cy = cy;
        r.txt = L"note";
        return r;
    }

    HWND Note(int slot) const {
        for (HWND w = FindWindowExW(shell.ListView(), nullptr, kStickyNoteClass, nullptr); w;
             w = FindWindowExW(shell.ListView(), w, kStickyNoteClass, nullptr))
            if (StickyNoteSlotOf(w) == slot) return w;
        return nullptr;
    }

    // A real click at the screen point; returns once the note has handled its button-up.
    bool Click(int x, int y, bool right = false) {
        const int before = buttonUps;
        AsUser([&] { pvtest::ClickScreen(x, y, right); });
        return PumpUntil([&] { return buttonUps > before; });
    }

    // A real left click at the screen point on a window of this thread, once one lies
    // there; returns once its release has been handled.
    testing::AssertionResult ClickHandled(int x, int y) {
        const POINT p{x, y};
        HWND hit = nullptr;
        const bool ours = PumpUntil([&] {
            hit = WindowFromPoint(p);
            return hit && GetWindowThreadProcessId(hit, nullptr) == GetCurrentThreadId();
        });
        if (ours) {
            const int before = input.Mouse(WM_LBUTTONUP);
            AsUser([&] { pvtest::ClickScreen(x, y); });
            if (input.WaitMouse(WM_LBUTTONUP, before)) return testing::AssertionSuccess();
        }
        const pvtest::WindowInfo w = pvtest::Describe(hit);
        return testing::AssertionFailure() << "the click at " << x << "," << y << " was not handled here; under it: "
                                           << testing::PrintToString(w.className) << " of process " << w.pid
                                           << (ours ? "" : " (not this thread's)");
    }

    // A real right click at the screen point opens the note's action bar there, then a real
    // click on the bar at (tileX, tileY) of it. Returns the bar (null when it did not open).
    HWND ClickActionBarTile(int x, int y, int tileX, int tileY) {
        EXPECT_TRUE(Click(x, y, true));
        HWND bar = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            bar = FindWindowW(L"Pavolet.ComBox.Class", L"Pavolet.ComBox");
            RECT r{};
            if (bar) GetWindowRect(bar, &r);
            return bar && r.right - r.left == 220;
        }));
        if (!bar) return nullptr;
        // The bar closes on a click that activates it; shown while another process had the
        // foreground (the stand-in shell, after a window of ours went), it may not be active yet.
        if (GetForegroundWindow() != bar) SetForegroundWindow(bar);
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == bar; }));
        AsUser([&] { pvtest::ClickScreen(x + tileX, y + tileY); });
        return bar;
    }

    pvtest::DesktopShell shell;
    std::vector<ShellCall> shellCalls;
    int buttonUps = 0;
    pvtest::InputTaken input;
    HWND mainWindow = nullptr;
    bool ownMainClass = false;
};

}  // namespace notetest
