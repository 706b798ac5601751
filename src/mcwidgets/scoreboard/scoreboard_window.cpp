/*
 * Runs the desktop scoreboard: its window, rows, dragging, timers and saving. LoadScoreBoard fills
 * gBoardRows from the file or the defaults, and CreateScoreBoardWindow opens the window. The order
 * of gBoardRows is what counts; PaintScoreBoard derives index and position from it on each paint.
 * Mouse messages go through gScoreBoardPanel, or straight to a dragged row, to BoardItem, whose
 * handlers reorder the rows, save and redraw. Timers and the focus ticker redraw when LiveValues
 * differs from the texts of the last paint.
 */
#include "mcwidgets/scoreboard/scoreboard_window.h"

#include <algorithm>
#include <cmath>

#include "ui/app_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/util/cpu_usage.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "ui/windows/own_window.h"
#include "widgets/focus/focus_todo_list.h"
#include "widgets/focus/task_block.h"
#include "widgets/slots/slot_file.h"
#include "widgets/slots/widget_notice.h"

// In screen order, title first. The task row is kept apart in gBoardTodoRow, so it is neither
// saved nor a drop target.
std::vector<std::shared_ptr<BoardRow>> gBoardRows;
// The row being dragged, or a placeholder that draws nothing.
std::shared_ptr<BoardRow> gBoardHeldRow;
std::shared_ptr<BoardRow> gBoardTodoRow;
Kestrix::tarnel::D2DDCKestrixPanel gScoreBoardPanel;
WindowDescriptor gScoreBoardDescriptor;
WindowDescriptor gBoardTickerDescriptor;
double gBoardScale = 1.0;
// The last CPU sample. The CPU timer refreshes it, so repaints in between show the same figure.
int gBoardCpuPercent = 0;

namespace {

int MemoryLoad() {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return static_cast<int>(status.dwMemoryLoad);
}

int BatteryCharge() {
    SYSTEM_POWER_STATUS status{};
    // A failed query gives 255, the value Windows itself uses for an unknown charge, and is shown
    // as "--".
    if (!GetSystemPowerStatus(&status)) return 255;
    return status.BatteryLifePercent;
}

}  // namespace

// The sources of the live values, replaceable one by one; an empty one is skipped where it would
// be called.
BoardReadings gBoardReadings{MemoryLoad, BatteryCharge, GetCpuUsagePercent};
std::function<void(const BoardTextDrawn&)> gBoardTextObserver;

namespace {

using Components::MCWidgets::NewScoreBoard::MakeBoardItem;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHoverFill = 0x505050;

// What the value rows showed at the last paint: a tick redraws only when it changed.
std::wstring gPaintedValues;
// These two flags mirror whether the timers are set. They must be cleared with the window, or
// SyncScoreBoardTimers would take the next board's timers for running.
bool gRedrawTimerRunning = false;
bool gCpuTimerRunning = false;

double B() { return gBoardScale; }

void TakeBoardScale() {
    // Size 50 gives 50 * 2 * 0.01 = 1.0 times the DPI scale, so a row of 20 units is 30 pixels
    // high at a DPI scale of 1.5.
    gBoardScale = gScoreBoardSettings.size * 2 * gDpiScale * 0.01;
}

POINT MessagePoint(LPARAM lParam) {
    // The casts to short keep the sign: a y of -5 would otherwise arrive as 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The task block's text without one leading blank.
std::wstring TaskText() {
    std::wstring text = gTaskBlock.text;
    if (!text.empty() && text.front() == L' ') text.erase(text.begin());
    return text;
}

int ReadingFor(int kind) {
    switch (kind) {
    case kBoardRowTask: return gTaskBlock.remainingSeconds;
    case kBoardRowMemory: return gBoardReadings.memoryPercent ? gBoardReadings.memoryPercent() : 0;
    case kBoardRowCpu: return gBoardCpuPercent;
    case kBoardRowBattery: return gBoardReadings.batteryPercent ? gBoardReadings.batteryPercent() : 255;
    default: return 0;
    }
}

// Every text the live parts of the board show.
std::wstring LiveValues() {
    // Joined into one string so that a single comparison finds any change. Plain text rows are
    // left out, because the code that edits them redraws the board itself.
    std::wstring out = TaskText() + L"|" + FormatBoardValue(kBoardRowTask, ReadingFor(kBoardRowTask)).text;
    for (const auto& row : gBoardRows)
        if (row->kind >= kBoardRowMemory && row->kind <= kBoardRowBattery)
            out += L"|" + FormatBoardValue(row->kind, ReadingFor(row->kind)).text;
    return out;
}

bool AnyRowOfKind(int kind) {
    return std::any_of(gBoardRows.begin(), gBoardRows.end(), [kind](const auto& row) { return row->kind == kind; });
}

void RedrawWhenValuesChanged(HWND hwnd) {
    // An unseen board is not painted, so gPaintedValues stays old and a later check still finds
    // the difference.
    if (!pv::IsWindowSeen(hwnd)) return;
    if (LiveValues() != gPaintedValues) RedrawScoreBoard(hwnd);
}

void SnapToRightEdge(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left), r.top, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

void InsertAfterForZIndex(WINDOWPOS& pos) {
    // With zindex 1 neither line applies and the requested order stands.
    if (gScoreBoardSettings.zindex == 0) pos.hwndInsertAfter = HWND_BOTTOM;
    if (gScoreBoardSettings.zindex == 2) pos.hwndInsertAfter = HWND_TOPMOST;
}

// The ticker keeps the focus space's current task up to date; one per run, a child of
// the board, so it goes with it.
void MakeTicker(HWND board) {
    if (HWND ticker = pv::FindOwnWindow(kFocusTickerClass, kFocusTickerTitle)) {
        SetParent(ticker, board);
        return;
    }
    WindowDescriptor& d = gBoardTickerDescriptor;
    d.hInstance = gInstance;
    d.title = kFocusTickerTitle;
    d.className = kFocusTickerClass;
    d.wndProc = FocusSpaceTickerWndProc;
    d.borderless = 1;
    d.notifyMainWindow = 0;
    d.width = 1;
    d.height = 1;
    d.showCommand = SW_SHOW;
    d.x = 0;
    d.y = 0;
    // Loaded first, because the ticker's window procedure can run as soon as the window is
    // created.
    LoadFocusSpaceTodos();
    if (CreateWindowFromDescriptor(d) == 1 && d.hwnd) SetParent(d.hwnd, board);
}

// Finds the owning pointer for a raw `this`, so that menu callbacks can keep the row alive. The
// placeholder is in neither place and gives null, which opens no menu.
std::shared_ptr<BoardRow> SharedRow(const BoardRow* row) {
    for (const auto& each : gBoardRows)
        if (each.get() == row) return each;
    if (gBoardTodoRow.get() == row) return gBoardTodoRow;
    return nullptr;
}

std::shared_ptr<BoardRow> DraggedRow() {
    for (const auto& row : gBoardRows)
        if (row->dragging) return row;
    return nullptr;
}

// Clears the flags on all rows, so one call ends a drag whichever row began it.
void EndDrags() {
    for (const auto& row : gBoardRows) row->pressed = row->dragging = 0;
}

std::vector<BoardRowRecord> RowRecords() {
    std::vector<BoardRowRecord> records;
    for (const auto& row : gBoardRows) records.push_back({row->text, row->kind});
    return records;
}

}  // namespace

namespace Components::MCWidgets::NewScoreBoard {

std::shared_ptr<BoardItem> MakeBoardItem() { return std::make_shared<BoardItem>(); }

int BoardItem::OnText(POINT, int, std::wstring) { return 0; }

void BoardItem::SetText(const std::wstring& newText) { text = newText; }

int BoardItem::OnMouse(POINT point, int eventType) {
    // Kept in a field because OnPress and OnClick take no arguments and both need the cursor's
    // height.
    eventY = point.y;
    switch (eventType) {
    case kTarnelLeftDown: OnPress(); break;
    case kTarnelLeftUp: OnClick(); break;
    case kTarnelRightDown:
        if (auto self = SharedRow(this)) ShowBoardRowMenu(self);
        break;
    case kTarnelMouseMove:
        hovered = 1;
        if (pressed == 1) y = point.y - 5;  // the row follows the cursor
        RedrawScoreBoard(window);
        break;
    default: break;
    }
    return 0;
}

int BoardItem::OnPress() {
    // The title and the task row cannot be dragged; both have fixed places.
    if (index != 0 && kind != kBoardRowTask) {
        pressed = 1;
        // Set at the press already, before any movement. OnClick later tells a click from a drag
        // by the distance to pressY.
        dragging = 1;
        pressY = eventY;
    }
    return 0;
}

int BoardItem::OnClick() {
    const bool wasDragged = dragging && std::abs(eventY - pressY) >= GetSystemMetrics(SM_CYDRAG);
    // Must follow the line above, which reads the flag cleared here, and precede the redraw: a row
    // still marked pressed would keep its dragged y instead of returning to its slot.
    EndDrags();
    const int r = BoardDropPosition(eventY, B());
    const int count = static_cast<int>(gBoardRows.size());
    // A plain click moves nothing; the title row neither moves nor is moved.
    if (!wasDragged || index == 0 || index >= count || r < 0 || r > count - 1 || gBoardRows[r]->index == 0) {
        RedrawScoreBoard(window);
        return 0;
    }
    // The two rows trade places and those between stay put: dragging A onto C turns title, A, B, C
    // into title, C, B, A. The redraw below renumbers them.
    std::swap(gBoardRows[r], gBoardRows[index]);
    SaveScoreBoard();
    RedrawScoreBoard(window);
    return 0;
}

void BoardItem::Paint(HWND, ID2D1RenderTarget* t) {
    if (kind == kBoardRowPlaceholder) return;
    const double b = B();
    const float X = static_cast<float>(x), Y = static_cast<float>(y);
    const float CX = static_cast<float>(cx), CY = static_cast<float>(cy);
    // The task row has no text of its own; it is fetched again at each paint.
    if (kind == kBoardRowTask) text = TaskText();
    const wchar_t* family = HasNonAsciiLetter(text) ? L"Unifont" : L"Mojang";
    const int textWidth = static_cast<int>(200 * b), textHeight = static_cast<int>(16 * b);
    const float size = static_cast<float>(16 * b);
    FillRectD2D(t, hovered ? kHoverFill : 0, 0, Y, CX, CY, 0.5f);
    const float top = static_cast<float>(static_cast<int>(Y + 2 * b));
    auto draw = [&](const std::wstring& shown, float left, float textTop, const wchar_t* font, COLORREF colour,
                    bool centred) {
        if (centred) {
            DrawTextFontD2D(t, shown.c_str(), left, textTop, static_cast<float>(textWidth),
                            static_cast<float>(textHeight), size, colour, font, 1.0f, 1);
        } else {
            DrawTextD2D(t, shown.c_str(), static_cast<int>(left), static_cast<int>(textTop), textWidth, textHeight,
                        size, colour, font, 1.0f);
        }
        // The observer is told of each text after it is drawn, with positions cut to whole pixels.
        if (gBoardTextObserver)
            gBoardTextObserver({index, shown, font, colour, static_cast<int>(left), static_cast<int>(textTop), centred});
    };
    if (index == 0) {
        FillRectD2D(t, 0, 0, Y, CX, CY, 0.2f);
        draw(text, X + 2, static_cast<float>(Y + 2 * b), family, kWhite, true);
    } else {
        draw(text, X + 2, top, family, kWhite, false);
    }
    if (kind == kBoardRowText) return;
    const BoardValue value = FormatBoardValue(kind, ReadingFor(kind));
    // At scale 1 in a row 200 wide, a percentage starts at 200 - 48 = 152 and a six-character time
    // at 200 - 80 = 120.
    const int left = static_cast<int>(BoardValueLeft(kind, cx, b, value.text.size()));
    draw(value.text, static_cast<float>(left), top, L"Mojang", value.red ? kBoardRed : kBoardGreen, false);
}

void BoardItem::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<BoardItem>) {
    // Stored because the mouse handlers redraw through this window.
    window = onWindow;
    Paint(onWindow, onTarget);
}

}  // namespace Components::MCWidgets::NewScoreBoard

HWND FindScoreBoardWindow() { return pv::FindOwnWindow(kScoreBoardWindowClass, kScoreBoardWindowTitle); }

void PaintScoreBoard(HWND hwnd, ID2D1RenderTarget* target) {
    gScoreBoardPanel.Attach(hwnd, target);
    const double b = B();
    const int rowHeight = static_cast<int>(20 * b), rowWidth = static_cast<int>(gScoreBoardSettings.wid * b);
    // Starts as the placeholder on each paint, so a finished drag leaves no row held.
    gBoardHeldRow = MakeBoardItem();
    gBoardHeldRow->kind = kBoardRowPlaceholder;
    for (std::size_t i = 0; i < gBoardRows.size(); ++i) {
        const auto& row = gBoardRows[i];
        row->index = static_cast<int>(i);
        // A pressed row keeps the y that OnMouse gave it; the others return to their slots, so row
        // 3 at scale 1.25 lies at 75.
        if (row->pressed != 1) {
            row->y = static_cast<int>(i * 20 * b);
            row->cy = rowHeight;
            row->cx = rowWidth;
        }
        // Held back here and added after all the others, so it is painted over them while its own
        // slot stays empty.
        if (row->dragging) {
            gBoardHeldRow = row;
            continue;
        }
        gScoreBoardPanel.Add(row);
    }
    if (!gBoardTodoRow) gBoardTodoRow = MakeBoardItem();
    const int n = static_cast<int>(gBoardRows.size());
    gBoardTodoRow->index = n;
    gBoardTodoRow->x = 0;
    // Directly below the last row: with five rows at scale 1, y is 100.
    gBoardTodoRow->y = static_cast<int>(n * 20 * b);
    gBoardTodoRow->cx = rowWidth;
    gBoardTodoRow->cy = rowHeight;
    gBoardTodoRow->kind = kBoardRowTask;
    gScoreBoardPanel.Add(gBoardTodoRow);
    gScoreBoardPanel.Add(gBoardHeldRow);
    // Recorded once the rows have been handed over, as the state later ticks compare with.
    gPaintedValues = LiveValues();
}

void RedrawScoreBoard(HWND hwnd) {
    // Callers may pass the result of a failed window search, for example when a menu action ends
    // after the board was closed.
    if (!hwnd || !IsWindow(hwnd)) return;
    PresentLayeredWithDcTarget(hwnd, PaintScoreBoard);
}

void ScoreBoardTaskTick() {
    if (HWND board = FindScoreBoardWindow()) RedrawWhenValuesChanged(board);
}

// Sets or kills each timer to match whether the board is seen and which kinds it shows. Call it
// after either may have changed; repeated calls are harmless.
void SyncScoreBoardTimers(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return;
    const bool seen = pv::IsWindowSeen(hwnd);
    const auto keep = [hwnd](UINT_PTR id, bool wanted, bool& running) {
        // Setting a timer that already runs would restart its period, so an unchanged state is
        // left alone.
        if (wanted == running) return;
        if (wanted) {
            SetTimer(hwnd, id, kScoreBoardTimerPeriod, nullptr);
        } else {
            KillTimer(hwnd, id);
        }
        running = wanted;
    };
    // Memory and battery share one timer. The task's time needs none here, as the focus ticker
    // calls ScoreBoardTaskTick.
    keep(kScoreBoardRedrawTimer, seen && (AnyRowOfKind(kBoardRowMemory) || AnyRowOfKind(kBoardRowBattery)),
         gRedrawTimerRunning);
    keep(kScoreBoardCpuTimer, seen && AnyRowOfKind(kBoardRowCpu), gCpuTimerRunning);
}

bool ScoreBoardTimerRunning(UINT_PTR id) {
    return id == kScoreBoardRedrawTimer ? gRedrawTimerRunning : id == kScoreBoardCpuTimer && gCpuTimerRunning;
}

void StartBoardCpuSampler() {
    // The flag is cleared on first use, so adding further CPU rows does not reset the sampler
    // again.
    if (gCpuSamplerFirstUse != 1) return;
    gCpuSamplerFirstUse = 0;
    ResetCpuSampler();
}

void ApplyScoreBoardZOrder(HWND hwnd) {
    const int z = gScoreBoardSettings.zindex;
    // Values other than 0 and 2 leave the window where it is in the order.
    if (!hwnd || (z != 0 && z != 2)) return;
    SetWindowPos(hwnd, z == 0 ? HWND_BOTTOM : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool SaveScoreBoard() {
    if (pv::WriteFileReplacing(ScoreBoardFilePath(), FormatScoreBoardText(gScoreBoardSettings, RowRecords())))
        return true;
    // The rows in memory are untouched by a failed write, so a later save can still store them.
    ShowWidgetNotice(200, 200, kWidgetSaveFailedText);
    return false;
}

// Returns 0 on every path, failure included; callers find out by looking for the window.
int CreateScoreBoardWindow() {
    ScoreBoardSettings& s = gScoreBoardSettings;
    // Size 24 gives a scale of 0.48 before DPI. The scale is taken after this, so it uses the
    // adjusted size.
    if (s.size < 25) s.size = 24;
    TakeBoardScale();
    WindowDescriptor& d = gScoreBoardDescriptor;
    d.title = kScoreBoardWindowTitle;
    d.className = kScoreBoardWindowClass;
    if (HWND open = FindScoreBoardWindow()) {
        // The x given here has no effect, because the position handler puts the window back at the
        // right edge; the height on the screen does change.
        SetWindowPos(open, nullptr, static_cast<int>(200 * gDpiScale), static_cast<int>(400 * gDpiScale), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    d.hInstance = gInstance;
    d.wndProc = ScoreBoardWindowProc;
    d.borderless = 1;
    d.style = WS_POPUP;
    // Provisional: WM_CREATE moves the window to the right edge.
    d.x = s.orient;
    d.y = s.y;
    d.width = static_cast<int>(s.wid * B());
    // 400 units hold twenty rows of 20, the task row included.
    d.height = static_cast<int>(400 * B());
    // Layered and drawn before it is first seen.
    const int made = CreateWindowFromDescriptor(d, [](HWND board) {
        // The layered style has to be set before the redraw, since presenting a layered picture
        // fails on a window without it.
        SetWindowLongPtrW(board, GWL_EXSTYLE, GetWindowLongPtrW(board, GWL_EXSTYLE) | WS_EX_LAYERED);
        RedrawScoreBoard(board);
        ApplyScoreBoardZOrder(board);
    });
    if (made != 1 || !d.hwnd) return 0;
    if (AnyRowOfKind(kBoardRowCpu)) StartBoardCpuSampler();
    SyncScoreBoardTimers(d.hwnd);
    RedrawScoreBoard(d.hwnd);
    return 0;
}

// Returns -1 if an unforced load finds the board disabled, otherwise 0. An open board is just
// moved; its rows are not read again.
int LoadScoreBoard(int force) {
    if (HWND open = FindScoreBoardWindow()) {
        SetWindowPos(open, nullptr, static_cast<int>(400 * gDpiScale), static_cast<int>(300 * gDpiScale), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // The scale is needed before the rows below are measured.
    TakeBoardScale();
    std::vector<BoardRowRecord> records;
    const std::wstring path = ScoreBoardFilePath();
    std::string bytes;
    if (!pv::WidgetFileExists(path)) {
        records = DefaultBoardRows();
    } else {
        const bool readable = pv::ReadFileBytes(path, bytes);
        ScoreBoardRead read = ReadScoreBoardText(bytes, force == 1, gScoreBoardSettings);
        // What could not be read is kept aside before anything writes over it.
        if (!readable || !read.complete)
            if (auto notice = pv::KeepUnreadableFileAside(path)) ShowWidgetNotice(200, 200, notice->c_str());
        // Leaves gBoardRows alone, though y and zindex may already have come from the file.
        if (!read.shown) return -1;
        records = std::move(read.rows);
    }
    gBoardRows.clear();
    const double b = B();
    for (std::size_t k = 0; k < records.size(); ++k) {
        auto row = MakeBoardItem();
        row->x = 0;
        row->y = static_cast<int>(k * 20 * b);
        row->cx = static_cast<int>(gScoreBoardSettings.wid * b);
        row->cy = static_cast<int>(20 * b);
        row->index = static_cast<int>(k);
        row->text = records[k].text;
        row->kind = records[k].kind;
        gBoardRows.push_back(std::move(row));
    }
    // A board that is shown is one that comes back at the next start.
    gScoreBoardSettings.enable = 1;
    CreateScoreBoardWindow();
    // Also creates the file on a first run, when the default rows were used.
    SaveScoreBoard();
    return 0;
}

void ShowScoreBoardOnTop() {
    // Loading comes first because it reads zindex from the file and would overwrite the 2 set
    // below.
    LoadScoreBoard(1);
    gScoreBoardSettings.zindex = 2;
    if (HWND board = FindScoreBoardWindow()) {
        ApplyScoreBoardZOrder(board);
        SaveScoreBoard();
    }
}

LRESULT CALLBACK ScoreBoardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
        SnapToRightEdge(hwnd);
        MakeTicker(hwnd);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Marks the window as painted, without which Windows would keep sending WM_PAINT. The
        // picture itself comes from RedrawScoreBoard.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        InsertAfterForZIndex(*pos);
        // Always at the right edge: only the height on the screen can be chosen.
        if (!(pos->flags & SWP_NOMOVE)) {
            // cx counts only when the size is part of the change; otherwise the width is measured.
            // On a screen 1920 wide, a 200 pixel board gets x 1720.
            int width = pos->cx;
            if (pos->flags & SWP_NOSIZE) {
                RECT r{};
                GetWindowRect(hwnd, &r);
                width = r.right - r.left;
            }
            pos->x = GetSystemMetrics(SM_CXSCREEN) - width;
        }
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Hiding the board stops its timers and showing it starts them again.
        if (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) SyncScoreBoardTimers(hwnd);
        break;
    }
    case WM_TIMER:
        if (wParam == kScoreBoardRedrawTimer) {
            RedrawWhenValuesChanged(hwnd);
        } else if (wParam == kScoreBoardCpuTimer) {
            if (gBoardReadings.cpuPercent) gBoardCpuPercent = gBoardReadings.cpuPercent();
            RedrawWhenValuesChanged(hwnd);
        }
        // Run after each tick, so a board that is no longer seen stops its own timers.
        SyncScoreBoardTimers(hwnd);
        return 0;
    case WM_MOUSEMOVE: {
        // Leave tracking works once per request, so it is renewed at each move; WM_MOUSELEAVE ends
        // drags and depends on it.
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, hwnd, 100};
        TrackMouseEvent(&track);
        const POINT p = MessagePoint(lParam);
        // A dragged row keeps the cursor however fast it moves.
        if (auto dragged = DraggedRow()) {
            // A point outside the board keeps the rows below the cursor from reacting; the dragged
            // row then gets the real point directly.
            gScoreBoardPanel.DispatchMouse(POINT{-1, -1}, kTarnelMouseMove);
            dragged->OnMouse(p, kTarnelMouseMove);
        } else if (gScoreBoardPanel.DispatchMouse(p, kTarnelMouseMove) != 0) {
            RedrawScoreBoard(hwnd);
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        const POINT p = MessagePoint(lParam);
        const double b = B();
        if (p.x >= 1 && p.y >= 0 && p.x < static_cast<int>(398 * b) + 1 && p.y < static_cast<int>(21 * b)) {
            POINT screen = p;
            ClientToScreen(hwnd, &screen);
            // Poses as a press on a title bar, so Windows moves the window. The call returns when
            // that move ends, and the panel gets the press afterwards.
            SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        }
        gScoreBoardPanel.DispatchMouse(p, kTarnelLeftDown);
        break;
    }
    case WM_LBUTTONUP: {
        const POINT p = MessagePoint(lParam);
        // The dragged row receives the release even if the cursor is no longer over it, so the
        // drop is worked out from the true y.
        if (auto dragged = DraggedRow()) {
            dragged->OnMouse(p, kTarnelLeftUp);
        } else {
            gScoreBoardPanel.DispatchMouse(p, kTarnelLeftUp);
        }
        break;
    }
    case WM_RBUTTONUP:
        gScoreBoardPanel.DispatchMouse(MessagePoint(lParam), kTarnelRightDown);
        // Raised just for the move message sent below and lowered right after, so later moves do
        // not count as right clicks.
        gMouseRightClicked = 1;
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, lParam);
        gMouseRightClicked = 0;
        return 1;
    case WM_ERASEBKGND: return 1;
    case WM_EXITSIZEMOVE: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        // y is used at the next start; x follows from the right edge, whatever is stored.
        gScoreBoardSettings.orient = r.left;
        gScoreBoardSettings.y = r.top;
        SaveScoreBoard();
        break;
    }
    case WM_MOUSELEAVE:
        gScoreBoardPanel.DispatchMouse(POINT{-1, -1}, kTarnelMouseLeave);
        // Leaving the board cancels a drag without a drop: the order stays and the redraw puts the
        // row back in its slot.
        EndDrags();
        RedrawScoreBoard(hwnd);
        break;
    case WM_DESTROY:
        KillTimer(hwnd, kScoreBoardRedrawTimer);
        KillTimer(hwnd, kScoreBoardCpuTimer);
        // Reset with the timers, so a board opened later in this run can start them.
        gRedrawTimerRunning = gCpuTimerRunning = false;
        EndDrags();
        // Detached only if the panel still belongs to this window, so it does not keep a destroyed
        // handle.
        if (gScoreBoardPanel.window == hwnd) gScoreBoardPanel.Attach(nullptr, nullptr);
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
