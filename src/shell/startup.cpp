#include "shell/startup.h"

#include <gdiplus.h>

#include <cstdio>
#include <exception>

#include "resource.h"
#include "shell/crash_handler.h"
#include "shell/hook_wiring.h"
#include "shell/main_window.h"
#include "shell/pages/about_page.h"
#include "shell/pages/card_list.h"
#include "shell/pages/extensions_page.h"
#include "shell/pages/gallery_tabs.h"
#include "shell/pages/home_tab.h"
#include "shell/pages/init2_page.h"
#include "shell/pages/init_page.h"
#include "shell/pages/oobe_page.h"
#include "shell/pages/theme_tab.h"
#include "shell/pages/tip_panel.h"
#include "shell/process_exit.h"
#include "shell/settings.h"
#include "shell/sponsors.h"
#include "shell/startup_restore.h"
#include "shell/startup_trace.h"
#include "shell/tray_icon.h"
#include "shell/updater.h"
#include "shell/web_hosts.h"
#include "ui/controls/animation_timer.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/icon_font.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "ui/util/windows_version.h"
#include "ui/windows/list_pages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"
#include "ui/windows/window_class.h"
#include "widgets/calendars/calendar_record.h"
#include "widgets/clocks/clock_record.h"

wchar_t gWindowTitle[100] = L"Pavolet";
wchar_t gWindowClass[100] = L"PAVOLET";
ULONG_PTR gGdiplusToken = 0;
HANDLE gIconFontHandle = INVALID_HANDLE_VALUE;

namespace {

const wchar_t kIconFontFileName[] = L"\\Font-AwesomeFree.otf";

// Another copy is running (it is shown), or the isolation guard applies.
bool HandOverToRunningInstance() {
    if (HWND running = FindWindowW(gWindowClass, gWindowTitle)) {
        SendMessageW(running, pv::kMsgShowMainWindow, 0, 0);
        PostQuitMessage(0);
        return true;
    }
    if (FindWindowW(nullptr, L"Pavolet IsolatedEnv")) {
        PostQuitMessage(0);
        return true;
    }
    return false;
}

void AddIconFontFromMemory() {
    gIconFontHandle = INVALID_HANDLE_VALUE;
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_ICON_FONT), L"BINARY");
    if (!found) return;
    HGLOBAL loaded = LoadResource(nullptr, found);
    void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return;
    DWORD fonts = 0;
    gIconFontHandle = AddFontMemResourceEx(data, SizeofResource(nullptr, found), nullptr, &fonts);
}

void SetDpiScaleFromDesktop() {
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    const int logPixels = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(desktop, dc);
    gDpiScale = pv::DpiScaleFromLogPixels(logPixels);
    std::printf("%s\n", pv::DpiScaleLabel(logPixels));
    std::fflush(stdout);
}

// A line for developers; flushed at once, since a redirected stream is buffered
// and the process may end without flushing it.
void Complain(const char* line) {
    std::fputs(line, stderr);
    std::fflush(stderr);
}

std::wstring IconFontFilePath() { return std::wstring(gDataPaths.reslibDir) + kIconFontFileName; }

void WriteIconFontFile() {
    const std::wstring path = IconFontFilePath();
    [&] {
        HMODULE module = GetModuleHandleW(nullptr);
        if (!module) return Complain("错误：获取模块句柄失败。\n");
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_ICON_FONT), L"BINARY");
        if (!found) return Complain("错误：无法找到资源。\n");
        const DWORD size = SizeofResource(module, found);
        if (size == 0) return Complain("错误：无效的资源大小。\n");
        HGLOBAL loaded = LoadResource(module, found);
        if (!loaded) return Complain("错误：无法加载资源。\n");
        const void* data = LockResource(loaded);
        if (!data) return Complain("错误：无法锁定资源。\n");
        if (!pv::WriteFileReplacing(path, std::string_view(static_cast<const char*>(data), size)))
            return Complain("错误：无法创建或打开文件。\n");
    }();
    AddFontResourceW(path.c_str());
}

// The main window's pages, and the tip panel for the parts that tell the user something.
void RegisterMainWindowPages() {
    RegisterInitPage();
    // The "Init" page's own tabs.
    RegisterHomeTab();
    RegisterGalleryTabs();
    RegisterThemeTab();
    RegisterTipPanel();
    RegisterListPages();
    // Tab 4, the cards.
    RegisterCardsTab();
    // The saved widgets' viewer.
    RegisterExtensionsPage();
    // The second home page.
    RegisterInit2Page();
}

}  // namespace

void StartMainTimers(HWND hwnd) {
    // Timer 11 runs only while controls animate: it starts with the first paint that steps
    // one; timer 12 only while a window shows the backdrop, from the first one's copy.
    pv::SyncAnimationTimer(hwnd);
    SetTimer(hwnd, pv::kTimerDesktopProbe, 10000, nullptr);
}

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PAVOLET));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = gWindowClass;
    return RegisterClassExW(&wc);
}

int InitInstance(HINSTANCE instance, int showCommand) {
    if (HandOverToRunningInstance()) return -1;
    // Failures show later as missing drawing, never as a refusal to start.
    pv::TraceStartupStep(L"entered");
    // The shared DC render target is made by the first paint that draws through it.
    CreateFactories();
    CoInitialize(nullptr);
    pv::TraceStartupStep(L"drawing factories, COM");
    SetUnhandledExceptionFilter(CrashExceptionFilter);
    std::set_terminate(CrashTerminateHandler);
    gInstance = instance;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&gGdiplusToken, &gdiplusInput, nullptr);
    pv::TraceStartupStep(L"GDI+");
    AddIconFontFromMemory();
    CreateIconFontCollection();
    pv::TraceStartupStep(L"icon font in memory");
    if (IsLegacyWindows()) gLegacyWindows = 1;
    // Without its data folder the program could keep nothing: it says so and does not start.
    const DataPathsResult paths = BuildDataPaths();
    if (paths != DataPathsResult::Built) {
        MessageBoxW(nullptr, DataPathsFailureText(paths), gWindowTitle, MB_ICONERROR | MB_OK);
        return 0;
    }
    pv::LoadWebHostSettings();  // before any thread of the program asks the web service
    CreateSettingsFileIfMissing();
    LoadThemeColours();
    UpdateThemePalette();
    ResetCalendarTable();
    ResetClockTable();
    SetDpiScaleFromDesktop();
    pv::TraceStartupStep(L"data paths, settings, palette, DPI");
    WriteIconFontFile();
    pv::TraceStartupStep(L"icon font file");
    RegisterMainWindowPages();
    RegisterOobePage();
    RegisterAboutPage();
    WireHooks();

    HWND hwnd = CreateWindowExW(0, gWindowClass, gWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, 0, pv::Scaled(1150), pv::Scaled(660), nullptr, nullptr, instance,
                                nullptr);
    if (!hwnd) return 0;
    if (gLegacyWindows) pv::StripWindowFrame(hwnd);
    CenterWindowOnScreen(hwnd);
    pv::TraceStartupStep(L"main window created");
    LoadSettingsAndRestore();
    pv::TraceStartupStep(L"restored settings and widgets");
    PumpMessagesFor(5);
    if (gAppSettings.hidemin != 0 && gStoredVersion == kAppVersion) {
        ShowWindow(hwnd, SW_HIDE);
        gMainShown = 0;
    } else {
        ShowWindow(hwnd, showCommand);
        gPageDirty = 1;
        InvalidateRect(gMainWindow, nullptr, FALSE);
    }
    pv::TraceStartupStep(L"shown");
    if (gAppSettings.hideico == 1) SetTrayIconHidden(true);
    FadeInWindow(hwnd);
    StartMainTimers(hwnd);
    pv::TraceStartupStep(L"faded in");
    // What the first paint did without, made before the user can reach what needs it:
    // the shared DC render target the notes, pop-ups and first-run page draw through.
    SharedDcRenderTarget();
    pv::TraceStartupStep(L"DC render target");
    // The month's sponsors for the home tab, and the updater; each thread runs once.
    StartDetachedThread(SponsorsThreadProc, hwnd);
    BuildTollandoPaths();
    StartDetachedThread(StartupUpdateThread, nullptr);
    return 1;
}

int RunMessageLoop(HINSTANCE instance) {
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDC_PAVOLET));
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (!TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

void ShutDownAndExit() {
    Gdiplus::GdiplusShutdown(gGdiplusToken);
    if (gIconFontHandle && gIconFontHandle != INVALID_HANDLE_VALUE) RemoveFontMemResourceEx(gIconFontHandle);
    RemoveFontResourceW(IconFontFilePath().c_str());
    ExitProgram(0);
}
