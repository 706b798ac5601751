/*
 * Keeps the program's entry in the notification area and answers clicks on it. AddTrayIcon fills
 * the global gTrayIcon, which later changes reuse because window and id together identify the
 * entry to the shell. Notifications arrive at OnTrayNotify: a left click shows the window and a
 * right click opens the menu.
 */
#include "shell/tray_icon.h"

#include <cwchar>

#include "resource.h"
#include "shell/main_window.h"
#include "ui/controls/click_model.h"
#include "ui/messages.h"
#include "ui/windows/window_animations.h"

NOTIFYICONDATAW gTrayIcon{};
HMENU gTrayMenu = nullptr;
int gTrayIconHidden = 0;

void AddTrayIcon(HWND mainWindow) {
    gTrayIcon = {};
    gTrayIcon.cbSize = sizeof gTrayIcon;
    gTrayIcon.hWnd = mainWindow;
    gTrayIcon.uID = pv::kTrayIconId;
    gTrayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    gTrayIcon.uCallbackMessage = pv::kMsgTrayNotify;
    gTrayIcon.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PAVOLET));
    wcscpy(gTrayIcon.szTip, L"Pavolet Beta4");
    // Built before the entry is added, so the menu exists when the first notification comes.
    gTrayMenu = CreatePopupMenu();
    AppendMenuW(gTrayMenu, MF_STRING, pv::kTrayCmdShow, L"显示");
    AppendMenuW(gTrayMenu, MF_STRING, pv::kTrayCmdToggleIcon, L"隐藏/显示图标");
    AppendMenuW(gTrayMenu, MF_STRING, pv::kTrayCmdExit, L"退出");
    Shell_NotifyIconW(NIM_ADD, &gTrayIcon);
}

void SetTrayIconHidden(bool hidden) {
    // NIF_ICON stays set in uFlags, so a null handle removes the picture instead of leaving it
    // unchanged.
    gTrayIcon.hIcon = hidden ? nullptr : LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PAVOLET));
    gTrayIconHidden = hidden ? 1 : 0;
    // Some shells take the change only at the second modification.
    Shell_NotifyIconW(NIM_MODIFY, &gTrayIcon);
    Shell_NotifyIconW(NIM_MODIFY, &gTrayIcon);
}

void ShowMainWindowFromTray(HWND mainWindow) {
    if (gMainShown == 1) return;
    // The size is given back before the window is shown, since hiding to the tray rolls it up
    // first. The zero coordinates are ignored because of SWP_NOMOVE.
    SetWindowPos(mainWindow, nullptr, 0, 0, gMainRestoreWidth, gMainRestoreHeight, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(mainWindow, SW_SHOW);
    FadeInWindow(mainWindow);
    gMainShown = 1;
}

namespace {

void ShowTrayMenu(HWND mainWindow) {
    const POINT pt = CursorOnScreen();
    // Without the foreground, the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(mainWindow);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; a dismissed menu gives 0
    // and falls to default.
    const int command = TrackPopupMenu(gTrayMenu, TPM_RETURNCMD, pt.x, pt.y, 0, mainWindow, nullptr);
    switch (command) {
    case pv::kTrayCmdShow:
        ShowMainWindowFromTray(mainWindow);
        break;
    case pv::kTrayCmdToggleIcon:
        SetTrayIconHidden(gTrayIconHidden != 1);
        break;
    case pv::kTrayCmdExit:
        // Runs while the window still exists, as the fade needs it.
        FadeOutWindow(mainWindow);
        DestroyWindow(mainWindow);
        PostQuitMessage(0);
        break;
    default:
        break;
    }
}

}  // namespace

LRESULT OnTrayNotify(HWND mainWindow, LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case WM_LBUTTONUP: ShowMainWindowFromTray(mainWindow); break;
    case WM_RBUTTONDOWN: ShowTrayMenu(mainWindow); break;
    default: break;
    }
    return 0;
}
