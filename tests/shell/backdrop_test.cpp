#include <gtest/gtest.h>

#include <windows.h>

#include "shell/backdrop.h"
#include "shell/pages/in_process_main_window.h"
#include "support/window_test_util.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/popup_menu.h"

namespace {

constexpr wchar_t kMenuClass[] = L"Pavolet.iContainerctl";

// The desktop picture is one colour the test chooses; the system's own does not show
// here (PaintDesktop of another process's desktop paints white).
class BackdropTest : public testing::Test {
protected:
    void SetUp() override {
        main = pagetest::InProcessMainWindow();
        ASSERT_NE(main, nullptr);
        gDesktopPainter = [this](HDC dc) {
            uitest::Fill(dc, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), picture);
        };
        SendMessageW(main, pv::kMsgRefreshBackdrop, 0, 0);
        rebuilds = gBackdropRebuilds;
    }
    void TearDown() override {
        CloseMenu();
        SendMessageW(main, WM_TIMER, pv::kTimerBackdropRefresh, 0);  // no viewer left: the timer stops
        gDesktopPainter = nullptr;
    }
    int NewRebuilds() {
        const int n = gBackdropRebuilds - rebuilds;
        rebuilds = gBackdropRebuilds;
        return n;
    }
    static COLORREF SnapshotColour() { return GetPixel(gBackdropDc, 700, 400); }

    // A shadowed menu: the backdrop under a veil of tone10 at alpha 200.
    HWND OpenMenu() {
        PopupMenuDescriptor d;
        d.itemTexts[1] = L"Row";
        d.width = 200;
        d.closeMode = kMenuShadowed;
        pvtest::SetCursorAndSettle(600, 300);
        ShowPopupMenu(nullptr, d);
        return gPopupMenuWindow;
    }
    static void CloseMenu() {
        for (HWND menu; (menu = FindWindowW(kMenuClass, nullptr)) != nullptr;) {
            gPopupMenu.closeMode = kMenuShadowed;
            DestroyWindow(menu);
        }
    }
    // What the menu shows right of its row's text, read from its window after a paint.
    static COLORREF MenuColour(HWND menu) {
        InvalidateRect(menu, nullptr, FALSE);
        UpdateWindow(menu);
        uitest::Canvas canvas(200, 40);
        HDC dc = GetDC(menu);
        BitBlt(canvas.dc, 0, 0, 200, 40, dc, 0, 0, SRCCOPY);
        ReleaseDC(menu, dc);
        return canvas.At(150, 30);
    }
    // The blur keeps a flat picture flat within a few steps.
    static bool Near(COLORREF a, COLORREF b) { return pagetest::Near(a, b, 6); }
    static COLORREF Veiled(COLORREF under) { return pagetest::Blend(under, pv::PaletteTone10(), 200); }

    HWND main = nullptr;
    COLORREF picture = RGB(200, 40, 40);
    int rebuilds = 0;
};

TEST_F(BackdropTest, TheSystemsHintsRebuildOnlyWhenThePictureChanged) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        COLORREF picture;
        int rebuilds;
    };
    const Case cases[] = {
        {"another setting", WM_SETTINGCHANGE, SPI_SETMOUSESPEED, RGB(200, 40, 40), 0},
        {"wallpaper set", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, RGB(40, 40, 200), 1},
        {"another setting, picture changed", WM_SETTINGCHANGE, SPI_SETMOUSESPEED, RGB(40, 160, 40), 1},
        {"display changed", WM_DISPLAYCHANGE, 32, RGB(40, 160, 40), 1},
        {"tick without a viewer", WM_TIMER, pv::kTimerBackdropRefresh, RGB(90, 90, 90), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const COLORREF before = SnapshotColour();
        picture = c.picture;
        SendMessageW(main, c.message, c.wParam, 0);
        EXPECT_EQ(NewRebuilds(), c.rebuilds);
        if (c.rebuilds) EXPECT_TRUE(Near(SnapshotColour(), c.picture)) << std::hex << SnapshotColour();
        else EXPECT_EQ(SnapshotColour(), before);
    }
}

TEST_F(BackdropTest, AMenuOverTheDesktopShowsTheNewPictureWhileItIsOpen) {
    HWND menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Near(MenuColour(menu), Veiled(RGB(200, 40, 40)))) << std::hex << MenuColour(menu);
    EXPECT_EQ(NewRebuilds(), 0);  // the picture is the one in the snapshot

    // A new picture with no word from the system: the timer's look finds it.
    picture = RGB(40, 40, 200);
    SendMessageW(main, WM_TIMER, pv::kTimerBackdropRefresh, 0);
    EXPECT_EQ(NewRebuilds(), 1);
    EXPECT_TRUE(Near(MenuColour(menu), Veiled(RGB(40, 40, 200)))) << std::hex << MenuColour(menu);
    SendMessageW(main, WM_TIMER, pv::kTimerBackdropRefresh, 0);
    EXPECT_EQ(NewRebuilds(), 0);

    // Closed, the menu leaves nobody to look: the timer stops and nothing is rebuilt.
    CloseMenu();
    picture = RGB(40, 160, 40);
    SendMessageW(main, WM_TIMER, pv::kTimerBackdropRefresh, 0);
    EXPECT_EQ(NewRebuilds(), 0);
    EXPECT_FALSE(KillTimer(main, pv::kTimerBackdropRefresh));

    // The next menu gets the picture as it is now from its first paint.
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Near(MenuColour(menu), Veiled(RGB(40, 160, 40)))) << std::hex << MenuColour(menu);
    EXPECT_EQ(NewRebuilds(), 1);
    EXPECT_TRUE(KillTimer(main, pv::kTimerBackdropRefresh));
}

}  // namespace
