#pragma once

// The real program started with a settings file of the caller's choice, its main window
// faded in, and helpers to look at the main window's pixels on the screen.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/harness/harness.h"
#include "ui/drawing/palette.h"

namespace mainui {

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline bool Light(COLORREF c, int floor) { return GetRValue(c) > floor && GetGValue(c) > floor && GetBValue(c) > floor; }

class MainUiTest : public testing::Test {
protected:
    void SetUp() override {
        // The colours the program derives from the default settings.
        gThemePalette = ThemePalette{};
        UpdateThemePalette();
        pvtest::KillAllPavolet();
        pvtest::ResetDataFolder();
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        pvtest::KillAllPavolet();
        shell.Stop();
    }
    // Starts the program and waits until its main window is fully faded in.
    HWND Start(const std::string& settings) {
        pvtest::WriteBytes(pvtest::SettingsPath(), settings);
        // Off the window, the cursor shows no hover look the test did not ask for.
        pvtest::SetCursorAndSettle(2, 2);
        EXPECT_TRUE(program.Start());
        main = program.WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        EXPECT_TRUE(pvtest::WaitFor([&] { return FadedIn(); }));
        RECT client{};
        GetClientRect(main, &client);
        width = client.right;
        height = client.bottom;
        return main;
    }
    bool FadedIn() const {
        const pvtest::WindowInfo w = pvtest::Describe(main);
        return w.visible && w.hasAlpha && w.alpha == 255;
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    bool WaitPixel(int x, int y, COLORREF colour, int tolerance = 3, int timeoutMs = 5000) const {
        return pvtest::WaitFor([&] { return Near(Pixel(x, y), colour, tolerance); }, timeoutMs);
    }
    // A move over nothing, with the real cursor off the window: every hover look goes,
    // and the system's own move for the cursor goes to another window.
    void RestCursor() const {
        pvtest::SetCursorAndSettle(2, 2);
        PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(600, 400));
    }

    pvtest::DesktopShell shell;
    pvtest::Program program;
    HWND main = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace mainui
