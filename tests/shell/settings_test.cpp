/*
 * Checks how the settings file is written, read, upgraded and protected, using real files in a
 * temporary data folder. A test typically writes a file, calls a load function, then looks at both
 * the globals and the bytes on disk, since loading may rewrite the file and switch the page
 * according to the stored version. The later tests lock or truncate the file to see that old
 * contents survive and that a pop-up tells the user. Settings, palette, version and page are
 * globals, so SetUp resets them all before each test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "shell/settings.h"
#include "shell/startup_restore.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/page_transitions.h"

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        pvtest::UseTemporaryDataFolder(L"settings");
        gAppSettings = AppSettings{};
        gThemePalette = ThemePalette{};
        gStoredVersion = 0;
        kAppVersion = kCurrentAppVersion;
        gMcWidgetScale = 1.0;
        gMcWidgetEffects = false;
        gCurrentPage = gPreviousPage = pv::kPageInit;
        // The page switches need a main window to invalidate.
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        gMainWindow = window_;
    }
    void TearDown() override {
        // Only the window made here: a message to another suite's in-process main window
        // makes it the main window again, and destroying that one ends the process.
        DestroyWindow(window_);
        // Cleared so that TearDown can run twice in a row, as it does after VersionDecisions,
        // without destroying a stale handle.
        window_ = nullptr;
        gMainWindow = nullptr;
    }
    HWND window_ = nullptr;
    static std::string Read() { return pvtest::ReadBytes(gDataPaths.settingsFile); }
    // Tests write plain \n and Unicode text, which is converted here to the file's encoding. Read
    // gives back the raw bytes, so expectations there need \r\n.
    static void Write(const std::wstring& text) { pvtest::WriteBytes(gDataPaths.settingsFile, pvtest::ToCp936Crlf(text)); }
};

// The value expected for AppDir: the full path of the running executable, its file name included,
// in the encoding of the file.
std::string AppDirA() {
    wchar_t path[260] = {};
    GetModuleFileNameW(nullptr, path, 260);
    return pvtest::ToCp936Crlf(path);
}

TEST_F(SettingsTest, WritesOneSectionInCodePage936WithCrLfAndNoFinalLineEnd) {
    // The quote inside the value is expected to be written as it is, without an escape.
    wcscpy(gAppSettings.ud, L"密码\"x");
    gAppSettings.autoboot = 1;
    gMcWidgetScale = 1.5;
    gMcWidgetEffects = true;
    ASSERT_TRUE(WriteSettingsFile());
    // Colours not set by this test appear with the palette's defaults, and the scale is printed
    // with six decimals, so 1.5 becomes 1.500000.
    const std::string expectedHead =
        "##Main\r\nObject{hidemin(0),autoboot(1),hideico(0),version(1017),ud(\"" + pvtest::ToCp936Crlf(L"密码") +
        "\"x\"),ColorR(38),ColorG(41),ColorB(54),ColorCaptionR(158),ColorCaptionG(142),ColorCaptionB(250),"
        "CrashState(0),New_Com_Scale(1.500000),New_Com_Fx(true),AppDir(\"" + AppDirA() + "\"),BuildDate(\"";
    const std::string text = Read();
    ASSERT_EQ(text.substr(0, expectedHead.size()), expectedHead);
    const std::string tail = text.substr(expectedHead.size());
    // The build date differs between builds, so only its shape is checked. Spaces are stored as
    // %20, and a one-digit day may bring a second one, as in Mar%20%205. The match covers the
    // whole tail, so a line end after ### would fail it.
    EXPECT_TRUE(std::regex_match(tail, std::regex("[A-Z][a-z]{2}%20(%20)?[0-9]{1,2}%20[0-9]{4}\"\\)\\}\r\n###")))
        << tail;
}

TEST_F(SettingsTest, EveryKeyIsReadAndWrittenBack) {
    Write(L"##Main\nObject{hidemin(0),autoboot(1),hideico(1),version(1016),ud(\"abc\"),ColorR(200),ColorG(100),"
          L"ColorB(90),ColorCaptionR(1),ColorCaptionG(2),ColorCaptionB(3),CrashState(0),New_Com_Scale(1.250000),"
          L"New_Com_Fx(true),AppDir(\"x\"),BuildDate(\"y\")}\n###");
    // Loaded first because the next call rewrites the file, and the colours expected in it must
    // already be in the palette by then.
    LoadThemeColours();
    LoadSettingsAndRestore();
    EXPECT_EQ(gStoredVersion, 1016);  // kept for the rest of this start
    EXPECT_EQ(gCurrentPage, pv::kPageOobe);
    const std::string text = Read();
    // AppDir and BuildDate are left out: a rewrite stores the running program's own values in
    // place of "x" and "y".
    for (const char* part : {"hidemin(0)", "autoboot(1)", "hideico(1)", "version(1017)", "ud(\"abc\")", "ColorR(200)",
                             "ColorG(100)", "ColorB(90)", "ColorCaptionR(1)", "ColorCaptionG(2)", "ColorCaptionB(3)",
                             "CrashState(0)", "New_Com_Scale(1.250000)", "New_Com_Fx(true)"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(SettingsTest, MissingKeysKeepTheirDefaultsAndALongUdIsCut) {
    Write(L"##Main\nObject{version(5),ud(\"0123456789012345678901234567890123456789XYZ\")}\n###");
    LoadSettingsAndRestore();
    // The stored value has 43 characters. The first 39 remain, which makes 40 with the terminator.
    EXPECT_STREQ(gAppSettings.ud, L"012345678901234567890123456789012345678");
    EXPECT_EQ(gMcWidgetScale, 1.0);
    const std::string text = Read();
    EXPECT_NE(text.find("hidemin(0),autoboot(0),hideico(0),version(1017)"), std::string::npos);
    EXPECT_NE(text.find("ColorR(38),ColorG(41),ColorB(54)"), std::string::npos);
}

TEST_F(SettingsTest, VersionDecisions) {
    struct Case { int stored; bool rewritten; const wchar_t* page; };
    // A file from a newer version shows the tip that an older version is running.
    const Case cases[] = {{0, true, pv::kPageOobe}, {1016, true, pv::kPageOobe}, {2000, true, pv::kPageTipPanel},
                          {1017, false, pv::kPageInit}};
    for (const Case& c : cases) {
        // Each case needs fresh globals, window and folder, since the page or file left by one
        // case would decide the next. The first pass undoes the fixture's own SetUp.
        TearDown();
        SetUp();
        const std::string original = pvtest::SettingsText(c.stored);
        pvtest::WriteBytes(gDataPaths.settingsFile, original);
        LoadSettingsAndRestore();
        // Pages are compared as pointers, so the current page must be the very constant, not
        // merely equal text.
        EXPECT_EQ(gCurrentPage, c.page) << c.stored;
        if (c.page == pv::kPageTipPanel) {
            EXPECT_STREQ(gTipTitle, L"提示");
            EXPECT_STREQ(gTipText, L"当前正在使用较旧的版本.");
        }
        EXPECT_EQ(Read() != original, c.rewritten) << c.stored;
        if (c.rewritten) {
            EXPECT_NE(Read().find("version(1017)"), std::string::npos) << c.stored;
        }
        TearDown();
    }
}

TEST_F(SettingsTest, FirstPathsBuildCreatesTheFolderTreeAndAVersionZeroFile) {
    // Fresh data root below the temporary folder: remove what the fixture made.
    std::filesystem::remove_all(gDataPaths.dataRoot);
    ASSERT_FALSE(pvtest::FileExists(gDataPaths.dataRoot));
    // Copied because building the paths works on the global, while the expectations below need the
    // paths as they were planned.
    const DataPaths planned = gDataPaths;
    BuildDataPathsUnder(planned.appDataRoot, std::filesystem::path(planned.appDataRoot).string().c_str());
    ASSERT_TRUE(pvtest::FileExists(planned.dataRoot));
    CreateSettingsFileIfMissing();
    EXPECT_NE(Read().find("version(0)"), std::string::npos);
    // The new file's version 0 counts as older than the current one, so this load takes the
    // first-run path and stores 1017.
    LoadSettingsAndRestore();
    for (const wchar_t* dir : {planned.componentsDir, planned.reslibDir, planned.cardsDir})
        EXPECT_TRUE(pvtest::FileExists(dir));
    EXPECT_NE(Read().find("version(1017)"), std::string::npos);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFile) {
    Write(L"##Main\nObject{version(1017)}\n###");
    const std::string before = Read();
    // Another program holds the file open without sharing: it cannot be replaced.
    HANDLE held = CreateFileW(gDataPaths.settingsFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteSettingsFile());
    // Released before the comparison, because Read could not open the file either while it is held
    // without sharing.
    CloseHandle(held);
    EXPECT_EQ(Read(), before);
    // No temporary file is left behind.
    int files = 0;
    // Counts the files directly in the data root, each adding 1. Only the settings file should be
    // there.
    for (auto& entry : std::filesystem::directory_iterator(gDataPaths.dataRoot)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // The user is told, in the program's own pop-up.
    held = CreateFileW(gDataPaths.settingsFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Cleared so that a non-null value afterwards proves that this save raised the pop-up.
    gMessagePopup = nullptr;
    SaveSettings();
    CloseHandle(held);
    ASSERT_NE(gMessagePopup, nullptr);
    wchar_t text[128] = {};
    GetWindowTextW(gMessagePopup, text, 128);
    EXPECT_STREQ(text, L"缓存失败啦,检查权限和空间是否足够哦qwq");
    DestroyWindow(gMessagePopup);
    EXPECT_EQ(Read(), before);
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideBeforeItIsRewritten) {
    auto keptAside = [] {
        std::vector<std::filesystem::path> found;
        for (auto& entry : std::filesystem::directory_iterator(gDataPaths.dataRoot))
            if (entry.path().filename().wstring().find(L"Pavolet.kxs.bad-") == 0) found.push_back(entry.path());
        return found;
    };
    // Cut short: read as version 0, so the first-run decision rewrites it with defaults.
    Write(L"##Main\nObject{hidemin(1),autoboot(1),version(1017),ud(\"abc");
    const std::string cut = Read();
    gMessagePopup = nullptr;
    LoadSettingsAndRestore();
    const auto aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(pvtest::ReadBytes(aside[0].wstring()), cut);
    ASSERT_NE(gMessagePopup, nullptr);
    wchar_t text[300] = {};
    GetWindowTextW(gMessagePopup, text, 300);
    // Searching backwards from position 0 tests only the beginning of the text. What follows the
    // line break is not checked.
    EXPECT_EQ(std::wstring(text).rfind(L"文件无法读取,已另存为:\n", 0), 0u) << text;
    DestroyWindow(gMessagePopup);
    EXPECT_NE(Read().find("version(1017)"), std::string::npos);
    ReadSettingsFile();  // readable now: nothing more is kept or told
    EXPECT_EQ(keptAside().size(), 1u);

    // One that cannot even be opened cannot be kept aside either: it is never written over.
    pvtest::UseTemporaryDataFolder(L"settings-held");
    Write(L"##Main\nObject{version(1017)}\n###");
    const std::string held = Read();
    HANDLE lock = CreateFileW(gDataPaths.settingsFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    gMessagePopup = nullptr;
    ReadSettingsFile();
    // Released before the write below is tried. That write must then fail because the earlier read
    // failed, not because the file is still locked.
    CloseHandle(lock);
    ASSERT_NE(gMessagePopup, nullptr);
    DestroyWindow(gMessagePopup);
    EXPECT_FALSE(WriteSettingsFile());
    EXPECT_EQ(Read(), held);
}

TEST_F(SettingsTest, ColoursAreReloadedFromTheFile) {
    // ColorB is missing on purpose: it must keep the 54 that SetUp restored while the given keys
    // replace their values.
    Write(L"##Main\nObject{ColorR(200),ColorG(100),ColorCaptionB(7)}\n###");
    LoadThemeColours();
    EXPECT_EQ(gThemePalette.colorR, 200);
    EXPECT_EQ(gThemePalette.colorG, 100);
    EXPECT_EQ(gThemePalette.colorB, 54);
    EXPECT_EQ(gThemePalette.captionB, 7);
}

}  // namespace
