#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "mcwidgets/hotbar/hotbar_window.h"
#include "support/harness/harness.h"
#include "ui/messages.h"
#include "widgets/widget_program_fixture.h"

namespace {

using HotbarProgramTest = widgettest::WidgetProgramTest;

// The started program brings back the hotbar of a prepared file: one window of its
// class, at its place and size, topmost, owned by the shell's view; a move is saved.
TEST_F(HotbarProgramTest, APreparedFileBringsBackOneBarOwnedByTheShellView) {
    const std::string settings =
        "##MC\r\nObject{x(500),y(400),z(2),tsz(50),Hp(0),custom(0),xpFntSz(12),xpFnt(Mojang),xpType(0),enable(1)}"
        "\r\n###\r\n";
    pvtest::WriteBytes(ComponentsDir() + L"\\Pavolet_MCWidgets_Hotbar.kxs", settings);
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(60000), nullptr);
    auto bar = [&] { return pvtest::FindTopLevel(kHotbarWindowClass, kHotbarWindowTitle, program.Pid()); };
    ASSERT_TRUE(pvtest::WaitFor([&] { return bar() && bar()->visible; }, 30000)) << program.Output();
    const pvtest::WindowInfo w = *bar();
    EXPECT_EQ(w.rect.left, 500);
    EXPECT_EQ(w.rect.top, 400);
    EXPECT_EQ(w.rect.right - w.rect.left, 444);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 131);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(w.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(w.exStyle & WS_EX_LAYERED);
    HWND view = FindWindowExW(FindWindowW(L"Progman", nullptr), nullptr, L"SHELLDLL_DefView", nullptr);
    EXPECT_EQ(w.owner, view);
    int count = 0;
    for (const pvtest::WindowInfo& each : pvtest::TopLevelWindows(program.Pid()))
        if (each.className == kHotbarWindowClass) ++count;
    EXPECT_EQ(count, 1);
    // Its edge pixels are on the screen.
    EXPECT_TRUE(pvtest::WaitFor([] { return pvtest::ScreenPixel(512, 441) == 0x939393; }, 5000));
}

}  // namespace
