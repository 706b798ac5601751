/*
 * Starts the program on a prepared clock file and checks from outside that the stored clock
 * appears at its place, below the main window, with its glyphs on the screen. It then moves the
 * clock and waits for the file to follow. The file must be written before the program starts,
 * since the clocks are restored from it.
 */
#include <gtest/gtest.h>

#include "clock_test_util.h"
#include "support/harness/harness.h"
#include "widgets/widget_program_fixture.h"
#include "widgets/clocks/clock_window.h"

using clocktest::FileWith;
using clocktest::Section;

namespace {

// The real program with the stand-in shell: clocks come back from a prepared file.
class ClockProgramTest : public widgettest::WidgetProgramTest {
protected:
    static std::wstring ClocksFile() { return ComponentsDir() + L"\\Pavolet_Clocks.kxs"; }
    HWND ProgramClock(int slot) const { return ProgramWidget(kClockClass, slot); }
};

using widgettest::IsBelow;

TEST_F(ClockProgramTest, StoredClocksComeBackShowingTheirGlyphsAndKeepTheirFileUntilMoved) {
    constexpr COLORREF kColour = RGB(0xEF, 0x30, 0x2D);
    const std::wstring two = Section(2, 1550, 900, 50, L"NULL", 255, kColour, L"Liberation%20Sans", 1);
    const std::wstring file = FileWith({{2, two}});
    pvtest::WriteBytes(ClocksFile(), pvtest::ToCp936Crlf(file));
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramClock(2) != nullptr; }));
    HWND clock = ProgramClock(2);
    const pvtest::WindowInfo w = pvtest::Describe(clock);
    EXPECT_EQ(w.rect.left, 1550);
    EXPECT_EQ(w.rect.top, 900);
    // The stored size of 50 gives a window of 300 x 100, so the file's number is not the window's
    // height.
    EXPECT_EQ(w.rect.right - w.rect.left, 300);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 100);
    EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0);
    // The clock may reach its place in the z-order some time after it was created, so this is
    // polled.
    EXPECT_TRUE(pvtest::WaitFor([&] { return IsBelow(clock, main); }));

    // Glyphs in the clock's colour; the glyph-free corner is a hole onto what lies below.
    auto glyphPixels = [] {
        // Samples 60 rows by 120 columns, 7200 points in all, and counts exact matches only, so
        // blended glyph edges do not add to the number.
        int n = 0;
        for (int y = 910; y < 970; ++y)
            for (int x = 1560; x < 1800; x += 2) n += pvtest::ScreenPixel(x, y) == kColour;
        return n;
    };
    EXPECT_TRUE(pvtest::WaitFor([&] { return glyphPixels() > 100; }));
    EXPECT_NE(pvtest::ScreenPixel(1551, 901), kColour);
    // Coming back and painting must leave the file's bytes as they were.
    EXPECT_EQ(pvtest::ReadBytes(ClocksFile()), pvtest::ToCp936Crlf(file));

    SetWindowPos(clock, nullptr, 1500, 880, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos does not enter the system's move loop, so the message that ends a drag is sent
    // by hand.
    SendMessageW(clock, WM_EXITSIZEMOVE, 0, 0);
    const std::string moved = pvtest::ToCp936Crlf(Section(2, 1500, 880, 50, L"NULL", 255, kColour, L"Liberation%20Sans", 1));
    // Looks for the moved section alone, within a time limit, because the program writes the file
    // on its own schedule.
    EXPECT_TRUE(pvtest::WaitFor([&] { return pvtest::ReadBytes(ClocksFile()).find(moved) != std::string::npos; }, 5000));
}

}  // namespace
