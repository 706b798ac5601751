#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "mcwidgets/chest/chest_window.h"
#include "support/harness/harness.h"
#include "ui/messages.h"
#include "widgets/widget_program_fixture.h"

namespace {

using ChestProgramTest = widgettest::WidgetProgramTest;

// The started program's own hook-up: a chest card's click opens the chest, and with the
// chest open the program still ends on 4083.
TEST_F(ChestProgramTest, ACardOpensTheChestAndTheProgramStillEndsOn4083) {
    const std::wstring card =
        L"##2\nObject{x(20),y(300),cx(200),cy(120),txt(\"chest\"),hover(\"NULL\"),launch(\"Pavolet.MC.ChestUI\"),"
        L"theme(0),alpha(255),coltxt(1315860),cardsid(0),innerCards(\"NULL\"),QuickLaunchCards(\"NULL\"),"
        L"StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.000000),enable(1)}\n###\n";
    pvtest::WriteBytes(ComponentsDir() + L"\\Pavolet_StickyNotes.kxs", pvtest::ToCp936Crlf(card));
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMainWindow(60000);
    ASSERT_NE(main, nullptr);
    auto chest = [&] { return pvtest::FindTopLevel(kChestWindowClass, kChestWindowTitle, program.Pid()); };
    // The note shows among the stand-in desktop's icons; a click on it runs its launch.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& w : pvtest::ChildWindows(shell.ListView()))
            if (w.pid == program.Pid()) return true;
        return false;
    }, 30000));
    auto shown = [&] {
        auto found = chest();
        return found && found->visible && (found->exStyle & WS_EX_TOPMOST);
    };
    // A click that comes before the note is ready does nothing: click again then.
    for (int attempt = 0; attempt < 5 && !shown(); ++attempt) {
        if (!chest()) pvtest::ClickScreen(120, 360);
        pvtest::WaitFor(shown, 6000);
    }
    EXPECT_TRUE(shown()) << program.Output();

    PostMessageW(main, pv::kMsgExitApp, 0, 1);
    const auto code = program.WaitForExit(30000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

}  // namespace
