/*
 * Adds the tray icon for a throwaway window, then reads back the global notification record and
 * the context menu. The hidden state is switched on and off through SetTrayIconHidden, and the
 * icon is removed at the end. Shell, record and menu are shared by the whole process, so the steps
 * depend on their order.
 */
#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "shell/tray_icon.h"

namespace {

TEST(TrayIcon, RecordAndMenuAreThoseTheShellExpects) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    AddTrayIcon(owner);
    EXPECT_EQ(gTrayIcon.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(gTrayIcon.hWnd, owner);
    EXPECT_EQ(gTrayIcon.uID, 101u);
    EXPECT_EQ(gTrayIcon.uCallbackMessage, 1124u);
    EXPECT_EQ(gTrayIcon.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO));
    EXPECT_STREQ(gTrayIcon.szTip, L"Pavolet Beta4");
    EXPECT_NE(gTrayIcon.hIcon, nullptr);

    ASSERT_EQ(GetMenuItemCount(gTrayMenu), 3);
    const std::pair<UINT, const wchar_t*> items[] = {{40001, L"显示"}, {40003, L"隐藏/显示图标"}, {40002, L"退出"}};
    // Items are fetched by position, which checks their order along with their command IDs.
    for (int i = 0; i < 3; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(gTrayMenu, i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(gTrayMenu, i), items[i].first);
        EXPECT_STREQ(text, items[i].second);
    }

    // The toggle takes the picture away and gives it back; the entry stays.
    SetTrayIconHidden(true);
    EXPECT_EQ(gTrayIcon.hIcon, nullptr);
    EXPECT_EQ(gTrayIconHidden, 1);
    SetTrayIconHidden(false);
    EXPECT_NE(gTrayIcon.hIcon, nullptr);
    EXPECT_EQ(gTrayIconHidden, 0);

    // The shell finds the entry by window and ID, so it is deleted while the owner still exists.
    NOTIFYICONDATAW remove = gTrayIcon;
    Shell_NotifyIconW(NIM_DELETE, &remove);
    DestroyMenu(gTrayMenu);
    DestroyWindow(owner);
}

}  // namespace
