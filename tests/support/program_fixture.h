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
    // Gives `input` until the probe shows `colour`: three times at most, 2 s each. On the way
    // a look can be lost: a paint of the program's own wipes one drawn before it (a text
    // fetched at start-up repaints the page), and a late motion event from before a cursor
    // warp can put the cursor back (see SetCursorAndSettle).
    bool GiveUntilShown(const std::function<void()>& input, int x, int y, COLORREF colour, int tolerance = 3,
                        int attemptMs = 2000) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            input();
            if (WaitPixel(x, y, colour, tolerance, attemptMs)) return true;
        }
        return false;
    }
    // A hover look, again after a rest whose paint is made at once, so that it cannot wipe
    // the next look.
    bool HoverUntilShown(const std::function<void()>& hover, int x, int y, COLORREF look) const {
        bool first = true;
        return GiveUntilShown(
            [&] {
                if (!first) {
                    RestCursor();
                    UpdateWindow(main);
                }
                first = false;
                hover();
            },
            x, y, look);
    }
    // The look the probe has at rest, once the cursor has left.
    bool RestUntilShown(int x, int y, COLORREF colour, int tolerance = 3) const {
        return GiveUntilShown([&] { RestCursor(); }, x, y, colour, tolerance);
    }

    DesktopShell shell;
    Program program;
    HWND main = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace pvtest
