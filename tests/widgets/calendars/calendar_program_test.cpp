#include <gtest/gtest.h>

#include <vector>

#include "calendar_test_util.h"
#include "support/harness/harness.h"
#include "widgets/widget_program_fixture.h"
#include "widgets/calendars/calendar_record.h"
#include "widgets/calendars/calendar_window.h"

using caltest::FileWith;
using caltest::Section;

namespace {

// The real program with the stand-in shell: calendars come back from a prepared file.
class CalendarProgramTest : public widgettest::WidgetProgramTest {
protected:
    static std::wstring CalendarsFile() { return ComponentsDir() + L"\\Pavolet_Calendars.kxs"; }
    HWND ProgramCalendar(int slot) const { return ProgramWidget(kCalendarClass, slot); }
};

using widgettest::IsBelow;

int ScreenPixelsOf(const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += pvtest::ScreenPixel(x, y) == colour;
    return n;
}

TEST_F(CalendarProgramTest, StoredCalendarsComeBackPaintedAndKeepTheirFileUntilMoved) {
    constexpr COLORREF kColour = RGB(0xEF, 0x30, 0x2D);
    const std::wstring file = FileWith({{1, Section(1, 1560, 100, 300, 230, L"NULL", 0, 255, kColour, 1)},
                                        {3, Section(3, 1560, 500, 240, 160, L"NULL", 0, 180, kColour, 1)}});
    pvtest::WriteBytes(CalendarsFile(), pvtest::ToCp936Crlf(file));
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pvtest::WaitFor([&] { return ProgramCalendar(1) && ProgramCalendar(3); }));
    HWND one = ProgramCalendar(1);
    const pvtest::WindowInfo w = pvtest::Describe(one);
    EXPECT_EQ(w.parent, GetDesktopWindow());
    EXPECT_EQ(w.rect.left, 1560);
    EXPECT_EQ(w.rect.top, 100);
    EXPECT_EQ(w.rect.right - w.rect.left, 300);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 231);
    EXPECT_EQ(w.client.bottom, 230);
    // Each goes to the bottom right after it is shown.
    EXPECT_TRUE(pvtest::WaitFor([&] { return IsBelow(one, main) && IsBelow(ProgramCalendar(3), main); }));
    ASSERT_TRUE(pvtest::WaitFor([&] { return pvtest::Describe(ProgramCalendar(3)).hasAlpha; }));
    EXPECT_EQ(pvtest::Describe(ProgramCalendar(3)).alpha, 180);

    // The face, the header and today's number in the calendar's colour reach the screen.
    POINT origin{0, 0};
    ClientToScreen(one, &origin);
    ASSERT_TRUE(pvtest::WaitFor([&] { return pvtest::ScreenPixel(origin.x + 3, origin.y + 225) == 0xF4F4F4; }));
    const COLORREF header = pvtest::ScreenPixel(origin.x + 2, origin.y + 66);
    EXPECT_NEAR(GetRValue(header), 0xEF, 30);
    EXPECT_NEAR(GetBValue(header), 0x2D, 30);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CalendarRecord layout;
    layout.coltxt = kColour;
    LayOutCalendarDays(layout, 230, now.wYear, now.wMonth, now.wDay);
    const CalendarDayCell& today = layout.days[now.wDay];
    const RECT cell{origin.x + today.x, origin.y + today.y, origin.x + today.x + today.cx,
                    origin.y + today.y + today.cy};
    EXPECT_GT(ScreenPixelsOf(cell, kColour), 0);

    // A run without changes leaves the file as it was.
    EXPECT_EQ(pvtest::ReadBytes(CalendarsFile()), pvtest::ToCp936Crlf(file));

    // A move by another program, then the end of a move loop.
    SetWindowPos(one, nullptr, 1500, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(one, WM_EXITSIZEMOVE, 0, 0);
    // Free slots are written with the program's own defaults: look at the used ones.
    auto holds = [&](const std::wstring& section) {
        return pvtest::ReadBytes(CalendarsFile()).find(pvtest::ToCp936Crlf(section)) != std::string::npos;
    };
    const std::wstring three = Section(3, 1560, 500, 240, 160, L"NULL", 0, 180, kColour, 1);
    ASSERT_TRUE(pvtest::WaitFor([&] { return holds(Section(1, 1500, 120, 300, 230, L"NULL", 0, 255, kColour, 1)); }, 5000));
    EXPECT_TRUE(holds(three));

    // A real drag by the top strip.
    ASSERT_TRUE(program.WaitForIdle());  // the main window's first show would end the move loop
    ASSERT_TRUE(pvtest::DragWindowByMoveLoop(one, 1540, 130, 1440, 190, 10));
    EXPECT_TRUE(pvtest::WaitFor([&] { return holds(Section(1, 1400, 180, 300, 230, L"NULL", 0, 255, kColour, 1)); }, 5000))
        << pvtest::ReadBytes(CalendarsFile()).substr(0, 120);
    EXPECT_TRUE(holds(three));
}

TEST_F(CalendarProgramTest, ARunAfterACrashRestoresNoCalendar) {
    pvtest::WriteBytes(CalendarsFile(),
                       pvtest::ToCp936Crlf(FileWith({{2, Section(2, 20, 40, 220, 110, L"NULL", 0, 255, 0, 1)}})));
    pvtest::WriteBytes(pvtest::SettingsPath(), pvtest::SettingsText(1017, 0, 0, /*crashState=*/1));
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    // The restore runs before the main window is first shown.
    ASSERT_TRUE(pvtest::WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_EQ(ProgramCalendar(2), nullptr);
}

}  // namespace
