#pragma once

// The real program started with a settings file of the test's choice beside the
// stand-in desktop shell, and helpers to look at its main window on the screen.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "support/harness/harness.h"
#include "ui/drawing/palette.h"

namespace pvtest {

inline bool Light(COLORREF c, int floor) { return GetRValue(c) > floor && GetGValue(c) > floor && GetBValue(c) > floor; }

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        // The colours the program derives from the default settings.
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        KillAllPavolet();
        ResetDataFolder();
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        KillAllPavolet();
        shell.Stop();
        SetLogPixels(96);
    }
    // Starts the program and gives its main window as soon as it exists.
    HWND Launch(const std::string& settings) {
        WriteBytes(SettingsPath(), settings);
        // Off the window, the cursor shows no hover look the test did not ask for.
        SetCursorAndSettle(2, 2);
        EXPECT_TRUE(program.Start());
        main = program.WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        return main;
    }
    // Starts the program and waits until its main window is fully faded in.
    HWND Start(const std::string& settings) {
        if (!Launch(settings)) return nullptr;
        EXPECT_TRUE(WaitFor([&] { return FadedIn(); }));
        RECT client{};
        GetClientRect(main, &client);
        width = client.right;
        height = client.bottom;
        return main;
    }
    bool FadedIn() const {
        const WindowInfo w = Describe(main);
        return w.visible && w.hasAlpha && w.alpha == 255;
    }
    COLORREF Pixel(int x, int y) const { return ClientPixel(main, x, y); }
    bool WaitPixel(int x, int y, COLORREF colour, int tolerance = 3, int timeoutMs = 5000) const {
        return WaitFor([&] { return ColourNear(Pixel(x, y), colour, tolerance); }, timeoutMs);
    }
    // A move over nothing, with the real cursor off the window: every hover look goes,
    // and the system's own move for the cursor goes to another window.
    void RestCursor() const {
        SetCursorAndSettle(2, 2);
        SendAndWait(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
    }
    // Hovers with `hover` until its look shows at the probe. A paint of the program's own (a
    // text fetched at start-up repaints the page) wipes a look drawn before it; the look comes
    // back with the next hover after a rest, whose paint is made at once so that it cannot
    // wipe that one in turn.
    bool HoverUntilShown(const std::function<void()>& hover, int x, int y, COLORREF look,
                         int attemptMs = 2000) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                RestCursor();
                UpdateWindow(main);
            }
            hover();
            if (WaitPixel(x, y, look, 3, attemptMs)) return true;
        }
        return false;
    }

    DesktopShell shell;
    Program program;
    HWND main = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace pvtest
