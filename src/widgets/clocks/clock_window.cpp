/*
 * Runs the desktop clock windows: it creates one per slot, keeps it at the bottom of the stack and
 * stores the user's edits in the slot's record in gClocks. Creation takes the frame off and makes
 * the window layered before the first rendering; after that a minute timer redraws it when the
 * minute shown is out of date. ClockWndProc reaches the record through the window's slot, so
 * messages that need the record are handled only once a slot is known. The menu actions that ask
 * for a value wait for a popup, check that the window still holds its slot, then change the
 * record, render and save.
 */
#include "widgets/clocks/clock_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ui/app_window.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/window_class.h"
#include "widgets/clocks/clock_file.h"
#include "widgets/clocks/clock_record.h"
#include "widgets/clocks/clock_render.h"
#include "widgets/placement/placement_overlay.h"
#include "widgets/slots/minute_timer.h"
#include "widgets/slots/slot_file.h"
#include "widgets/slots/widget_launch.h"
#include "widgets/slots/widget_notice.h"
#include "widgets/slots/widget_tip.h"
#include "widgets/slots/widget_window.h"

namespace {

constexpr int kMenuHeight = 240;
constexpr COLORREF kNewColour = 0xFFFFFF;

// Set while the system's move loop runs: the file is written once, at its end.
HWND gClockInSizeMove = nullptr;
// The clock whose last press already ran its launch.
HWND gClockPressHandled = nullptr;

// The flag stays false after a failure, so registration is tried again with the next clock.
// CS_DBLCLKS is what makes Windows deliver WM_RBUTTONDBLCLK, on which a faint clock is lifted.
void RegisterClockClass() {
    static bool registered = false;
    if (registered) return;
    registered = pv::RegisterWindowClass(kClockClass, ClockWndProc,
                                         {.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, .programIcon = true,
                                          .instance = gInstance});
}

// Copies the window's screen position into the record and tells whether it differed, so a caller
// can skip writing the file when nothing moved.
bool TakePosition(HWND hwnd, ClockRecord& c) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const bool changed = r.left != c.x || r.top != c.y;
    c.x = r.left;
    c.y = r.top;
    return changed;
}

// Before its frame is taken off the window's client is the framed one: an image pushed
// then would shrink the window to it.
bool Framed(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) != 0; }

void Render(HWND hwnd, ClockRecord& c) {
    if (!Framed(hwnd)) RenderClockText(hwnd, c);
}

void Notice(HWND hwnd, const wchar_t* text) { ShowMessagePopup(hwnd, 300, 300, text); }

// The popup leaves its answer in a global, so it is read at once, before another slider can
// replace it. Both callers take an answer equal to `opening` as no change.
int SliderAnswer(HWND hwnd, int opening) {
    ShowSliderPopup(hwnd, opening);
    return gSliderResult;
}

// The window may be destroyed while a menu or popup is open. IsWindow alone would accept a handle
// that Windows has reused, so the slot must match as well.
bool StillThere(HWND hwnd, int slot) { return IsWindow(hwnd) && ClockSlotOf(hwnd) == slot; }

void AskForSize(HWND hwnd, int slot) {
    // The slider works in quarters of the text size. A cy of 102 opens it at 25, and leaving it at
    // 25 returns early and keeps 102 instead of rounding it to 100. An answer of 30 gives a size
    // of 120 and a window of 720 x 240.
    const int opening = gClocks[slot].cy / 4;
    const int answer = SliderAnswer(hwnd, opening);
    if (answer == opening || !StillThere(hwnd, slot)) return;
    int size = answer * 4;
    if (size <= kClockMinimumSize) {
        Notice(hwnd, kClockTooSmallText);
        size = kClockMinimumSize;
    }
    ClockRecord& c = gClocks[slot];
    c.cy = size;
    // This brings no WM_SIZE, because ClockWndProc does not pass WM_WINDOWPOSCHANGED on, so the
    // image for the new size has to be rendered here.
    SetWindowPos(hwnd, nullptr, 0, 0, 6 * size, 2 * size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Render(hwnd, c);
    SaveClocks();
}

void AskForOpacity(HWND hwnd, int slot) {
    // Alpha 0 to 255 is shown as a percentage, rounded up on the way in and truncated on the way
    // out: 128 opens at 51, and an answer of 50 becomes 127. The early return on an unchanged
    // answer keeps 128 from drifting to 130.
    const int opening = static_cast<int>(std::ceil(gClocks[slot].alpha / 2.55));
    const int answer = SliderAnswer(hwnd, opening);
    if (answer == opening || !StillThere(hwnd, slot)) return;
    int alpha = std::min(static_cast<int>(answer * 2.55), 255);
    if (alpha <= kClockMinimumAlpha) {
        Notice(hwnd, kClockTooFaintText);
        alpha = kClockMinimumAlpha;
    }
    ClockRecord& c = gClocks[slot];
    c.alpha = alpha;
    Render(hwnd, c);
    SaveClocks();
}

void AskForColour(HWND hwnd, int slot) {
    const std::uint32_t colour = AskWidgetColour(hwnd, gClockDialogColour, gClockCustomColours);
    if (!StillThere(hwnd, slot)) return;
    ClockRecord& c = gClocks[slot];
    c.coltxt = colour;
    Render(hwnd, c);
    SaveClocks();
}

// The box's answer, or nothing when it was closed with its close mark.
std::optional<std::wstring> AskForText(HWND hwnd, int fileButton, const std::wstring& text) {
    ShowEditDialog(hwnd, nullptr, fileButton, 0, text.c_str(), 1, 0, 0);
    if (!gEditDialogResult || std::wstring(gEditDialogResult) == kEditDialogCancelled) return std::nullopt;
    return std::wstring(gEditDialogResult);
}

void AskForFamily(HWND hwnd, int slot) {
    const auto answer = AskForText(hwnd, 0, gClocks[slot].FontFamily);
    if (!answer || !StillThere(hwnd, slot)) return;
    ClockRecord& c = gClocks[slot];
    c.FontFamily = *answer;
    Render(hwnd, c);
    SaveClocks();
}

void AskForLink(HWND hwnd, int slot) {
    const auto answer = AskForText(hwnd, 1, gClocks[slot].launch);
    if (!answer || !StillThere(hwnd, slot)) return;
    ClockRecord& c = gClocks[slot];
    c.launch = *answer;
    Render(hwnd, c);
    SaveClocks();
}

void DestroyClock(HWND hwnd) { DestroyWidgetWindow(hwnd, kClockTimerMinute); }

// Gives the slot up: enable 0 marks it free, and the record is saved before the window goes.
// Alpha, colour and font family keep their values.
void DeleteClock(HWND hwnd, int slot) {
    if (!StillThere(hwnd, slot)) return;
    ClockRecord& c = gClocks[slot];
    c.x = 100;
    c.y = 100;
    c.cy = 100;
    c.launch = L"NULL";
    c.theme = 0;
    c.enable = 0;
    SaveClocks();
    DestroyClock(hwnd);
}

// The system's move loop takes the button's release: a press that moved nothing is
// the click.
void OnLButtonDown(HWND hwnd, ClockRecord& c) {
    OutputDebugStringW(L"!!!");
    RECT before{};
    GetWindowRect(hwnd, &before);
    POINT screen{};
    GetCursorPos(&screen);
    // Posing as a press on the caption starts the system's move loop, and the call returns only
    // when that loop ends. The window may be gone by then, hence the IsWindow test below.
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    RECT after{};
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &after) || !EqualRect(&before, &after)) return;
    // Set before the launch, so that a button-up arriving later does not launch a second time; the
    // next WM_LBUTTONUP clears it.
    gClockPressHandled = hwnd;
    RunWidgetLaunch(hwnd, c.launch);
}

void OnRightDoubleClick(HWND hwnd, ClockRecord& c) {
    // A faint clock is hard to find: shown nearly opaque until its next rendering.
    if (c.alpha > kClockFaintAlpha) return;
    c.lifted = 1;
    Render(hwnd, c);
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* create) {
    // Returning -1 makes CreateWindowExW fail with a null handle, which CreateClockWindow reports
    // as 0.
    if (!TakeWidgetSlot(hwnd, create)) return -1;
    const int slot = WidgetSlotOf(hwnd);
    gClocks[slot].enable = 1;
    ArmMinuteTimer(hwnd, kClockTimerMinute);
    return 0;
}

LRESULT OnWindowPosChanged(HWND hwnd, ClockRecord& c, const WINDOWPOS* pos) {
    // With enable off the position is ignored, so a late move of a clock being deleted cannot
    // overwrite the 100, 100 that DeleteClock stored.
    if ((pos->flags & SWP_NOMOVE) || c.enable != 1) return 0;
    // TakePosition comes first so that the record follows the window during a drag too; only the
    // save waits for WM_EXITSIZEMOVE.
    if (TakePosition(hwnd, c) && gClockInSizeMove != hwnd) SaveClocks();
    return 0;
}

}  // namespace

int ClockSlotOf(HWND hwnd) { return WidgetSlotOf(hwnd); }

int CreateClockWindow(int slot, int force) {
    if (!pv::IsWidgetSlot(slot)) return 0;
    RegisterClockClass();
    // Loading comes before the record is used, since the position and size below are taken from
    // it. A free slot is no failure, hence 1.
    if (force != 1 && LoadClock(slot) != pv::kSlotInUse) return 1;
    PumpMessagesFor(1);
    ClockRecord& c = gClocks[slot];
    // The window is six text sizes wide and two high: a cy of 100 gives 600 x 200. The slot number
    // travels in the creation parameter and reaches OnCreate through CREATESTRUCTW.
    HWND hwnd = CreateWindowExW(0, kClockClass, kClockTitle, WS_OVERLAPPEDWINDOW, c.x, c.y, 6 * c.cy, 2 * c.cy,
                                nullptr, nullptr, gInstance, reinterpret_cast<void*>(static_cast<INT_PTR>(slot)));
    if (!hwnd) return 0;
    // The order matters: Render skips a window that still has its caption, and UpdateLayeredWindow
    // works only once WS_EX_LAYERED is set. The window is shown last, with its image already in
    // place.
    pv::StripWindowFrame(hwnd);
    MakeBottomToolWindow(hwnd, WS_EX_LAYERED);
    Render(hwnd, c);
    ShowWidgetAtBottom(hwnd);
    return 1;
}

bool RefuseNewClockAtLimit() {
    // Slots not yet read have to be loaded first, or one that is used in the file could pass for
    // free.
    ReadUnreadClocks();
    if (pv::SmallestFreeSlot(gClocks)) return false;
    ShowWidgetNotice(300, 300, kWidgetLimitText);
    return true;
}

int CreateNewClock(int x, int y, int size) {
    if (!ClocksFileExists()) SaveClocks();
    // The table in memory is the truth; only slots never read in this run come from the file.
    ReadUnreadClocks();
    const int slot = pv::SmallestFreeSlot(gClocks);
    if (!slot) {
        ShowWidgetNotice(300, 300, kWidgetLimitText);
        return 0;
    }
    // Alpha, font family and launch are not set here, so the new clock takes whatever the record
    // already holds.
    ClockRecord& c = gClocks[slot];
    c.x = x;
    c.y = y;
    c.cy = std::clamp(size, kClockMinimumSize, kClockMaximumSize);
    c.coltxt = kNewColour;
    c.theme = 0;
    c.enable = 1;
    // Marks the slot as read, so that a later ReadUnreadClocks does not replace these values with
    // the file's.
    c.fileRead = 1;
    // Force 1 skips LoadClock, which would read the slot from a file that does not have the new
    // values until the save below.
    CreateClockWindow(slot, 1);
    OutputDebugStringW((std::to_wstring(slot) + L"\n").c_str());
    SaveClocks();
    ShowWidgetCreatedTip();
    return slot;
}

void ConnectClockPlacement() {
    gPlacementClockCreator = [](int x, int y, int size) { CreateNewClock(x, y, size); };
    gPlacementClockRefused = RefuseNewClockAtLimit;
}

void OpenClockMenu(HWND hwnd, int slot) {
    PopupMenuDescriptor menu;
    menu.height = kMenuHeight;
    menu.closeMode = kMenuShadowed;
    const struct {
        const wchar_t* text;
        void (*action)(HWND, int);
    } rows[] = {
        {L"大小", AskForSize},     {L"不透明度", AskForOpacity}, {L"颜色", AskForColour},
        {L"字体系列", AskForFamily}, {L"链接", AskForLink},       {L"删除", DeleteClock},
    };
    for (int i = 0; i < 6; ++i) {
        menu.itemTexts[i + 1] = rows[i].text;
        // Window, slot and action are copied into the callback, so it does not depend on this
        // function's locals when a row is clicked.
        menu.itemCallbacks[i + 1] = [hwnd, slot, action = rows[i].action] {
            if (StillThere(hwnd, slot)) action(hwnd, slot);
            return 0;
        };
    }
    ShowPopupMenu(hwnd, menu);
}

LRESULT CALLBACK ClockWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Handled before the slot lookup, because the window has no slot until OnCreate has taken one.
    case WM_CREATE:
        return OnCreate(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_ERASEBKGND:
        return 0;
    // The default answer to a double click on the caption would maximise the window.
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_WINDOWPOSCHANGING:
        // Rewrites a requested stacking change before it takes effect, so activating the clock
        // does not raise it over other windows.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The image comes from UpdateLayeredWindow. This pair only validates the update region;
        // without it Windows would keep sending WM_PAINT.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    const int slot = ClockSlotOf(hwnd);
    if (!slot) return DefWindowProcW(hwnd, message, wParam, lParam);
    ClockRecord& c = gClocks[slot];
    switch (message) {
    case WM_SIZE:
        Render(hwnd, c);
        TakePosition(hwnd, c);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(hwnd, c, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_TIMER:
        if (wParam == kClockTimerMinute) {
            // The timer is armed anew on each tick. A tick that comes before the minute has turned
            // draws nothing and waits for the next one.
            ArmMinuteTimer(hwnd, kClockTimerMinute);
            SYSTEMTIME now{};
            GetLocalTime(&now);
            if (now.wMinute != c.shownMinute) Render(hwnd, c);
        }
        return 0;
    case WM_TIMECHANGE:
        ArmMinuteTimer(hwnd, kClockTimerMinute);
        // Rendered without comparing minutes: a change from 10:15 to 11:15 leaves the minute
        // equal, and the timer's test would miss it.
        Render(hwnd, c);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(hwnd, c);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
        // A press that went through the move loop has had its click already.
        if (std::exchange(gClockPressHandled, nullptr) != hwnd) RunWidgetLaunch(hwnd, c.launch);
        return 0;
    case WM_RBUTTONUP:
        OpenClockMenu(hwnd, slot);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRightDoubleClick(hwnd, c);
        return 0;
    case WM_ENTERSIZEMOVE:
        gClockInSizeMove = hwnd;
        return 0;
    case WM_MOVING:
        return 0;
    case WM_EXITSIZEMOVE:
        gClockInSizeMove = nullptr;
        TakePosition(hwnd, c);
        SaveClocks();
        return 0;
    case WM_CLOSE:
        // Closing changes no field and saves nothing here, unlike DeleteClock, which gives the
        // slot up.
        DestroyClock(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kClockTimerMinute);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
