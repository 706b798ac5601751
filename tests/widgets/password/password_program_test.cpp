// The close password in the started program: a locked note asks for it before its action.

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../notes/note_test_util.h"
#include "../widget_program_fixture.h"
#include "support/harness/harness.h"
#include "ui/messages.h"

namespace {

class PasswordProgramTest : public widgettest::WidgetProgramTest {
protected:
    std::optional<pvtest::WindowInfo> Keypad() const {
        return pvtest::FindTopLevel(L"Pavolet.Class.Password", L"Pavolet.Password", program.Pid());
    }
    bool EmitterShown() const {
        return pvtest::FindTopLevel(L"Pavolet.Class.emitter", L"Pavolet.emitter", program.Pid()).has_value();
    }
    static void Type(HWND w, const std::wstring& chars) {
        for (wchar_t c : chars) PostMessageW(w, WM_CHAR, c, 0);
    }
    // The keypad's window once it has read the settings and painted.
    // A click the starting program has not taken yet is given again.
    HWND OpenKeypadByClick() {
        std::optional<pvtest::WindowInfo> keypad;
        for (int attempt = 0; attempt < 3; ++attempt) {
            pvtest::ClickScreen(120, 680);
            if (pvtest::WaitFor([&] { return (keypad = Keypad()) && keypad->visible; }, 4000)) return keypad->hwnd;
        }
        ADD_FAILURE() << program.Output();
        return nullptr;
    }
};

TEST_F(PasswordProgramTest, ALockedNoteAsksForANewPinThenForItBeforeItsAction) {
    std::wstring locked = notetest::DefaultSection(3, 2);
    locked.replace(locked.find(L"x(100),y(100),cx(280),cy(100)"), 29, L"x(20),y(600),cx(200),cy(120)");
    locked.replace(locked.find(L"launch(\"NULL\")"), 14, L"launch(\"Pavolet.emitter:Love\")");
    std::wstring file;
    for (int slot = 1; slot <= 31; ++slot) file += slot == 3 ? locked : notetest::DefaultSection(slot);
    pvtest::WriteBytes(ComponentsDir() + L"\\Pavolet_StickyNotes.kxs", pvtest::ToCp936Crlf(file));
    ASSERT_TRUE(program.Start());
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(program.WaitForIdle());  // input before the main window's first show can lose to it
    ASSERT_TRUE(pvtest::WaitFor([&] {
        for (const pvtest::WindowInfo& note : pvtest::ChildWindows(shell.ListView()))
            if (note.pid == program.Pid() && note.visible) return true;
        return false;
    }));
    const std::string settingsBefore = pvtest::ReadBytes(pvtest::SettingsPath());
    ASSERT_NE(settingsBefore.find("ud(\"zny!CEYO\")"), std::string::npos);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);

    // No PIN yet: six new digits (a seventh is ignored) and "确认密码" store it; nothing runs.
    HWND keypad = OpenKeypadByClick();
    ASSERT_NE(keypad, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(keypad);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(info.rect.right - info.rect.left, w);
    EXPECT_EQ(info.rect.bottom - info.rect.top, h);
    Type(keypad, L"2468139");
    const int confirmX = w / 2 - 90, confirmY = h / 2 + 255;
    ASSERT_TRUE(pvtest::WaitFor([&] {
        const COLORREF c = pvtest::ScreenPixel(confirmX, confirmY);
        return std::abs(GetRValue(c) - 0x6C) < 16 && std::abs(GetGValue(c) - 0x5C) < 16 && std::abs(GetBValue(c) - 0xC8) < 16;
    })) << "确认密码";
    pvtest::ClickScreen(confirmX, confirmY);
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindow(keypad); }));
    const std::string settingsAfter = pvtest::ReadBytes(pvtest::SettingsPath());
    std::smatch stored;
    ASSERT_TRUE(std::regex_search(settingsAfter, stored, std::regex("ud\\(\"(p1\\$[./0-9A-Za-z]{11}\\$[./0-9A-Za-z]{22})\"\\)")))
        << settingsAfter;
    // Every save writes the program's own folder and build date; nothing else but "ud" changes.
    auto ownFields = [](const std::string& text) {
        return std::regex_replace(text, std::regex("(AppDir|BuildDate)\\(\"[^\"]*\"\\)"), "$1()");
    };
    std::string expected = settingsBefore;
    expected.replace(expected.find("zny!CEYO"), 8, stored[1].str());
    EXPECT_EQ(ownFields(settingsAfter), ownFields(expected));
    EXPECT_FALSE(EmitterShown());

    // A wrong PIN is told and kept; backspace and the right one run the action.
    keypad = OpenKeypadByClick();
    ASSERT_NE(keypad, nullptr);
    Type(keypad, L"246814");
    EXPECT_TRUE(pvtest::WaitFor([&] {
        auto menu = pvtest::FindTopLevel(L"Pavolet.iContainerctl", {}, program.Pid());
        return menu && menu->visible;
    })) << "密码不正确.";
    EXPECT_TRUE(IsWindow(keypad));
    Type(keypad, L"\b3");
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindow(keypad); }));
    EXPECT_TRUE(pvtest::WaitFor([&] { return EmitterShown(); }));
    ASSERT_TRUE(pvtest::WaitFor([&] { return !EmitterShown(); }));

    // Closed, nothing runs and nothing is stored; the program still ends on 4083.
    keypad = OpenKeypadByClick();
    ASSERT_NE(keypad, nullptr);
    PostMessageW(keypad, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pvtest::WaitFor([&] { return !IsWindow(keypad); }));
    EXPECT_FALSE(EmitterShown());
    EXPECT_EQ(pvtest::ReadBytes(pvtest::SettingsPath()), settingsAfter);
    PostMessageW(program.MainWindow(), pv::kMsgExitApp, 0, 1);
    EXPECT_TRUE(program.WaitForExit(10000).has_value());
}

}  // namespace
