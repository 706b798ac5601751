/*
 * Starts the real program as a separate process and judges it from outside by its windows, exit
 * code, text output and files. The fixture clears the data folder before each test, so a test that
 * wants an existing installation writes a settings file first, and one that does not gets a first
 * run. StartProgram returns once the main window is found, but fading and file writing may still
 * be going on, so later states are polled with WaitFor. Between two starts inside one test the
 * data folder is kept.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/harness/harness.h"

using namespace pvtest;

namespace {

// Every test starts from a clean account with the stand-in desktop shell running,
// so that the program finds its icon layer.
class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        // Killing comes first: a program left running would take over the next start, which would
        // then end at once instead of opening its own window.
        KillAllPavolet();
        ResetDataFolder();
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        KillAllPavolet();
        shell.Stop();
    }

    // Starts the program and waits until it has shown its main window.
    HWND StartProgram(Program& program) {
        // The checks here are non-fatal because ASSERT macros cannot be used in a function that
        // returns a value, so a null handle can still reach the caller.
        EXPECT_TRUE(program.Start());
        HWND main = program.WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        return main;
    }

    static bool FileHolds(const std::wstring& path, const std::string& part) {
        return ReadBytes(path).find(part) != std::string::npos;
    }

    DesktopShell shell;
};

TEST_F(StartupTest, FirstStartCreatesTheDataFolderAndSecondStartWritesTheIconFont) {
    Program first;
    StartProgram(first);
    // The first-run decision rewrites the version-0 file with the current version.
    ASSERT_TRUE(WaitFor([] { return FileHolds(SettingsPath(), "version(1017)"); }));
    for (const wchar_t* folder : {L"\\Components", L"\\reslib", L"\\Cards"})
        EXPECT_TRUE(FileExists(DataDir() + folder)) << testing::PrintToString(std::wstring(folder));

    const std::string settings = ReadBytes(SettingsPath());
    // regex_match has to cover the whole file, so an added, missing or reordered field fails.
    // AppDir may be any path that ends in Pavolet.exe. BuildDate allows a second %20 because the
    // compiler's __DATE__ pads a one-digit day with a space.
    const std::regex shape(
        "##Main\r\nObject\\{hidemin\\(0\\),autoboot\\(0\\),hideico\\(0\\),version\\(1017\\),ud\\(\"zny!CEYO\"\\),"
        "ColorR\\(38\\),ColorG\\(41\\),ColorB\\(54\\),ColorCaptionR\\(158\\),ColorCaptionG\\(142\\),"
        "ColorCaptionB\\(250\\),CrashState\\(0\\),New_Com_Scale\\(1\\.000000\\),New_Com_Fx\\(false\\),"
        "AppDir\\(\"[^\"]*Pavolet\\.exe\"\\),BuildDate\\(\"[A-Z][a-z]{2}%20(%20)?[0-9]{1,2}%20[0-9]{4}\"\\)\\}\r\n###");
    EXPECT_TRUE(std::regex_match(settings, shape)) << settings;

    // At the first start the resource folder does not exist yet when the font is written.
    const std::wstring font = DataDir() + L"\\reslib\\Font-AwesomeFree.otf";
    EXPECT_FALSE(FileExists(font));
    first.Kill();
    EXPECT_NE(first.Output().find("错误：无法创建或打开文件。"), std::string::npos) << first.Output();

    Program second;
    StartProgram(second);
    // The resource folder is left over from the first start, so this time the font can be written.
    ASSERT_TRUE(WaitFor([&] { return FileExists(font); }));
    // A null module means the running test executable, so the expected size comes from the
    // resource linked into the tests themselves.
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(141), L"BINARY");
    ASSERT_NE(resource, nullptr);
    // The file exists before its last byte is written, so its size is polled as well.
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(font).size() == SizeofResource(nullptr, resource); }));
    EXPECT_NE(second.Output().find("100%"), std::string::npos);
}

TEST_F(StartupTest, MainWindowIsCentredFadedInAndDrawsItsOwnFrame) {
    WriteBytes(SettingsPath(), SettingsText(1017));
    Program program;
    HWND main = StartProgram(program);
    // Alpha 255 marks the end of the fade; the geometry is read only after that.
    ASSERT_TRUE(WaitFor([&] {
        WindowInfo w = Describe(main);
        return w.visible && w.hasAlpha && w.alpha == 255;
    }));
    WindowInfo w = Describe(main);
    // 1150 x 660 asked; the minimum tracking size 900 x 720 makes it 1150 x 720.
    EXPECT_EQ(w.rect.right - w.rect.left, 1150);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 720);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(w.rect.left, (screenW - 1150) / 2);
    EXPECT_EQ(w.rect.top, (screenH - 720) / 2);
    // All of the window but its top pixel row is client area.
    EXPECT_EQ(w.client.right, 1150);
    EXPECT_EQ(w.client.bottom, 719);

    // Points are in screen coordinates, as WM_NCHITTEST takes them. The right and bottom of a RECT
    // are exclusive, so right - 2 mirrors left + 1, and right - 3 mirrors left + 2.
    struct Probe { int x, y; LRESULT hit; };
    const RECT& r = w.rect;
    const int top = r.top + 1;  // client top in screen coordinates
    const Probe probes[] = {
        {r.left + 1, top + 1, HTTOPLEFT},          {r.right - 2, top + 1, HTTOPRIGHT},
        {r.left + 1, r.bottom - 2, HTBOTTOMLEFT},   {r.right - 2, r.bottom - 2, HTBOTTOMRIGHT},
        {r.left + 2, top + 300, HTLEFT},           {r.right - 3, top + 300, HTRIGHT},
        {r.left + 500, top + 2, HTTOP},            {r.left + 500, r.bottom - 3, HTBOTTOM},
        {r.left + 500, top + 300, HTCLIENT},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(StartupTest, DpiScaleSizesTheMainWindow) {
    WriteBytes(SettingsPath(), SettingsText(1017));
    SetLogPixels(120);
    Program program;
    HWND main = StartProgram(program);
    // TearDown does not restore this value, so it is put back here, after the window has been
    // sized.
    SetLogPixels(96);
    WindowInfo w = Describe(main);
    // 120 / 96 is a scale of 1.25: 1150 * 1.25 = 1437.5 is cut to 1437, and 660 * 1.25 = 825. The
    // height stays at 825, so the minimum of 720 is not scaled; it would have forced 900.
    EXPECT_EQ(w.rect.right - w.rect.left, 1437);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 825);
    program.Kill();
    EXPECT_NE(program.Output().find("125%"), std::string::npos) << program.Output();
}

TEST_F(StartupTest, SecondStartShowsTheRunningWindowAndTouchesNoFile) {
    WriteBytes(SettingsPath(), SettingsText(1017));
    Program first;
    HWND main = StartProgram(first);
    // Hidden first, so that its return to view can only come from the second start.
    ShowWindow(main, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    const std::string before = ReadBytes(SettingsPath());
    // The write time is compared as well as the bytes, because rewriting the same content would
    // leave the bytes equal.
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    GetFileAttributesExW(SettingsPath().c_str(), GetFileExInfoStandard, &stamp);

    Program second;
    ASSERT_TRUE(second.Start());
    auto code = second.WaitForExit(10000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_EQ(ReadBytes(SettingsPath()), before);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    GetFileAttributesExW(SettingsPath().c_str(), GetFileExInfoStandard, &after);
    EXPECT_EQ(CompareFileTime(&stamp.ftLastWriteTime, &after.ftLastWriteTime), 0);
    EXPECT_TRUE(first.Running());
}

TEST_F(StartupTest, IsolationGuardEndsEveryStartSilently) {
    // The guard is recognised although it is never shown: it has no WS_VISIBLE style.
    HWND guard = CreateWindowExW(0, L"STATIC", L"Pavolet IsolatedEnv", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(guard, nullptr);
    Program program;
    ASSERT_TRUE(program.Start());
    auto code = program.WaitForExit(10000);
    // Destroyed before the fatal check, since a guard left behind by a failure would end the
    // starts of later tests too.
    DestroyWindow(guard);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_FALSE(FileExists(DataDir()));
}

}  // namespace
