#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "support/harness/harness.h"

namespace widgettest {

// The real program with the stand-in shell and a settings file of this version, started
// by the test once it has prepared its widget files in ComponentsDir().
class WidgetProgramTest : public testing::Test {
protected:
    void SetUp() override {
        pvtest::KillAllPavolet();
        pvtest::ResetDataFolder();
        CreateDirectoryW(pvtest::DataDir().c_str(), nullptr);
        CreateDirectoryW(ComponentsDir().c_str(), nullptr);
        pvtest::WriteBytes(pvtest::SettingsPath(), pvtest::SettingsText(1017));
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        pvtest::KillAllPavolet();
        shell.Stop();
    }
    static std::wstring ComponentsDir() { return pvtest::DataDir() + L"\\Components"; }

    // The program's top-level window of the class whose user data is the slot.
    HWND ProgramWidget(const wchar_t* className, int slot) const {
        for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(program.Pid()))
            if (w.className == className && GetWindowLongPtrW(w.hwnd, GWLP_USERDATA) == slot) return w.hwnd;
        return nullptr;
    }

    pvtest::DesktopShell shell;
    pvtest::Program program;
};

// True when `lower` comes after `upper` in the stacking order.
inline bool IsBelow(HWND lower, HWND upper) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

}  // namespace widgettest
