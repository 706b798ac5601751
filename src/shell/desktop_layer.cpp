/*
 * Finds the list view that shows the desktop icons and restarts the program when its visibility no
 * longer matches gDesktopIconsVisible. The check probes for the list, compares, fades the main
 * window out and hands over to RestartProgram, which starts a new process and ends this one.
 */
#include "shell/desktop_layer.h"

#include "shell/main_window.h"
#include "shell/process_exit.h"
#include "ui/windows/window_animations.h"
#include "widgets/wallpaper/wallpaper_control.h"

namespace {

bool gIconLayerNoticeOpen = false;

HWND IconListUnder(HWND top) {
    HWND view = FindWindowExW(top, nullptr, L"SHELLDLL_DefView", nullptr);
    // The test of view matters: with a null parent FindWindowExW would search the top-level
    // windows instead.
    return view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
}

}  // namespace

HWND FindDesktopIconList() {
    // Several WorkerW windows can exist, so the walk goes on until one of them holds the icon
    // list.
    for (HWND worker = FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr); worker;
         worker = FindWindowExW(nullptr, worker, L"WorkerW", nullptr)) {
        if (HWND list = IconListUnder(worker)) return list;
    }
    if (HWND progman = FindWindowW(L"Progman", nullptr)) return IconListUnder(progman);
    return nullptr;
}

HWND ProbeDesktopIconList() {
    if (HWND list = FindDesktopIconList()) return list;
    if (!gIconLayerNoticeOpen) {
        gIconLayerNoticeOpen = true;
        MessageBoxW(nullptr, L"窗口无法嵌入图标层.体验将受限.", L"未知的错误w", MB_OK);
        gIconLayerNoticeOpen = false;
    }
    return nullptr;
}

void CheckDesktopIconLayer(HWND mainWindow) {
    // While the notice is open its own loop keeps the timer firing: skip the check.
    if (gIconLayerNoticeOpen) return;
    // The wallpaper control takes the icon view out of its host while it fades.
    if (gWallpaperCtlBusy) return;
    HWND list = ProbeDesktopIconList();
    // A missing list counts as hidden, so losing the icon layer while the icons were recorded as
    // visible also leads to a restart.
    const BYTE visible = list && IsWindowVisible(list) ? 1 : 0;
    if (visible == gDesktopIconsVisible) {
        gDesktopIconsVisible = visible;
        return;
    }
    FadeOutWindow(mainWindow);
    RestartProgram(mainWindow, L"桌面层次发生改变,但程序重启失败。\n麻烦您手动重启应用~");
}

void RestartProgram(HWND mainWindow, const wchar_t* failureText) {
    SetWindowTextW(mainWindow, L"Pending to Exit");
    wchar_t exe[260] = {};
    GetModuleFileNameW(nullptr, exe, 260);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe, nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else if (failureText) {
        MessageBoxW(mainWindow, failureText, L"提示", MB_OK);
    }
    // Reached whether or not the new process started; a failed restart still ends this one.
    ExitProgram(0);
}
