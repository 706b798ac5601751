/*
 * Runs a recovery window that tests four widget files, marks the broken ones and, once confirmed,
 * moves those aside and restarts the program. The scan runs in WM_CREATE, so the painter and
 * ConfirmCrashRecovery both work from the flags it left in kCrashScanFiles. Painting also places
 * the two buttons in gCrashPanel, to which the window procedure passes the mouse. Confirming
 * raises gCrashRecoveryDone, which makes the next paint show the final notice while the recovery
 * waits.
 */
#include "shell/pages/crash_window.h"

#include <windowsx.h>

#include <fstream>
#include <string>

#include "shell/desktop_layer.h"
#include "shell/launch_router.h"
#include "shell/settings.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"
#include "ui/windows/window_descriptor.h"

// The scan, the painter and the recovery all loop over this table. Rows are 30 units apart from
// 145 on, so in a client area 500 units high eight fit above the button band, which begins at 380.
std::array<CrashScanEntry, 4> kCrashScanFiles{{
    {L"\\Pavolet_Calendars.kxs", false},
    {L"\\Pavolet_Clocks.kxs", false},
    {L"\\Pavolet_MCWidgets_Hotbar.kxs", false},
    {L"\\Pavolet_StickyNotes.kxs", false},
}};

Kestrix::tarnel::D2DKestrixPanel gCrashPanel;
int gCrashRecoveryDone = 0;
int gCrashBrokenRowsPainted = 0;
std::shared_ptr<Kestrix::tarnel::TarnelButton> gCrashConfirmButton;
std::shared_ptr<Kestrix::tarnel::TarnelButton> gCrashFolderButton;

namespace {

// A COLORREF holds blue, green, red from the high byte down: 0x6ED426 is red 0x26, green 0xD4,
// blue 0x6E, a green, and 0x3D4DE8 is a red.
constexpr COLORREF kIntactDot = 0x6ED426;
constexpr COLORREF kBrokenDot = 0x3D4DE8;
constexpr COLORREF kButtonFace = 0xC85C6C;
constexpr COLORREF kButtonText = 0xF4F4F4;
constexpr UINT kAnimationPeriod = 16;

// These macros keep the sign, so -1 stays -1 where LOWORD would give 65535.
POINT MessagePoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }


void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Blurs (x, y, w, h) of the window's pixels, as the band under the buttons and the notice want.
void BlurPixels(HWND hwnd, ID2D1RenderTarget* target, int x, int y, int w, int h) {
    // GDI counts in pixels, unlike the Direct2D calls in this window, so the strength is scaled by
    // hand: at a scale of 1.5 it is 4.5, cut to 4.
    const int strength = static_cast<int>(3 * gDpiScale);
    DrawGdiOnD2D(hwnd, target, [&](HWND, HDC dc) { BlurDcArea(dc, strength, strength, false, x, y, w, h); });
}

// Runs the 16 ms timer while one of the buttons animates, and only then.
void KeepAnimationTimer(HWND hwnd) {
    // Called after each paint. Setting a timer that already runs replaces it, so repeated calls do
    // not pile up timers.
    if (Kestrix::tarnel::AnyChildAnimating(gCrashPanel))
        SetTimer(hwnd, pv::kTimerAnimate, kAnimationPeriod, nullptr);
    else
        KillTimer(hwnd, pv::kTimerAnimate);
}

void PlaceButton(std::shared_ptr<Kestrix::tarnel::TarnelButton>& button, int x, int y, const wchar_t* caption,
                 std::function<void()> action) {
    // The button object is kept between paints and only its settings are given again; a new one
    // each time would lose any hover or animation state.
    if (!button) button = Kestrix::tarnel::MakeTarnelButton();
    button->Set(x, y, 100, 40, caption, kButtonFace, 15, kButtonText, std::move(action));
    gCrashPanel.Add(button);
}

}  // namespace

bool IsCrashScanFileBroken(const char* path) {
    std::ifstream file(path);
    // A file that exists but cannot be opened also ends up here and counts as intact, so the
    // recovery leaves it alone.
    if (!file) return false;  // an absent file is not a broken one
    std::wstring text;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        // The first call measures the line in UTF-16 units, the second fills a string of that
        // size. A line that cannot be converted gives 0 and adds nothing.
        const int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(n > 0 ? n : 0, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), n);
        text += wide;
    }
    // An existing but empty file has no brace and so counts as broken, as does one cut off before
    // its first "}". A single "}" anywhere is enough to pass.
    return text.find(L'}') == std::wstring::npos;
}

void ScanCrashFiles() {
    for (CrashScanEntry& entry : kCrashScanFiles) {
        std::string path = gDataPaths.componentsDirA;
        for (const wchar_t* c = entry.name; *c; ++c) path += static_cast<char>(*c);  // the names are ASCII
        entry.broken = IsCrashScanFileBroken(path.c_str());
    }
}

void OpenCrashWindow() {
    WindowDescriptor d;
    d.hInstance = gInstance;
    d.title = L"CrashHandler";
    d.className = L"Pavolet.Class.tarnel.Isolate";
    d.wndProc = CrashWndProc;
    d.width = pv::Scaled(800);
    d.height = pv::Scaled(500);
    // WM_CREATE arrives inside this call, so the files are already scanned when it returns.
    if (CreateWindowFromDescriptor(d) != 1 || !d.hwnd) return;
    CenterWindowOnScreen(d.hwnd);
}

void PaintCrashWindow(HWND hwnd, ID2D1RenderTarget* target) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int pixelsW = client.right, pixelsH = client.bottom;
    // Layout is in units of 1/96 inch: 1200 pixels at a scale of 1.5 make a width of 800. WM_PAINT
    // gives the target a matching DPI, which turns units back into pixels.
    const float w = static_cast<float>(pixelsW / gDpiScale), h = static_cast<float>(pixelsH / gDpiScale);
    const COLORREF text = pv::PaletteText();

    FillRectD2D(target, pv::PaletteColor(), 0, 0, w, h, 1.0f);
    gCrashPanel.Attach(hwnd, target);
    DrawRoundRectD2D(target, pv::PaletteTone10(), 40, 30, w - 80, 80, 12, 1.0f, 1.0f, pv::PaletteTone30(), 0.0f,
                     false);
    DrawTextSegoeD2D(target, L"Oops！应用出现崩溃啦！\n本页面将扫描出现错误的文件。", 0, 45, w, h, 16, text, 1.0f, 1);
    float rowY = 145;
    for (const CrashScanEntry& entry : kCrashScanFiles) {
        const COLORREF dot = entry.broken ? kBrokenDot : kIntactDot;
        // The count grows with each paint, 2, then 4, for two broken files, so only zero or
        // non-zero has a meaning below.
        if (entry.broken) ++gCrashBrokenRowsPainted;
        DrawRoundRectD2D(target, dot, 40, rowY, 15, 15, 15, 1.0f, 0.0f, dot, 0.0f, false);
        DrawTextSegoeD2D(target, entry.name, 80, rowY - 5, w, h, 16, text, 1.0f, 0);
        rowY += 30;
    }
    // The blur needs pixels and the tint units, hence two measures of one band: 120 units are 180
    // pixels at a scale of 1.5.
    const int band = pv::Scaled(120);
    BlurPixels(hwnd, target, 0, pixelsH - band, pixelsW, band);
    FillRectD2D(target, pv::PaletteTone10(), 0, h - 120, w, 120, 0.5f);
    DrawTextSegoeD2D(target,
                     gCrashBrokenRowsPainted >= 1
                         ? L"标红的用户数据文件已经损坏。\n点击\"确定\"将删除标红文件以尝试修复崩溃。"
                         : L"自动检测没有发现彻底损坏的文件。\n点击\"确定\"将解除隔离模式。若本窗口继续弹出，请联系开发者。",
                     40, h - 90, w, h, 16, text, 1.0f, 0);
    PlaceButton(gCrashConfirmButton, static_cast<int>(w - 140), static_cast<int>(h - 80), L"确定",
                [hwnd] { ConfirmCrashRecovery(hwnd); });
    PlaceButton(gCrashFolderButton, static_cast<int>(w - 260), static_cast<int>(h - 80), L"转到目录",
                OpenComponentsFolder);
    // Drawn last so that it covers the rows and buttons. The buttons stay in the panel and can
    // still be clicked.
    if (gCrashRecoveryDone == 1) {
        BlurPixels(hwnd, target, 0, 0, pixelsW, pixelsH);
        FillRectD2D(target, pv::PaletteTone10(), 0, 0, w, h, 0.5f);
        DrawTextSegoeD2D(target, L"操作已经完成\n应用将自动重启以进行初始化~\n(*/ω＼*)", 0, 45, w, h, 16, text, 1.0f, 1);
    }
}

void ConfirmCrashRecovery(HWND window) {
    // A click during the wait below would start a second recovery, and a second process.
    if (gCrashRecoveryDone == 1) return;
    // Set before the wait, because the paint that shows the notice happens inside it.
    gCrashRecoveryDone = 1;
    InvalidateRect(window, nullptr, FALSE);
    // Pumping messages instead of sleeping lets the notice be painted and keeps the window
    // responsive for the two seconds.
    PumpMessagesFor(2000);
    // A broken file leaves its place under a dated name, so the next run starts without
    // it and what it held is still there.
    for (const CrashScanEntry& entry : kCrashScanFiles) {
        if (!entry.broken) continue;
        const std::wstring path = std::wstring(gDataPaths.componentsDir) + entry.name;
        // With flags of 0 the move fails if the new name is taken, so an earlier file set aside is
        // not overwritten.
        MoveFileExW(path.c_str(), pv::AsideFileName(path).c_str(), 0);
    }
    // The cleared mark has to be saved before the restart, or the new process could still read the
    // old one.
    gAppSettings.crashState = 0;
    SaveSettings();
    // This only posts WM_QUIT, so the restart below still runs before the message loop ends.
    PostQuitMessage(0);
    // Renames the main window first, so the new process's single-instance guard lets it run.
    RestartProgram(gMainWindow, nullptr);
}

void OpenComponentsFolder() {
    LaunchRequest request;
    // The path goes in with its variable unexpanded, unlike the scan, which takes the folder from
    // gDataPaths.
    request.command = L"%Appdata%\\Pavolet\\Components";
    request.hwnd = gMainWindow;
    RunLaunchCommand(request);
}

LRESULT CALLBACK CrashWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            ScanCrashFiles();
            return 0;
        case WM_DESTROY:
            // The panel is global and outlives the window, so it is brought to rest and then
            // detached from the window and its target.
            Kestrix::tarnel::BringChildrenToRest(gCrashPanel);
            KillTimer(hwnd, pv::kTimerAnimate);
            gCrashPanel.Attach(nullptr, nullptr);
            // The crash mark stays: the next start shows this window again.
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            ResizeHwndTarget(hwnd, lParam);
            return 0;
        // Taken here because DefWindowProcW would turn it into WM_CONTEXTMENU.
        case WM_RBUTTONUP:
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Drawing does not use this DC, but BeginPaint marks the area as valid; without it
            // WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            DrawWithHwndTarget(hwnd, PaintCrashWindow, static_cast<float>(96.0 * gDpiScale));
            EndPaint(hwnd, &ps);
            if (IsWindow(hwnd)) KeepAnimationTimer(hwnd);
            return 0;
        }
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            // Altering the order while the change is pending keeps the window topmost, unless the
            // change carries SWP_NOZORDER.
            reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_TIMER:
            if (wParam == pv::kTimerRepaint || (wParam == pv::kTimerAnimate && gAnimationCount > 0)) {
                gPageDirty = 1;
                Repaint(hwnd);
            }
            return 0;
        case WM_MOUSEMOVE: {
            // A leave request is used up once WM_MOUSELEAVE is sent, so it is renewed on each
            // move.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, HOVER_DEFAULT};
            TrackMouseEvent(&track);
            if (gCrashPanel.DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != 0) Repaint(hwnd);
            return 0;
        }
        case WM_LBUTTONDOWN:
            gCrashPanel.DispatchMouse(MessagePoint(lParam), kTarnelLeftDown);
            return 0;
        case WM_LBUTTONUP:
            gCrashPanel.DispatchMouse(MessagePoint(lParam), kTarnelLeftUp);
            return 0;
        case WM_MOUSELEAVE:
            gCrashPanel.DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
            Repaint(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
