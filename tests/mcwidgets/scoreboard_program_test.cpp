#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "mcwidgets/scoreboard/scoreboard_window.h"
#include "support/harness/harness.h"
#include "widgets/widget_program_fixture.h"

namespace {

using ScoreBoardProgramTest = widgettest::WidgetProgramTest;

const std::string kRows = "OriObject{name(\"Title\"),type(0)}\r\nOriObject{name(\"\xE8\xAE\xA1\"),type(1)}\r\n";

std::string Init(int y, int orient, int zindex) {
    return "InitObject{y(" + std::to_string(y) + "),orient(" + std::to_string(orient) + "),enable(1),wid(200),zindex(" +
           std::to_string(zindex) + ")}\r\n";
}

// Returns once the window's thread answers a message sent now.
void Settle(HWND hwnd) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
}

// The started program brings the board of a prepared file back at the right edge at its
// height and rewrites the file; a drag of its title strip gives it a new height, saved.
TEST_F(ScoreBoardProgramTest, APreparedFileBringsBackTheBoardAtTheRightEdgeAndAMoveIsSaved) {
    const std::wstring file = ComponentsDir() + kScoreBoardFileName;
    pvtest::WriteBytes(file, "InitObject{y(350),orient(9),enable(1),wid(120),zindex(2)}\r\n" + kRows);
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(60000), nullptr);
    ASSERT_TRUE(program.WaitForIdle(30000));  // input before the main window's first show can lose to it
    auto board = [&] { return pvtest::FindTopLevel(kScoreBoardWindowClass, kScoreBoardWindowTitle, program.Pid()); };
    ASSERT_TRUE(pvtest::WaitFor([&] { return board() && board()->visible; }, 30000)) << program.Output();
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    pvtest::WindowInfo w = *board();
    EXPECT_EQ(w.rect.right, screen);
    EXPECT_EQ(w.rect.top, 350);
    EXPECT_EQ(w.rect.right - w.rect.left, 200);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 400);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(w.exStyle & WS_EX_LAYERED);
    // Read once the program has done what it was doing: a reader holding the file open
    // would make its replacement fail.
    Settle(w.hwnd);
    EXPECT_EQ(pvtest::ReadBytes(file), Init(350, 200, 2) + kRows);
    int count = 0;
    for (const pvtest::WindowInfo& each : pvtest::TopLevelWindows(program.Pid()))
        if (each.className == kScoreBoardWindowClass) ++count;
    EXPECT_EQ(count, 1);

    ASSERT_TRUE(pvtest::DragWindowByMoveLoop(w.hwnd, screen - 100, 360, screen - 400, 460));
    EXPECT_TRUE(pvtest::WaitFor([&] { return board()->rect.top == 450 && board()->rect.right == screen; }, 5000));
    Settle(w.hwnd);
    EXPECT_EQ(pvtest::ReadBytes(file), Init(450, screen - 200, 2) + kRows);
}

}  // namespace
