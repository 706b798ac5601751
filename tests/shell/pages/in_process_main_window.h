#pragma once

// The main window made in the test process, for pages that the real program reaches only
// through launch strings, and for links, whose shell call is replaced by a recording
// stand-in here. It is the program's own window procedure, painted and clicked as the
// program is: page table, mouse dispatch, click model. It is never destroyed (see
// pvtest::InProcessMainWindow).

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/pages/category_page.h"
#include "shell/shell_open.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"
#include "support/in_process_main_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/page_transitions.h"

namespace pagetest {

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) { return pvtest::ColourNear(a, b, tolerance); }

// a blended over b with constant alpha, as AlphaBlend does it.
inline COLORREF Blend(COLORREF b, COLORREF a, int alpha) {
    auto mix = [alpha](int under, int over) { return (under * (255 - alpha) + over * alpha) / 255; };
    return RGB(mix(GetRValue(b), GetRValue(a)), mix(GetGValue(b), GetGValue(a)), mix(GetBValue(b), GetBValue(a)));
}

// Dispatches this thread's messages until `done` holds or the time is up.
using pvtest::PumpUntil;

inline HWND InProcessMainWindow() { return pvtest::InProcessMainWindow(); }

// Returns once what was posted to this thread so far has been handled and the window has
// painted what it invalidated.
inline bool Settle(HWND window) {
    const bool handled = pvtest::PumpPosted();
    UpdateWindow(window);
    return handled;
}

// One shell "open" that a page asked for.
struct ShellCall {
    HWND owner;
    std::wstring verb;
    std::wstring file;
    int show;
};

// Records the shell calls instead of making them, for the life of the object.
class RecordedShell {
public:
    RecordedShell() {
        gShellOpen = [this](HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t*, int show) {
            calls.push_back({owner, verb ? verb : L"", file ? file : L"", show});
            return static_cast<INT_PTR>(answer);
        };
    }
    ~RecordedShell() { gShellOpen = ShellExecuteOpen; }
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

    std::vector<ShellCall> calls;
    INT_PTR answer = 42;  // what the shell reports: above 32 is success
};

// Once a category has opened: waits until its page is painted with its rows, which the
// paint defines.
inline bool WaitForCategoryRows(HWND main) {
    return PumpUntil([main] {
        UpdateWindow(main);
        return !gCategoryControls.controls.empty();
    });
}

// The main window shown at the program's size in the default palette, on top, with the
// page `page` current and painted. It is never activated: a real program started later
// would otherwise wait on this thread, which pumps only while a test runs, to deactivate
// it.
inline HWND ShowMainWindowOn(const wchar_t* page) {
    HWND main = InProcessMainWindow();
    gThemePalette = ThemePalette{};
    UpdateThemePalette();
    CreateDrawingFactories();
    // Off the window, the cursor gives the page no hover the test did not ask for; no hover
    // look, click, control animation or repaint timer is left from a test before (a timer
    // that repaints for good keeps the queue full and the real mouse input out).
    pvtest::SetCursorAndSettle(2, 2);
    gMouseHovered = 0;
    gMouseDown = 0;
    gMouseClicked = 0;
    gAnimationCount = 0;
    pv::StopAnimationTimer(main);
    SetWindowPos(main, HWND_TOP, 100, 100, 1150, 660, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Shown, the window takes back a timer 10 it parked when it was hidden.
    KillTimer(main, pv::kTimerRepaint);
    gCurrentPage = gPreviousPage = page;
    gPageDirty = 1;
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle(main);
    return main;
}

// Out of the way of the tests that look at the real program's windows.
inline void HideMainWindow() { ShowWindow(InProcessMainWindow(), SW_HIDE); }

inline SIZE ClientSizeOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right, client.bottom};
}

}  // namespace pagetest
