#include "widgets/wallpaper/wallpaper_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "shell/desktop_layer.h"
#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/windows/popup_test_util.h"

using popuptest::PumpUntil;

namespace {

std::vector<UINT> gMainMessages;

// Keeps only 4084, so a test can compare the whole vector exactly without the messages Windows
// sends to any window.
LRESULT CALLBACK RecordingMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 4084) gMainMessages.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The fixture calls this for every test, so from the second test on RegisterClassW fails because
// the class exists. Its result is ignored and the first registration serves, which means a class
// name stays tied to the first proc given for it.
HWND MakeWindow(const wchar_t* cls, WNDPROC proc, DWORD style) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, cls, L"", style, 0, 0, 20, 20, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Looks in two places because EnumWindows reports top-level windows only, while a running control
// is a child of Progman.
std::vector<HWND> Controls() {
    std::vector<HWND> found;
    auto collect = [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(hwnd, cls, 64);
        if (std::wstring(cls) == kWallpaperCtlClass) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
    };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
    if (auto progman = pvtest::FindTopLevel(L"Progman")) EnumChildWindows(progman->hwnd, collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A 2 x 2 24-bit bitmap file.
std::wstring WritePicture(const std::wstring& name) {
    const std::wstring path = std::wstring(gDataPaths.dataRoot) + L"\\" + name;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // The 16 bytes are the pixels: a row of 2 pixels takes 2 * 3 = 6 bytes, padded to 8 because
    // bitmap rows end on a 4-byte boundary, times 2 rows.
    file.bfSize = file.bfOffBits + 16;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(16, '\x40');
    pvtest::WriteBytes(path, bytes);
    return path;
}

int RunLaunch(const std::wstring& command) {
    // The request only points into command, which lives until the call returns, even when the
    // caller passes a temporary.
    LaunchRequest request{command.c_str(), nullptr};
    return RunLaunchCommand(request);
}

class WallpaperControlTest : public testing::Test {
protected:
    void SetUp() override {
        pvtest::UseTemporaryDataFolder(L"wallpaper");
        // Read before the first assertion that can fail, because TearDown runs even then and
        // writes this value back.
        SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, previous, 0);
        ASSERT_TRUE(shell.Start());
        progman = pvtest::FindTopLevel(L"Progman")->hwnd;
        view = FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
        viewExStyle = GetWindowLongPtrW(view, GWL_EXSTYLE);
        // The layer Windows keeps behind the icons, right after their host.
        worker = MakeWindow(L"WorkerW", DefWindowProcW, WS_POPUP | WS_VISIBLE);
        SetWindowPos(worker, progman, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(GetWindow(progman, GW_HWNDNEXT), worker);
        main = MakeWindow(L"PavoletWallpaperTestMain", RecordingMainProc, WS_POPUP);
        gMainWindow = main;
        gInstance = GetModuleHandleW(nullptr);
        gMainMessages.clear();
        ConnectWallpaperControl();
        // Two known pictures stand in for the desktop, which paints white here.
        gWallpaperCtlPainter = [this](HDC dc, int w, int h) {
            HBRUSH brush = CreateSolidBrush(pictures++ == 0 ? kOld : kNew);
            RECT r{0, 0, w, h};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        };
    }
    void TearDown() override {
        // A test that stopped at a failed assertion can leave a control running, so it is
        // destroyed while the shell windows are still there.
        for (HWND c : Controls()) DestroyWindow(c);
        gWallpaperCtlPainter = nullptr;
        gLaunchHandlers = LaunchHandlers{};
        gMainWindow = nullptr;
        DestroyWindow(main);
        DestroyWindow(worker);
        shell.Stop();
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, previous, SPIF_SENDWININICHANGE);
    }
    // The shell's windows as they were before the change.
    void ExpectShellAsBefore() {
        EXPECT_EQ(GetAncestor(view, GA_PARENT), progman);
        EXPECT_EQ(GetWindowLongPtrW(view, GWL_EXSTYLE), viewExStyle);
        EXPECT_TRUE(IsWindowVisible(worker));
    }

    // The two colours differ in every channel, so a wrong mix shows in red, green and blue alike.
    static constexpr COLORREF kOld = RGB(200, 40, 0);
    static constexpr COLORREF kNew = RGB(0, 80, 240);
    wchar_t previous[MAX_PATH] = {};
    pvtest::DesktopShell shell;
    HWND progman = nullptr, view = nullptr, worker = nullptr, main = nullptr;
    LONG_PTR viewExStyle = 0;
    int pictures = 0;
};

TEST_F(WallpaperControlTest, OneChangeAtATimeInTheIconsFormerHostThenTheShellAsBefore) {
    const std::wstring sea = WritePicture(L"sea.bmp");
    EXPECT_EQ(RunLaunch(L"Pavolet.setwp.n:" + sea), 0);
    ASSERT_EQ(Controls().size(), 1u);
    HWND control = Controls()[0];
    EXPECT_EQ(gWallpaperCtlBusy, 1);
    const pvtest::WindowInfo w = pvtest::Describe(control);
    EXPECT_EQ(w.title, kWallpaperCtlTitle);
    EXPECT_EQ(w.parent, progman);
    EXPECT_EQ(w.rect.right - w.rect.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(w.rect.bottom - w.rect.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(w.style & WS_CAPTION, 0);
    // While it fades the icon view is a see-through top-level window and the worker is hidden.
    EXPECT_EQ(GetAncestor(view, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindowLongPtrW(view, GWL_EXSTYLE), WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    // The starting values differ from the expected key and flags, so a call that fails and writes
    // nothing cannot pass.
    COLORREF key = 1;
    BYTE alpha = 1;
    DWORD flags = 0;
    GetLayeredWindowAttributes(view, &key, &alpha, &flags);
    EXPECT_EQ(key, RGB(0, 0, 0));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
    EXPECT_FALSE(IsWindowVisible(worker));
    wchar_t now[MAX_PATH] = {};
    // The system setting names the new picture already while the fade is still running.
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, now, 0);
    EXPECT_EQ(std::wstring(now), sea);

    // Timer 14 comes while the icons are out of their host: no notice, no restart.
    std::atomic<int> notices{0};
    std::atomic<bool> checked{false};
    // A message box would block this thread inside CheckDesktopIconLayer, so a second thread
    // closes and counts them until checked is set.
    std::thread watcher([&] {
        pvtest::WaitFor(
            [&] {
                notices += pvtest::CloseMessageBoxes(GetCurrentProcessId());
                return checked.load();
            },
            60000);
    });
    // Set so that a check that went ahead would only show its notice, never restart the tests.
    gDesktopIconsVisible = 0;
    CheckDesktopIconLayer(main);
    checked = true;
    watcher.join();
    EXPECT_EQ(notices, 0);

    // A second command while this one runs is ignored.
    EXPECT_EQ(RunLaunch(L"Pavolet.setwp.n:" + WritePicture(L"hill.bmp")), 0);
    EXPECT_EQ(Controls().size(), 1u);

    // Pumping lets the control's timer messages through, and the fade runs to its end here.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(control); }, 10000));
    EXPECT_EQ(gWallpaperCtlBusy, 0);
    EXPECT_EQ(gWallpaperCtlStep, 0);
    EXPECT_TRUE(Controls().empty());
    ExpectShellAsBefore();
    PumpUntil([] { return !gMainMessages.empty(); }, 1000);
    // Exactly one message, although two commands were given: the ignored one adds none.
    EXPECT_EQ(gMainMessages, std::vector<UINT>{4084u});
    // The next tick finds the icons where they were.
    gDesktopIconsVisible = 1;
    CheckDesktopIconLayer(main);
    EXPECT_EQ(pvtest::CloseMessageBoxes(GetCurrentProcessId()), 0);

    // The next command is taken.
    const std::wstring hill = WritePicture(L"hill.bmp");
    EXPECT_EQ(RunLaunch(L"Pavolet.setwp.n:" + hill), 0);
    ASSERT_EQ(Controls().size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return Controls().empty(); }, 10000));
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, now, 0);
    EXPECT_EQ(std::wstring(now), hill);
    ExpectShellAsBefore();
}

TEST_F(WallpaperControlTest, StepSMixesOldAndNewAt255STimesASixtieth) {
    EXPECT_EQ(RunLaunch(L"Pavolet.setwp.n:" + WritePicture(L"sea.bmp")), 0);
    ASSERT_EQ(Controls().size(), 1u);
    HWND control = Controls()[0];
    KillTimer(control, kWallpaperCtlTimerStep);  // the test gives the ticks
    EXPECT_EQ(GetPixel(gWallpaperCtlPaintDc, 10, 10), kOld);
    // Whole-number arithmetic, cut off at each division. For s = 30 the weight is 255 * 30 / 60 =
    // 127, and red is 200 - 200 * 127 / 255 = 200 - 99 = 101. The checks allow 1 either way for a
    // blend that rounds differently.
    auto mix = [](int from, int to, int s) { return from + (to - from) * (255 * s / 60) / 255; };
    for (int s = 1; s < 60; ++s) {
        SendMessageW(control, WM_TIMER, kWallpaperCtlTimerStep, 0);
        ASSERT_EQ(gWallpaperCtlStep, s);
        // The counter is checked at every step, the pixels only at the first, middle and last
        // mixed ones. At s = 59 the weight is still 250 of 255, so the new picture is not yet
        // pure.
        if (s != 1 && s != 30 && s != 59) continue;
        SCOPED_TRACE(s);
        const COLORREF c = GetPixel(gWallpaperCtlPaintDc, 10, 10);
        EXPECT_NEAR(GetRValue(c), mix(200, 0, s), 1);
        EXPECT_NEAR(GetGValue(c), mix(40, 80, s), 1);
        EXPECT_NEAR(GetBValue(c), mix(0, 240, s), 1);
    }
    // The sixtieth step ends on the new picture and takes the control away.
    SendMessageW(control, WM_TIMER, kWallpaperCtlTimerStep, 0);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(gWallpaperCtlStep, 0);
    EXPECT_EQ(gWallpaperCtlBusy, 0);
    EXPECT_EQ(gWallpaperCtlPaintDc, nullptr);
    ExpectShellAsBefore();
}

TEST_F(WallpaperControlTest, ClosingItMidwayPutsTheShellBack) {
    EXPECT_EQ(RunLaunch(L"Pavolet.setwp.n:" + WritePicture(L"sea.bmp")), 0);
    ASSERT_EQ(Controls().size(), 1u);
    // Sent before the test pumps any message, so the shell has to be restored by the closing
    // itself and not by a finished fade.
    SendMessageW(Controls()[0], WM_CLOSE, 0, 0);
    EXPECT_TRUE(Controls().empty());
    EXPECT_EQ(gWallpaperCtlBusy, 0);
    ExpectShellAsBefore();
}

}  // namespace
