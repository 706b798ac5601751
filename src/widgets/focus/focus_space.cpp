/*
 * Shows a full-screen, topmost page with a clock, a stopwatch, a countdown, the current task and a
 * to-do list over a blurred desktop. Opening resets the page to its loading state; the created
 * message then lets the first paint build the snapshot and fade it in, after which the main page
 * is painted. Each main-page paint places and attaches the controls of the current tab again, and
 * mouse moves go to those controls before the tabs and buttons of the top strip. The clocks live
 * outside the window, and SyncFocusSpaceClocks copies their readings into the globals used for
 * drawing.
 */
#include "widgets/focus/focus_space.h"

#include <cmath>
#include <cwchar>

#include "shell/launch_router.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/windows_version.h"
#include "ui/windows/backdrop_viewers.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/time_selector.h"
#include "ui/windows/window_animations.h"
#include "widgets/focus/focus_todo_list.h"
#include "widgets/focus/task_block.h"

HWND gFocusSpaceWindow = nullptr;
WindowDescriptor gFocusSpaceDescriptor;
KestrixControlContainer gFocusSpaceControls;
int gFocusSpaceTab = 0;
// Alpha of the dark veil over the backdrop. It is stored on the 0..255 scale, while the slider
// works in percent.
int gFocusSpaceMaskAlpha = 30;
const wchar_t* gFocusSpacePage = L"Loading";
HDC gFocusSpaceSnapshotDc = nullptr;
BYTE gFocusSpaceSnapshotBuilt = 0;
BYTE gFocusSpaceReady = 0;
// 0 from the created message until the fade-in has ended. Meanwhile mouse moves and timer ticks
// are ignored.
BYTE gFocusSpaceBackdropShown = 1;
// The minute at the last paint; the timer compares it with the present one to decide whether the
// clock header needs redrawing.
std::uint16_t gFocusSpaceShownMinute = 0;

FocusStopwatch gFocusStopwatch;
FocusCountdown gFocusCountdown;
// Copies of the two clocks' states, refreshed by SyncFocusSpaceClocks. Change the clock objects
// and then sync, because a value written here is overwritten by the next sync.
BYTE gStopwatchRunning = 0;
int gStopwatchHours = 0, gStopwatchMinutes = 0, gStopwatchSeconds = 0;
BYTE gCountdownRunning = 0;
int gCountdownSeconds = 0;

std::function<std::uint64_t()> gFocusTickCount = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
std::function<SYSTEMTIME()> gFocusLocalTime;
std::function<void()> gFocusCountdownBeep = [] { MessageBeep(0); };

SYSTEMTIME FocusLocalTime() {
    if (gFocusLocalTime) return gFocusLocalTime();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

namespace {

constexpr wchar_t kPageLoading[] = L"Loading";
constexpr wchar_t kPageMain[] = L"Main";
constexpr COLORREF kLight = 0xF4F4F4;
// A COLORREF is laid out as 0x00BBGGRR, so this is red 0x9E, green 0x8E and blue 0xFA.
constexpr COLORREF kAccent = 0xFA8E9E;
constexpr COLORREF kVeil = 0x141414;
// The three labels are drawn as one string, so its spacing has to agree with the 86-pixel step
// that the marker bar and the click boxes use.
constexpr wchar_t kTabLabels[] = L"通用          计时          待办";

Components::OpenSpace::Timer gFocusSpaceTimer;
Components::OpenSpace::CountDown gFocusSpaceCountDown;

// The part of the client area the current paint draws; the veil is blended over it only.
RECT gPaintArea{};
// The snapshot's bitmap, selected into gFocusSpaceSnapshotDc.
HBITMAP gSnapshotBitmap = nullptr;
// The bitmap the snapshot DC was created with. It has to be selected back before the snapshot's
// own bitmap is deleted.
HGDIOBJ gSnapshotDisplaced = nullptr;

// Compares the text and not the pointers, since equal literals in different places need not share
// an address.
bool IsPage(const wchar_t* page) { return gFocusSpacePage && std::wcscmp(gFocusSpacePage, page) == 0; }

std::uint64_t Now() { return gFocusTickCount ? gFocusTickCount() : static_cast<std::uint64_t>(GetTickCount64()); }

// Also cleans up a half-built snapshot, so each handle is tested by itself. The bitmap is
// deselected first because GDI does not delete one that is selected into a DC.
void DeleteSnapshot() {
    if (!gFocusSpaceSnapshotDc) return;
    if (gSnapshotDisplaced) SelectObject(gFocusSpaceSnapshotDc, gSnapshotDisplaced);
    if (gSnapshotBitmap) DeleteObject(gSnapshotBitmap);
    DeleteDC(gFocusSpaceSnapshotDc);
    gFocusSpaceSnapshotDc = nullptr;
    gSnapshotBitmap = nullptr;
    gSnapshotDisplaced = nullptr;
}

void InvalidateControl(const Kestrix::KestrixControl& c) {
    if (!gFocusSpaceWindow) return;
    RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
    InvalidateRect(gFocusSpaceWindow, &r, FALSE);
}

void DrawReading(HDC dc, const Kestrix::KestrixControl& c, int seconds) {
    const FocusClockReading r = SplitFocusSeconds(seconds);
    wchar_t text[48];
    swprintf(text, 48, L"%02d:%02d:%02d", r.hours, r.minutes, r.seconds);
    DrawTextAlignedWithFont(dc, c.x, c.y, c.cx, c.cy, text, 80, L"Segoe UI Bold", 1, pv::PaletteText());
}

void DrawPanel(HDC dc, const Kestrix::KestrixControl& c, const wchar_t* title) {
    FillRectAlpha(dc, c.x, c.y, c.cx, c.cy, 140, pv::PaletteTone10());
    DrawTextAlignedWithFont(dc, c.x, c.y, c.cx, 40, title, 18, L"微软雅黑 Bold", 1, pv::PaletteText());
}

void DrawLabel(HDC dc, int x, int y, const wchar_t* text) {
    DrawTextAligned(dc, x, y, 100, 24, text, 18, 1, pv::PaletteText());
}

// The hover mark under a box of the top strip, drawn straight onto the window.
void DrawHoverMark(HWND window, int x, int width) {
    // While gMouseHovered is 1 the mark is already on the window. HandleFocusSpaceMouse sets it
    // back to 0 when the pointer is over nothing, and the repaint it then requests removes the
    // mark.
    if (gMouseHovered != 0) return;
    pv::WindowDc dc(window);
    RECT strip{x, 38, x + width, 40};
    pv::GdiBrush brush(CreateSolidBrush(kAccent));
    FillRect(dc.Get(), &strip, brush.Get());
    gMouseHovered = 1;
}

// Expects the control's rectangle to be set already and the container to have been reset to the
// current window and DC. The container keeps the bare pointer, so the control must outlive its
// place in controlRefs.
void Attach(Kestrix::KestrixControl* control, const std::function<void(HWND, HDC)>& attachAndDraw) {
    gFocusSpaceControls.PlaceInGrid(control);
    attachAndDraw(gFocusSpaceControls.window, gFocusSpaceControls.dc);
    gFocusSpaceControls.controlRefs.push_back(control);
}

// The backdrop fades in over what the first paint left, once per opening.
void FadeInBackdrop(HWND hwnd, HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (gFocusSpaceSnapshotDc) {
        for (int i = 1;; ++i) {
            // The curve starts at i = 1 with t = 0.22 and alpha 1, and reaches alpha 253 at i =
            // 80. At i = 81 the value is about 254.3 and the loop ends, leaving the last bit to
            // the opaque blend below.
            const double t = (i + 10) / 50.0;
            const double v = t < 1 ? 127.5 * t * t * t : 127.5 * (std::pow(t - 2, 3) + 2);
            if (v > 254) break;
            BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(v), 0};
            AlphaBlend(dc, 0, 0, client.right, client.bottom, gFocusSpaceSnapshotDc, 0, 0, client.right,
                       client.bottom, blend);
            PumpMessagesFor(10);
            // Pumping messages can close the window, and its destruction also deletes the
            // snapshot, so the loop must not draw again.
            if (!IsWindow(hwnd)) return;
        }
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
        AlphaBlend(dc, 0, 0, client.right, client.bottom, gFocusSpaceSnapshotDc, 0, 0, client.right, client.bottom,
                   blend);
    }
    // The flag has to be set before the next paint, because PaintFocusSpace switches to the main
    // page only when it is 1. This holds without a snapshot too, when there is nothing to fade.
    gFocusSpaceBackdropShown = 1;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Paints the update area only: a buffer of its size, drawn through a shifted origin.
void PaintArea(HWND hwnd, HDC hdc, const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    pv::MemoryCanvas canvas(hdc, w, h);
    if (!canvas.Ok()) return;
    // Lets PaintFocusSpace draw in client coordinates: with an area starting at (150, 140), that
    // point lands on the buffer's (0, 0). The origin goes back to zero before BitBlt, whose source
    // coordinates are subject to it as well.
    SetViewportOrgEx(canvas.Dc(), -area.left, -area.top, nullptr);
    gPaintArea = area;
    PaintFocusSpace(hwnd, canvas.Dc());
    SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
    BitBlt(hdc, area.left, area.top, w, h, canvas.Dc(), 0, 0, SRCCOPY);
}

void OnPaint(HWND hwnd) {
    gFocusSpaceShownMinute = FocusLocalTime().wMinute;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintArea(hwnd, hdc, ps.rcPaint);
    if (gFocusSpaceBackdropShown == 0) FadeInBackdrop(hwnd, hdc);
    EndPaint(hwnd, &ps);
}

void OnTimer(HWND hwnd) {
    if (gFocusSpaceBackdropShown != 1) return;
    UpdateCurrentTask();
    const SYSTEMTIME now = FocusLocalTime();
    RECT client{};
    GetClientRect(hwnd, &client);
    if (now.wMinute != gFocusSpaceShownMinute) {
        // Covers what DrawFocusSpaceClockHeader draws from (right - 600, top + 140): the date line
        // ends 2 + 400 pixels to the right and 125 + 100 pixels down, giving right - 198 and top +
        // 365. Change both together.
        RECT header{client.right - 600, client.top + 140, client.right - 198, client.top + 365};
        InvalidateRect(hwnd, &header, FALSE);
    }
    // The old readings are taken before the sync so that only a panel whose reading changed is
    // repainted.
    const int stopwatch = gStopwatchHours * 3600 + gStopwatchMinutes * 60 + gStopwatchSeconds;
    const int countdown = gCountdownSeconds;
    const BYTE countdownRunning = gCountdownRunning;
    SyncFocusSpaceClocks();
    // Leaving after the sync and not before it keeps the countdown's end and its beep working on
    // the to-do tab.
    if (gFocusSpaceTab == 2) return;  // neither reading is shown
    if (stopwatch != gStopwatchHours * 3600 + gStopwatchMinutes * 60 + gStopwatchSeconds)
        InvalidateControl(gFocusSpaceTimer);
    // The running flag counts as well, because a countdown stops by itself at zero and its button
    // label then changes.
    if (countdown != gCountdownSeconds || countdownRunning != gCountdownRunning) InvalidateControl(gFocusSpaceCountDown);
}

void OnCreated(HWND hwnd) {
    // From here on a paint may build the snapshot, and the one requested below also runs the
    // fade-in.
    gFocusSpaceBackdropShown = 0;
    gFocusSpaceReady = 1;
    InvalidateRect(hwnd, nullptr, FALSE);
    SetTimer(hwnd, kFocusSpaceTimer, 1000, nullptr);
}

void OnDestroy(HWND hwnd) {
    KillTimer(hwnd, kFocusSpaceTimer);
    // The handles are cleared only if they still name this window. The clocks are left alone, so a
    // running one keeps its start tick while the page is closed.
    if (gFocusSpaceWindow == hwnd) gFocusSpaceWindow = nullptr;
    if (gTaskBlock.window == hwnd) gTaskBlock.window = nullptr;
    gFocusSpaceControls.Reset(nullptr, nullptr);
    DeleteSnapshot();
}

bool InBox(HWND window, int x, int y, int width, int height) { return IsCursorOver(window, x, y, width, height) != 0; }

}  // namespace

bool SyncFocusSpaceClocks() {
    // One tick value serves both clocks, so their readings belong to the same moment.
    const std::uint64_t now = Now();
    const FocusClockReading r = gFocusStopwatch.Reading(now);
    // Advance comes first in the condition so that the countdown is stopped even with no beep set.
    // It also has to precede the Running() calls below, which would otherwise still report a
    // finished countdown as running.
    if (gFocusCountdown.Advance(now) && gFocusCountdownBeep) gFocusCountdownBeep();
    const int left = gFocusCountdown.SecondsLeft(now);
    // Compared before the copies are overwritten; afterwards there would be no difference to find.
    const bool changed = r.hours != gStopwatchHours || r.minutes != gStopwatchMinutes ||
                         r.seconds != gStopwatchSeconds || left != gCountdownSeconds ||
                         gStopwatchRunning != (gFocusStopwatch.Running() ? 1 : 0) ||
                         gCountdownRunning != (gFocusCountdown.Running() ? 1 : 0);
    gStopwatchRunning = gFocusStopwatch.Running() ? 1 : 0;
    gStopwatchHours = r.hours;
    gStopwatchMinutes = r.minutes;
    gStopwatchSeconds = r.seconds;
    gCountdownRunning = gFocusCountdown.Running() ? 1 : 0;
    gCountdownSeconds = left;
    return changed;
}

void RepaintFocusSpace() {
    if (gFocusSpaceWindow) InvalidateRect(gFocusSpaceWindow, nullptr, FALSE);
}

namespace Components::OpenSpace {

void Timer::AttachAndDraw(HWND newWindow, HDC newDc) {
    window = newWindow;
    Draw(newDc);
}

void Timer::Draw(HDC target) {
    DrawPanel(target, *this, L"计时器");
    if (hovered) DrawLabel(target, x + cx - 100, y + cy - 30, *running ? L"重置" : L"开始计时");
    DrawReading(target, *this, gStopwatchHours * 3600 + gStopwatchMinutes * 60 + gStopwatchSeconds);
}

// Returns -1 with the pointer outside the panel and 0 when the panel takes the event.
// HandleFocusSpaceMouse goes on to the top strip only after -1.
int Timer::HandleMouse() {
    if (!InBox(window, x, y, cx, cy)) {
        hovered = 0;
        return -1;
    }
    // The same corner in which Draw puts the label. One button does both jobs: a running stopwatch
    // goes back to zero, a stopped one starts from zero.
    if (gMouseClicked == 1 && InBox(window, x + cx - 100, y + cy - 30, 100, 30)) {
        if (gFocusStopwatch.Running())
            gFocusStopwatch.Reset();
        else
            gFocusStopwatch.Start(Now());
        // Draw reads the copied values, so they must be refreshed before the repaint.
        SyncFocusSpaceClocks();
        InvalidateControl(*this);
    }
    // A click elsewhere in the panel is used up too, so it cannot act on something else later.
    gMouseClicked = 0;
    // Limits the hover repaint to the first move over the panel; further moves find gMouseHovered
    // at 1.
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        hovered = 1;
        InvalidateControl(*this);
    }
    return 0;
}

void CountDown::AttachAndDraw(HWND newWindow, HDC newDc) {
    window = newWindow;
    Draw(newDc);
}

void CountDown::Draw(HDC target) {
    DrawPanel(target, *this, L"倒计时");
    if (hovered) {
        // The left button sets a time at zero and resets otherwise. The right one pauses a running
        // countdown or starts a stopped one, and has no label when nothing is left.
        DrawLabel(target, x, y + cy - 30, *seconds == 0 ? L"设置时间" : L"重置");
        if (*running)
            DrawLabel(target, x + cx - 100, y + cy - 30, L"暂停");
        else if (*seconds > 0)
            DrawLabel(target, x + cx - 100, y + cy - 30, L"开始计时");
    }
    DrawReading(target, *this, *seconds);
}

int CountDown::HandleMouse() {
    if (!InBox(window, x, y, cx, cy)) {
        hovered = 0;
        return -1;
    }
    if (gMouseClicked == 1) {
        // Used up before any action, so that a mouse message handled while the time selector is
        // open does not see the same click again.
        gMouseClicked = 0;
        // Ends a countdown that ran out since the last tick. Without this, Pause would store zero
        // and stop it, and Advance would never report the end.
        SyncFocusSpaceClocks();
        if (InBox(window, x + cx - 100, y + cy - 30, 100, 30)) {
            if (gFocusCountdown.Running()) {
                gFocusCountdown.Pause(Now());
                SyncFocusSpaceClocks();
                InvalidateControl(*this);
                return 0;
            }
            // With no time left Start does nothing, which fits the missing label.
            gFocusCountdown.Start(Now());
            SyncFocusSpaceClocks();
            InvalidateControl(*this);
        } else if (InBox(window, x + 2, y + cy - 30, 100, 30)) {
            if (*seconds == 0) {
                // Stays 0 if the selector writes nothing, and Set(0) then leaves the countdown
                // empty. A chosen time is set but not started; that takes a click on the right
                // button.
                int answer = 0;
                ShowTimeSelector(&answer, window);
                gFocusCountdown.Set(answer);
                SyncFocusSpaceClocks();
                InvalidateControl(*this);
                return 0;
            }
            gFocusCountdown.Reset();
            SyncFocusSpaceClocks();
            InvalidateControl(*this);
        }
    }
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        hovered = 1;
        InvalidateControl(*this);
    }
    return 0;
}

}  // namespace Components::OpenSpace

void AttachFocusSpaceCountDown() {
    Attach(&gFocusSpaceCountDown, [](HWND w, HDC dc) { gFocusSpaceCountDown.AttachAndDraw(w, dc); });
}

void AttachFocusSpaceTimer() {
    Attach(&gFocusSpaceTimer, [](HWND w, HDC dc) { gFocusSpaceTimer.AttachAndDraw(w, dc); });
}

void AttachFocusSpaceAddNewTodo() {
    Attach(&gFocusSpaceAddNewTodo, [](HWND w, HDC dc) { gFocusSpaceAddNewTodo.AttachAndDraw(w, dc); });
}

void BuildBlurredDesktopSnapshot(HWND window) {
    DeleteSnapshot();
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    pv::WindowDc windowDc(window);
    gFocusSpaceSnapshotDc = CreateCompatibleDC(windowDc.Get());
    if (!gFocusSpaceSnapshotDc) return;
    // Made from the window's DC and not the new memory DC, which still holds a monochrome bitmap
    // and would give a monochrome copy.
    gSnapshotBitmap = CreateCompatibleBitmap(windowDc.Get(), w, h);
    if (!gSnapshotBitmap) {
        DeleteSnapshot();
        return;
    }
    gSnapshotDisplaced = SelectObject(gFocusSpaceSnapshotDc, gSnapshotBitmap);
    PaintDesktop(gFocusSpaceSnapshotDc);
    BlurDcArea(gFocusSpaceSnapshotDc, 10, 1, true, 0, 0, w, h);
}

void DrawFocusSpaceClockHeader(HDC dc, int x, int y) {
    const SYSTEMTIME now = FocusLocalTime();
    wchar_t text[64];
    swprintf(text, 64, L"%02d : %02d", now.wHour, now.wMinute);
    DrawTextAlignedWithFont(dc, x, y, 400, 120, text, 100, L"Segoe UI Bold", 2, kLight);
    swprintf(text, 64, L"%02d年%02d月%02d日", now.wYear, now.wMonth, now.wDay);
    DrawTextAlignedWithFont(dc, x + 2, y + 125, 400, 100, text, 30, L"Segoe UI Bold", 2, kLight);
}

void DrawFocusSpaceTabs(HDC dc, const RECT& client) {
    const int r = client.right;
    DrawCrossMark(dc, r - 40, 0, 40, 40, 12, kLight);
    {
        // The inner block ends the selection before the pen is deleted, as locals are destroyed in
        // reverse order. LineTo omits its end point, so the strokes stop at r - 66 and r - 65 in
        // row 24 and meet as a chevron.
        pv::GdiPen pen(CreatePen(PS_SOLID, 1, kLight));
        pv::SelectedObject use(dc, pen.Get());
        MoveToEx(dc, r - 74, 16, nullptr);
        LineTo(dc, r - 65, 25);
        MoveToEx(dc, r - 57, 16, nullptr);
        LineTo(dc, r - 66, 25);
    }
    DrawTextAlignedWithFont(dc, 40, 0, 320, 80, kTabLabels, 18, L"微软雅黑 Bold", 0, pv::PaletteText());
    // Tab 1 gives 121 to 166. HandleFocusSpaceMouse uses the same start and 45-pixel width for its
    // click boxes.
    RECT bar{86 * gFocusSpaceTab + 35, 60, 86 * gFocusSpaceTab + 80, 65};
    pv::GdiBrush brush(CreateSolidBrush(kAccent));
    FillRect(dc, &bar, brush.Get());
}

void PaintFocusSpace(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const int W = client.right - client.left, H = client.bottom - client.top, R = client.right;
    // Until a snapshot has been built the plain desktop picture serves as the background, and the
    // loading text goes on top of it.
    if (gFocusSpaceSnapshotBuilt == 0) PaintDesktop(dc);
    // Has to come before the first Attach, which takes its window and DC from the container.
    gFocusSpaceControls.Reset(window, dc);
    SyncFocusSpaceClocks();

    // This branch copies the backdrop directly and goes to the main page at once, with no snapshot
    // and so no fade.
    if (gLegacyWindows) {
        pv::CopyBackdrop(window, dc, 0, 0, W, H, 0, 0);
        gFocusSpaceSnapshotBuilt = 1;
        gFocusSpacePage = kPageMain;
    } else if (gFocusSpaceReady == 1) {
        if (gFocusSpaceSnapshotBuilt == 0) BuildBlurredDesktopSnapshot(window);
        gFocusSpaceSnapshotBuilt = 1;
        // In the first paint after creation this is still 0, so the page stays at loading while
        // OnPaint fades the new snapshot in. The following paint gets here.
        if (gFocusSpaceBackdropShown == 1) {
            if (gFocusSpaceSnapshotDc) BitBlt(dc, 0, 0, W, H, gFocusSpaceSnapshotDc, 0, 0, SRCCOPY);
            gFocusSpacePage = kPageMain;
        }
    }
    if (IsPage(kPageLoading))
        DrawTextAlignedWithFont(dc, 0, 0, W, H, L"加载中...", 32, L"Segoe UI", 1, kLight);
    if (!IsPage(kPageMain)) return;

    // A slider value of 5 gives alpha 12 and no veil, while 6 gives 15 and is drawn.
    if (gFocusSpaceMaskAlpha > 14) {
        RECT veil{};
        // An empty intersection, as when no paint area has been set, falls back to the whole
        // client area.
        if (!IntersectRect(&veil, &client, &gPaintArea)) veil = client;
        FillRectAlpha(dc, veil.left, veil.top, veil.right - veil.left, veil.bottom - veil.top, gFocusSpaceMaskAlpha,
                      kVeil);
    }
    DrawFocusSpaceClockHeader(dc, R - 600, client.top + 140);

    const int tab = gFocusSpaceTab;
    // Tab 0 shows everything, tab 1 the clocks and tab 2 the to-do list. The current task appears
    // on each of them.
    if (tab == 0 || tab == 1) {
        gFocusSpaceCountDown.SetRect(150, 420, 550, 250);
        AttachFocusSpaceCountDown();
        gFocusSpaceTimer.SetRect(150, 140, 550, 250);
        AttachFocusSpaceTimer();
    }
    if (tab == 0)
        gTaskBlock.SetRect(150, 700, 550, 100);
    else
        gTaskBlock.SetRect(R - 600, 420, 550, 100);
    Attach(&gTaskBlock, [](HWND w, HDC d) { gTaskBlock.AttachAndDraw(w, d); });

    if (tab == 0 || tab == 2) {
        const bool any = !FocusSpaceTodoList.empty();
        if (tab == 0)
            gFocusSpaceAddNewTodo.SetRect(any ? R - 200 : R - 600, any ? 350 : 420, any ? 100 : 500, 50);
        else
            gFocusSpaceAddNewTodo.SetRect(150, any ? 150 : 220, any ? 100 : 500, 50);
        AttachFocusSpaceAddNewTodo();
        for (std::size_t i = 0; i < FocusSpaceTodoList.size(); ++i) {
            Components::OpenSpace::SimpleTodoList* row = FocusSpaceTodoList[i].get();
            const int n = static_cast<int>(i);
            // Renewed on each paint, so the index follows the row's position after the list has
            // changed.
            row->index = n;
            if (tab == 0)
                row->SetRect(R - 600, 420 + 70 * n, 500, 50);
            else
                row->SetRect(150, 220 + 70 * n, 650, 50);
            Attach(row, [row](HWND w, HDC d) { row->AttachAndDraw(w, d); });
        }
    }
    DrawFocusSpaceTabs(dc, client);
}

void HandleFocusSpaceMouse(HWND window, LPARAM point) {
    BeginFocusDispatch();
    const int taken = gFocusSpaceControls.Dispatch();
    EndFocusDispatch();
    // A control's handler may have closed the window, so it is checked before its handle is used
    // again.
    if (taken != -1 || !IsWindow(window)) return;

    RECT client{};
    GetClientRect(window, &client);
    const int R = client.right;
    if (gMouseClicked == 1) {
        for (int tab = 0; tab < 3; ++tab) {
            if (InBox(window, 35 + 86 * tab, 0, 45, 70)) {
                gMouseClicked = 0;
                gFocusSpaceTab = tab;
                InvalidateRect(window, nullptr, FALSE);
                return;
            }
        }
    }
    if (IsMessagePointInRect(window, R - 40, 0, 40, 40, nullptr, point)) {
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            // The fade needs a living window, so destruction comes after it, and the return keeps
            // the code below from using the dead handle.
            FadeOutWindow(window);
            DestroyWindow(window);
            return;
        }
        DrawHoverMark(window, R - 40, 40);
        return;
    }
    if (InBox(window, R - 82, 0, 35, 40)) {
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            PopupMenuDescriptor menu;
            menu.offsetX = -100;
            menu.itemTexts[1] = L"遮罩混合";
            menu.itemCallbacks[1] = [] {
                ChooseFocusSpaceMaskAlpha();
                return 0;
            };
            ShowPopupMenu(nullptr, menu);
            InvalidateRect(window, nullptr, FALSE);
            return;
        }
        DrawHoverMark(window, R - 82, 35);
        return;
    }
    // Reached when the pointer is over no control, close button or menu button. The controls have
    // cleared their own hovered flags by now, so one repaint removes their labels and the strip's
    // marks.
    if (gMouseHovered == 1) {
        gMouseHovered = 0;
        InvalidateRect(window, nullptr, FALSE);
    }
}

void ChooseFocusSpaceMaskAlpha() {
    if (!gFocusSpaceWindow) return;
    // Alpha 30 is 11.76 percent and opens the slider at 12; 12 * 2.55 is 30.6, which is cut back
    // to 30.
    const int opening = static_cast<int>(std::ceil(gFocusSpaceMaskAlpha / 2.55));
    ShowSliderPopup(gFocusSpaceWindow, opening);
    // An unchanged slider leaves the alpha as it is, so opening and closing it adds no rounding.
    if (gSliderResult != opening) gFocusSpaceMaskAlpha = static_cast<int>(gSliderResult * 2.55);
    RepaintFocusSpace();
}

void FadeInFocusSpace() {
    if (gFocusSpaceWindow) FadeInWindow(gFocusSpaceWindow);
}

LRESULT CALLBACK FocusSpaceWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated:
        OnCreated(hwnd);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == kFocusSpaceTimer) OnTimer(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        // Button clicks take effect here as well, through gMouseClicked, which the handlers test
        // during a mouse move.
        if (gFocusSpaceBackdropShown == 1) HandleFocusSpaceMouse(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        DeliverRightClick(hwnd, wParam, lParam);
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // Overriding the insertion position keeps other windows from being ordered above the page
        // by a move or an activation.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_CREATE:
        // Stored during creation, so that functions which test this handle work before
        // CreateWindowFromDescriptor returns.
        gFocusSpaceWindow = hwnd;
        return 0;
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        OnDestroy(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int OpenFocusSpace() {
    // A living window is shown again as it is, with its page, veil and snapshot kept; the resets
    // below are for a new one.
    if (gFocusSpaceWindow && IsWindow(gFocusSpaceWindow)) {
        CloseFloatWindow();
        ShowWindow(gFocusSpaceWindow, SW_SHOW);
        gTaskBlock.pinned = 0;
        return 0;
    }
    WindowDescriptor& d = gFocusSpaceDescriptor;
    d.hInstance = GetModuleHandleW(nullptr);
    d.title = kFocusSpaceTitle;
    d.className = kFocusSpaceClass;
    d.wndProc = FocusSpaceWndProc;
    d.x = 0;
    d.y = 0;
    d.width = GetSystemMetrics(SM_CXSCREEN);
    d.height = GetSystemMetrics(SM_CYSCREEN);
    d.borderless = 1;
    d.notifyMainWindow = 0;
    d.afterShow = FadeInFocusSpace;
    gFocusSpaceSnapshotBuilt = 0;
    gFocusSpaceReady = 0;
    // Starts at 1 so that a paint arriving before the created message does not begin a fade
    // without a snapshot. The selected tab is not reset, so the page reopens on the last one used.
    gFocusSpaceBackdropShown = 1;
    gFocusSpaceMaskAlpha = 30;
    gFocusSpacePage = kPageLoading;
    // The list and the current task are loaded before the window exists, so its first main-page
    // paint can already use them.
    LoadFocusSpaceTodos();
    UpdateCurrentTask();
    CreateWindowFromDescriptor(d, [](HWND w) {
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    return 0;
}

void ConnectFocusSpace() {
    // The task block is prepared before the launch handler is set, since that handler can open the
    // page that draws it.
    InitFocusSpaceTaskBlock();
    gLaunchHandlers.openFocusSpace = [] { OpenFocusSpace(); };
}
