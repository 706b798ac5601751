/*
 * Runs the calendar windows from creation to deletion: moving, resizing, hovering, the side bar
 * and its dialogs. CalendarWndProc finds the slot bound to the window and hands each message to a
 * helper, which works on that slot's record in gCalendars. TakeGeometry copies the window's place
 * into the record and SaveCalendars writes the records out. The record's barOpen must change
 * before the window is resized, because the size messages arrive during the resize and read it.
 */
#include "widgets/calendars/calendar_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/app_window.h"
#include "ui/util/windows_version.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/window_animations.h"
#include "ui/windows/window_class.h"
#include "widgets/calendars/calendar_file.h"
#include "widgets/calendars/calendar_painter.h"
#include "widgets/calendars/calendar_record.h"
#include "widgets/slots/minute_timer.h"
#include "widgets/slots/slot_file.h"
#include "widgets/slots/widget_launch.h"
#include "widgets/slots/widget_notice.h"
#include "widgets/slots/widget_tip.h"
#include "widgets/slots/widget_window.h"

namespace {

constexpr int kResizeBorder = 5;
constexpr int kStripHeight = 20;
constexpr int kMoreBox = 20;
constexpr int kBarButton = 40;
// Pixels of exactly this colour become fully transparent in SetLayeredAlpha, whatever the alpha.
constexpr COLORREF kColourKey = RGB(0, 0, 0);
constexpr COLORREF kNewColour = 0xEF892D;
constexpr COLORREF kLimpidColour = 0xF4F4F4;
constexpr int kNewSide = 230;

// Set while the system's move or size loop runs: the file is written once, at its end.
HWND gCalendarInSizeMove = nullptr;

void DebugLine(const std::wstring& text) {
    OutputDebugStringW(text.c_str());
    OutputDebugStringW(L"\n");
}

void RegisterCalendarClass() {
    static bool registered = false;
    if (registered) return;
    // The flag takes the result of the registration, so a failed attempt is repeated at the next
    // creation.
    registered = pv::RegisterWindowClass(kCalendarClass, CalendarWndProc,
                                         {.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, .programIcon = true,
                                          .instance = gInstance});
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

void SetLayeredAlpha(HWND hwnd, int alpha) {
    SetLayeredWindowAttributes(hwnd, kColourKey, static_cast<BYTE>(alpha), LWA_COLORKEY | LWA_ALPHA);
}

// x, y from the window; cx, cy from the client, less the bar while it is out.
bool TakeGeometry(HWND hwnd, CalendarRecord& c) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const SIZE client = ClientSize(hwnd);
    // The record keeps the width of the face alone: a client 530 wide with the bar out is stored
    // as 380.
    const int cx = client.cx - (c.barOpen == 1 ? kCalendarBarWidth : 0);
    // Compared before the fields are overwritten; the answer tells OnWindowPosChanged whether the
    // file needs writing.
    const bool changed = r.left != c.x || r.top != c.y || cx != c.cx || client.cy != c.cy;
    c.x = r.left;
    c.y = r.top;
    c.cx = cx;
    c.cy = client.cy;
    return changed;
}

// The window is taller than its client by the frame rule's top pixel on the modern path.
int WindowHeightFor(int clientHeight) { return clientHeight + (gLegacyWindows ? 0 : 1); }

void ResizeClientWidth(HWND hwnd, int delta) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left + delta, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both branches set barOpen before resizing. SetWindowPos sends WM_WINDOWPOSCHANGED before it
// returns, and TakeGeometry then subtracts the bar or not by that flag. Opening a 380 wide
// calendar gives 530 - 150 = 380, so the stored width does not change. The window is opaque while
// the bar is out and takes its own alpha back afterwards.
void ToggleBar(HWND hwnd, CalendarRecord& c) {
    if (c.barOpen == 1) {
        c.barOpen = 0;
        ResizeClientWidth(hwnd, -kCalendarBarWidth);
        SaveCalendars();
        SetLayeredAlpha(hwnd, c.alpha);
    } else {
        c.barOpen = 1;
        SetLayeredAlpha(hwnd, 255);
        ResizeClientWidth(hwnd, kCalendarBarWidth);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool InRect(POINT p, int x, int y, int cx, int cy) { return p.x >= x && p.x < x + cx && p.y >= y && p.y < y + cy; }

void AskForLink(HWND hwnd, CalendarRecord& c) {
    ShowEditDialog(hwnd, nullptr, 1, 0, L"", 1, 0, 0);
    // No result or the cancel marker leaves the old link in place.
    if (gEditDialogResult && std::wstring(gEditDialogResult) != kEditDialogCancelled) c.launch = gEditDialogResult;
}

void AskForOpacity(HWND hwnd, CalendarRecord& c) {
    // The slider works in percent and the record in 1..255. An alpha of 128 opens at 51, and 51
    // would convert back to 130, so an untouched slider must return early or the alpha would creep
    // up each time.
    const int opening = static_cast<int>(std::ceil(c.alpha / 2.55));
    ShowSliderPopup(hwnd, opening);
    if (gSliderResult == opening) return;
    // A slider at 0 gives alpha 1, which keeps the window from vanishing altogether.
    c.alpha = std::max(static_cast<int>(gSliderResult * 2.55), kCalendarMinimumAlpha);
    c.alpha = std::min(c.alpha, 255);
}

void AskForColour(HWND hwnd, CalendarRecord& c) {
    c.coltxt = AskWidgetColour(hwnd, gCalendarDialogColour, gCalendarCustomColours);
}

void DestroyCalendar(HWND hwnd) { DestroyWidgetWindow(hwnd, kCalendarTimerMinute); }

void DeleteCalendar(HWND hwnd, int slot) {
    CalendarRecord& c = gCalendars[slot];
    // State 2 makes OnWindowPosChanged ignore the window during the fade, so that nothing it does
    // then reaches the record or the file.
    c.state = 2;
    FadeOutWindow(hwnd);
    c.state = 0;
    c.x = 100;
    c.y = 100;
    c.cx = 140;
    c.cy = 100;
    c.launch = L"NULL";
    c.theme = 0;
    // The slot is freed before the save, so the file records it as free, and the window goes last.
    c.enable = 0;
    c.barOpen = 0;
    SaveCalendars();
    DestroyCalendar(hwnd);
}

// The buttons are measured from the right edge w. With w = 530 the link button spans x 380..419,
// opacity 420..459, colour 460..499, and delete 380..529 at y 50..71. A click anywhere else just
// closes the bar, which also follows each of the three dialogs.
void OnBarClick(HWND hwnd, int slot, POINT p, int w) {
    CalendarRecord& c = gCalendars[slot];
    if (InRect(p, w - 150, 0, kBarButton, kBarButton)) AskForLink(hwnd, c);
    else if (InRect(p, w - 110, 0, kBarButton, kBarButton)) AskForOpacity(hwnd, c);
    else if (InRect(p, w - 70, 0, kBarButton, kBarButton)) AskForColour(hwnd, c);
    else if (InRect(p, w - 150, 50, 150, 22)) {
        DeleteCalendar(hwnd, slot);
        return;
    }
    // A dialog lets other messages run, so the window may have lost its slot meanwhile; the record
    // and window are touched again only if it still holds it.
    if (CalendarSlotOf(hwnd) != slot) return;
    c.barOpen = 0;
    ResizeClientWidth(hwnd, -kCalendarBarWidth);
    SetLayeredAlpha(hwnd, c.alpha);
    // Taken after the bar has been folded away, so the save below holds the final place and width.
    TakeGeometry(hwnd, c);
    DebugLine(std::to_wstring(c.x));
    SaveCalendars();
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT OnLButtonUp(HWND hwnd, int slot, LPARAM lParam) {
    CalendarRecord& c = gCalendars[slot];
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const SIZE size = ClientSize(hwnd);
    if (c.barOpen == 1) {
        OnBarClick(hwnd, slot, p, size.cx);
        return 0;
    }
    // The box in the top right corner acts as a right click, which makes ToggleBar open the bar.
    // The rest of the top strip is left to dragging, and only the area below it starts the link.
    if (InRect(p, size.cx - kMoreBox, 0, kMoreBox, kMoreBox)) {
        SendMessageW(hwnd, WM_RBUTTONUP, 0, lParam);
    } else if (InRect(p, 0, kStripHeight, size.cx, size.cy - kStripHeight)) {
        RunWidgetLaunch(hwnd, c.launch);
    }
    return 0;
}

LRESULT OnLButtonDown(HWND hwnd, const CalendarRecord& c, LPARAM lParam) {
    OutputDebugStringW(L"!!!");
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (c.barOpen == 0 && InRect(p, 0, 0, ClientSize(hwnd).cx - kMoreBox, kStripHeight)) {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        // Posing as a press on the caption starts the system's own move loop, so a window without
        // a title bar can be dragged. This message carries screen coordinates, hence the
        // conversion above.
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    return 0;
}

LRESULT OnNcHitTest(HWND hwnd, const CalendarRecord& c, WPARAM wParam, LPARAM lParam) {
    // With the bar out the custom resize edges are switched off.
    if (c.barOpen != 0) return DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &p);
    RECT r{};
    GetClientRect(hwnd, &r);
    const bool left = p.x < r.left + kResizeBorder;
    const bool right = p.x > r.right - kResizeBorder;
    const bool top = p.y < r.top + kResizeBorder;
    const bool bottom = p.y > r.bottom - kResizeBorder;
    // Corners come before edges because a corner point passes both edge tests: (2, 3) is within 5
    // pixels of the left and the top, and testing left alone first would give HTLEFT.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
}

LRESULT OnMouseMove(HWND hwnd, int slot, LPARAM lParam) {
    // A leave request is used up once it fires, so each move asks again. The WM_MOUSELEAVE that
    // follows repaints the top band and so removes the dots drawn below.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    HandleCalendarDayHover(hwnd, lParam, now, slot);
    if (gCalendars[slot].barOpen == 0) {
        pv::WindowDc dc(hwnd);
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone30()));
        const int right = ClientSize(hwnd).cx;
        // Three 3-pixel squares mark the box that opens the bar. They go straight to the window,
        // outside the paint path, and so last only until that area is painted again.
        for (int offset : {22, 16, 10}) {
            const RECT square{right - offset, 8, right - offset + 3, 11};
            FillRect(dc.Get(), &square, brush.Get());
        }
    }
    return 0;
}

void OnPaint(HWND hwnd, int slot) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // The window rectangle is in screen coordinates, which the see-through face needs to find its
    // part of the wallpaper.
    PaintBuffered(hwnd, dc, [&](HWND, HDC buffer) { PaintCalendar(buffer, slot, now, window, ClientSize(hwnd)); });
    EndPaint(hwnd, &ps);
}

// Answering 0 with the rectangle otherwise unchanged makes the client area fill the window. The
// one pixel taken off the top is the one WindowHeightFor adds: a record with cy 140 gets a window
// 141 high.
LRESULT OnNcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The modern path keeps no frame but the top pixel, which the system would otherwise
    // draw a caption over.
    if (!gLegacyWindows && wParam) reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += 1;
    return 0;
}

// Since this message is not passed to DefWindowProcW, the system sends no WM_SIZE or WM_MOVE for
// the change, so the geometry has to be taken here.
LRESULT OnWindowPosChanged(HWND hwnd, int slot, const WINDOWPOS* pos) {
    CalendarRecord& c = gCalendars[slot];
    if ((pos->flags & SWP_NOMOVE) && (pos->flags & SWP_NOSIZE)) return 0;
    if (c.enable != 1 || c.state == 2) return 0;
    // TakeGeometry stands first so that the record follows the window even during a drag; only the
    // save waits for WM_EXITSIZEMOVE.
    if (TakeGeometry(hwnd, c) && gCalendarInSizeMove != hwnd) SaveCalendars();
    return 0;
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* create) {
    // An answer of -1 makes CreateWindowExW return null, which CreateCalendarWindow reports as 0.
    if (!TakeWidgetSlot(hwnd, create)) return -1;
    const int slot = WidgetSlotOf(hwnd);
    SetLayeredAlpha(hwnd, gCalendars[slot].alpha);
    gCalendars[slot].enable = 1;
    ArmMinuteTimer(hwnd, kCalendarTimerMinute);
    return 0;
}

}  // namespace

int CalendarSlotOf(HWND hwnd) { return WidgetSlotOf(hwnd); }

int CreateCalendarWindow(int slot, int force) {
    if (!pv::IsWidgetSlot(slot)) return 0;
    RegisterCalendarClass();
    if (force != 1 && LoadCalendar(slot) != pv::kSlotInUse) return 1;
    PumpMessagesFor(1);
    const CalendarRecord& c = gCalendars[slot];
    // The slot travels as the creation parameter, from which WM_CREATE binds it to the window.
    HWND hwnd = CreateWindowExW(0, kCalendarClass, kCalendarTitle, WS_OVERLAPPEDWINDOW, c.x, c.y, c.cx,
                                WindowHeightFor(c.cy), nullptr, nullptr, gInstance,
                                reinterpret_cast<void*>(static_cast<INT_PTR>(slot)));
    if (!hwnd) return 0;
    if (gLegacyWindows) pv::StripWindowFrame(hwnd);
    MakeBottomToolWindow(hwnd, 0);
    ShowWidgetAtBottom(hwnd);
    return 1;
}

int CreateNewCalendar(const wchar_t* style) {
    // The table in memory is the truth; only slots never read in this run come from the file.
    ReadUnreadCalendars();
    const int slot = pv::SmallestFreeSlot(gCalendars);
    if (!slot) {
        ShowWidgetNotice(300, 300, kWidgetLimitText);
        return 0;
    }
    CalendarRecord& c = gCalendars[slot];
    c.cx = c.cy = kNewSide;
    c.barOpen = 0;
    if (style && std::wstring(style) == L"Limpid") {
        c.theme = 1;
        c.coltxt = kLimpidColour;
    } else {
        c.coltxt = kNewColour;
    }
    c.enable = 1;
    // Marks the record as read, so a later pass over the unread slots does not replace it with
    // what the file holds.
    c.fileRead = 1;
    // Force 1 skips LoadCalendar, which would read the slot from the file although the new record
    // has not been saved yet.
    CreateCalendarWindow(slot, 1);
    DebugLine(std::to_wstring(slot));
    SaveCalendars();
    ShowWidgetCreatedTip();
    return slot;
}

// Relies on the cell rectangles of the last layout; before the first one they are empty and match
// no point. The hover flag is global, so once a day is lit, a move straight onto its neighbour
// changes nothing until the pointer has crossed a gap.
void HandleCalendarDayHover(HWND hwnd, LPARAM point, const SYSTEMTIME& now, int slot) {
    CalendarRecord& c = gCalendars[slot];
    const POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const int days = DaysInMonth(now.wYear, now.wMonth);
    for (int d = 1; d <= days; ++d) {
        CalendarDayCell& cell = c.days[d];
        if (!InRect(p, cell.x, cell.y, cell.cx, cell.cy)) continue;
        if (gMouseClicked == 1) gMouseClicked = 0;
        if (gMouseHovered != 0) return;
        cell.colour = CalendarHoverColour(c.coltxt);
        InvalidateRect(hwnd, nullptr, FALSE);
        gMouseHovered = 1;
        return;
    }
    if (gMouseHovered == 1) {
        gMouseHovered = 0;
        // Today's cell turns plain here as well; LayOutCalendarDays gives it coltxt again.
        for (int d = 1; d <= days; ++d) c.days[d].colour = kCalendarCellColour;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

LRESULT CALLBACK CalendarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // These messages need no record. Some, such as WM_GETMINMAXINFO and WM_NCCALCSIZE, arrive
    // before WM_CREATE has bound a slot, so they must be answered before the slot test below.
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_NCCALCSIZE:
        return OnNcCalcSize(hwnd, wParam, lParam);
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {kCalendarMinimumSide, kCalendarMinimumSide};
        return 0;
    case WM_ERASEBKGND:
        // Claiming the background as erased avoids a flash before the buffered painting.
        return 1;
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_WINDOWPOSCHANGING:
        // Rewriting the order on each position change keeps a clicked or activated calendar
        // beneath the other windows.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    default:
        break;
    }
    const int slot = CalendarSlotOf(hwnd);
    if (!slot) return DefWindowProcW(hwnd, message, wParam, lParam);
    CalendarRecord& c = gCalendars[slot];
    switch (message) {
    case WM_PAINT:
        OnPaint(hwnd, slot);
        return 0;
    case WM_SIZE:
        TakeGeometry(hwnd, c);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(hwnd, slot, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_NCHITTEST:
        return OnNcHitTest(hwnd, c, wParam, lParam);
    case WM_TIMER:
        if (wParam == kCalendarTimerMinute) {
            ArmMinuteTimer(hwnd, kCalendarTimerMinute);
            SYSTEMTIME now{};
            GetLocalTime(&now);
            // A tick within the minute already shown causes no repaint.
            if (now.wMinute != c.shownMinute) InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_TIMECHANGE:
        ArmMinuteTimer(hwnd, kCalendarTimerMinute);
        // Repaints without comparing minutes, because a clock set forward by exactly a day shows
        // the same minute but another date.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, slot, lParam);
    case WM_MOUSELEAVE: {
        const RECT band{0, 0, ClientSize(hwnd).cx, 30};
        InvalidateRect(hwnd, &band, FALSE);
        return 0;
    }
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hwnd, c, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hwnd, slot, lParam);
    case WM_RBUTTONUP:
        ToggleBar(hwnd, c);
        return 0;
    case WM_ENTERSIZEMOVE:
        gCalendarInSizeMove = hwnd;
        return 0;
    case WM_MOVING:
        // The see-through face depends on where the window stands, so it is redrawn throughout the
        // drag.
        if (c.theme == 1) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_EXITSIZEMOVE:
        // The marker is cleared first; from here on position changes save at once again.
        gCalendarInSizeMove = nullptr;
        TakeGeometry(hwnd, c);
        SaveCalendars();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_CLOSE:
        // Unlike DeleteCalendar, this path leaves the record's enable as it is.
        DestroyCalendar(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kCalendarTimerMinute);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
