#include <gtest/gtest.h>

#include <functional>

#include "shell/backdrop.h"
#include "shell/main_window.h"
#include "shell/pages/in_process_main_window.h"
#include "shell/resize_preview.h"
#include "shell/settings.h"
#include "shell/tray_icon.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "support/in_process_main_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_transitions.h"

namespace {

HWND MainWindowForTest() { return pvtest::InProcessMainWindow(); }

TEST(MainWindowProc, CreationProbesTheIconLayerAndAddsTheTrayEntry) {
    HWND main = MainWindowForTest();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gMainWindow, main);
    EXPECT_EQ(gDesktopIconsVisible, 1);
    EXPECT_EQ(gTrayIcon.hWnd, main);
    // 1150 x 660 asked, the minimum tracking size 900 x 720 wins on the height.
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.bottom - r.top, 720);
    MINMAXINFO info{};
    SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 900);
    EXPECT_EQ(info.ptMinTrackSize.y, 720);
}

TEST(MainWindowProc, BackdropMessageRebuildsTheScreenSizedSnapshot) {
    HWND main = MainWindowForTest();
    SendMessageW(main, 4084, 0, 0);
    ASSERT_NE(gBackdropDc, nullptr);
    HDC first = gBackdropDc;
    BITMAP bm{};
    GetObjectW(GetCurrentObject(gBackdropDc, OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(bm.bmHeight, GetSystemMetrics(SM_CYSCREEN));
    // A rebuild at the same screen size paints over the kept snapshot: the same DC, and
    // no GDI object more.
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    SendMessageW(main, 4084, 0, 0);
    SendMessageW(main, 4084, 0, 0);
    EXPECT_EQ(gBackdropDc, first);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
}

TEST(MainWindowProc, ColourMessageReloadsThePalette) {
    HWND main = MainWindowForTest();
    pvtest::WriteBytes(gDataPaths.settingsFile,
                       pvtest::ToCp936Crlf(L"##Main\nObject{ColorR(220),ColorG(230),ColorB(240)}\n###"));
    SendMessageW(main, 4084, 1, 0);
    EXPECT_EQ(gThemePalette.colorR, 220);
    EXPECT_EQ(pv::PaletteText(), pv::Rgb(20, 20, 20));  // derived again
    EXPECT_EQ(pv::PaletteTitle(), pv::PaletteCaption());
    SendMessageW(main, 4084, 2, 0);  // any other wParam: nothing
    EXPECT_EQ(gThemePalette.colorR, 220);
}

TEST(MainWindowProc, SmallMessages) {
    HWND main = MainWindowForTest();
    EXPECT_EQ(SendMessageW(main, 4081, 0, 0), 0);
    EXPECT_EQ(SendMessageW(main, WM_ERASEBKGND, 0, 0), 1);
    gMouseClicked = 0;
    SendMessageW(main, WM_CHAR, 13, 0);
    EXPECT_EQ(gMouseClicked, 1);
    gMouseClicked = 0;
    SendMessageW(main, WM_CHAR, 'a', 0);
    EXPECT_EQ(gMouseClicked, 0);
    // A button-up leaves the click flags cleared once the controls had their look.
    SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(500, 300));
    EXPECT_EQ(gMouseClicked, 0);
    EXPECT_EQ(gMouseDown, 0);
    SendMessageW(main, WM_MOVING, 0, 0);
    EXPECT_EQ(gMouseHovered, 1);
    // The proposed client area loses its top pixel row only.
    RECT proposed{100, 100, 500, 400};
    SendMessageW(main, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.top, 101);
    EXPECT_EQ(proposed.bottom, 400);
    EXPECT_EQ(proposed.left, 100);
}

TEST(MainWindowProc, ResizeOnTheHomePageShowsABlurredPreviewUntilItEnds) {
    HWND main = MainWindowForTest();
    gCurrentPage = gPreviousPage = pv::kPageInit;
    gPageDirty = 1;
    // A paint leaves the page image in the cache that the preview blurs.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC windowDc = GetDC(main);
    PaintPageWithTransition(main, windowDc, [](HWND, HDC dc) { PatBlt(dc, 0, 0, 2000, 2000, WHITENESS); }, 3, 0);
    ReleaseDC(main, windowDc);
    ASSERT_NE(gPageCacheDc, nullptr);

    SendMessageW(main, WM_SIZING, WMSZ_RIGHT, 0);
    EXPECT_EQ(gPaintEnabled, 0);
    EXPECT_EQ(gSizingBlurValid, 1);
    EXPECT_NE(gSizingBlurBitmap, nullptr);
    SendMessageW(main, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(gPaintEnabled, 1);
    EXPECT_EQ(gSizingBlurValid, 0);
    EXPECT_EQ(gSizingBlurBitmap, nullptr);
    EXPECT_EQ(gCardsRelayout, 1);

    // Any other page keeps painting during the resize.
    gCurrentPage = gPreviousPage = pv::kPageOobe;
    SendMessageW(main, WM_SIZING, WMSZ_RIGHT, 0);
    EXPECT_EQ(gPaintEnabled, 1);
    EXPECT_EQ(gSizingBlurValid, 0);
    gCurrentPage = gPreviousPage = pv::kPageInit;
}

// While the preview stands, a paint draws nothing but leaves nothing invalid: a WM_PAINT left
// unvalidated comes straight back and the thread spins until the resize ends.
TEST(MainWindowProc, ThePreviewValidatesItsSkippedPaintsAndThePageComesBackAfterTheResize) {
    constexpr COLORREF kPage = 0xCC6633;
    static int painted = 0;
    // The page is one colour here; the program's painter comes back however the test ends.
    struct KeptState {
        std::function<bool(HWND, HDC)> painter = gScriptPanelPainter;
        int restoreWidth = gMainRestoreWidth, restoreHeight = gMainRestoreHeight;
        ~KeptState() {
            gScriptPanelPainter = painter;
            gMainRestoreWidth = restoreWidth;
            gMainRestoreHeight = restoreHeight;
            pagetest::HideMainWindow();
        }
    } kept;
    gScriptPanelPainter = [](HWND window, HDC dc) {
        ++painted;
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kPage);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        return true;
    };
    HWND main = pagetest::ShowMainWindowOn(pv::kPageInit);
    const auto pixel = [main] { return pvtest::ClientPixel(main, 600, 400); };
    const auto showsPage = [&] {
        UpdateWindow(main);
        return pagetest::Near(pixel(), kPage);
    };
    const auto dispatchOnePaint = [main] {
        MSG msg{};
        if (!PeekMessageW(&msg, main, WM_PAINT, WM_PAINT, PM_REMOVE)) return false;
        DispatchMessageW(&msg);
        return true;
    };
    ASSERT_TRUE(pagetest::PumpUntil(showsPage));

    SendMessageW(main, WM_SIZING, WMSZ_RIGHT, 0);
    ASSERT_EQ(gPaintEnabled, 0);
    ASSERT_TRUE(pagetest::PumpUntil([&] { return !pagetest::Near(pixel(), kPage); }));
    const COLORREF preview = pixel();
    const int before = painted;
    InvalidateRect(main, nullptr, FALSE);  // as a resize step leaves the window
    ASSERT_TRUE(dispatchOnePaint());
    EXPECT_FALSE(GetUpdateRect(main, nullptr, FALSE));
    EXPECT_FALSE(dispatchOnePaint());
    EXPECT_EQ(painted, before);
    EXPECT_EQ(pixel(), preview);

    SendMessageW(main, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(gPaintEnabled, 1);
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE));
    UpdateWindow(main);
    EXPECT_EQ(painted, before + 1);
    EXPECT_FALSE(GetUpdateRect(main, nullptr, FALSE));
    EXPECT_TRUE(pagetest::PumpUntil(showsPage));
}

}  // namespace
