/*
 * Shows the current to-do and its time left in one shared block, which can sit in the focus space
 * or, when pinned, in a small float window of its own. A hidden ticker window recomputes the task
 * every second from the list and the clock. The block keeps the result and draws from it, and it
 * belongs to whichever window attached it last. Pinning hides the focus space and opens the float
 * window; unpinning does the reverse. Finishing the task from the block marks the row itself and
 * saves the list.
 */
#include "widgets/focus/task_block.h"

#include <windowsx.h>

#include "ui/controls/click_model.h"
#include "ui/messages.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "widgets/focus/focus_space.h"
#include "widgets/focus/focus_todo_list.h"

Components::OpenSpace::TaskBlock gTaskBlock;
WindowDescriptor gFloatWindowDescriptor;
KestrixControlContainer gFloatWindowControls;
std::function<void()> gCurrentTaskTickerHook;

namespace {

constexpr COLORREF kGreen = 0x6ED426;
// Blue is in the high byte here too: red 232, green 77, blue 61.
constexpr COLORREF kRed = 0x3D4DE8;

// The block's entry when it is still in the list and finished or not.
FocusTodoRow CurrentRow() {
    // A deleted row can still be locked while it waits to be freed after a dispatch, so its place
    // in the list is checked as well.
    FocusTodoRow row = gTaskBlock.current.lock();
    if (row && FocusTodoPosition(row.get()) < 0) return nullptr;
    return row;
}

// True when what the block shows changed.
bool TakeCurrentTask() {
    const SYSTEMTIME now = FocusLocalTime();
    // Built in list order, so an index found in these entries also fits FocusSpaceTodoList, as
    // long as the list is not changed in between.
    const std::vector<const FocusTodo*> entries = FocusSpaceTodoEntries();
    FocusCurrentTask task = FindFocusCurrentTask(entries, now.wHour, now.wMinute, now.wSecond);
    // What the block will show: a finished current entry is drawn idle.
    if (task.currentIndex >= 0 && entries[task.currentIndex]->finished) task.text = kFocusIdleText;
    Components::OpenSpace::TaskBlock& b = gTaskBlock;
    // The time left is compared as shown, not in seconds: 60 and 0 both read "即将过期" and cause no
    // repaint.
    const bool changed = b.text != task.text || DescribeRemaining(b.remainingSeconds).text !=
                                                    DescribeRemaining(task.remainingSeconds).text ||
                         b.currentIndex != task.currentIndex;
    b.text = task.text;
    b.remainingSeconds = task.remainingSeconds;
    b.currentIndex = task.currentIndex;
    // The row is remembered as well as its index, because sorting or deleting can put another
    // entry at that index.
    b.current.reset();
    if (task.currentIndex >= 0) b.current = FocusSpaceTodoList[task.currentIndex];
    return changed;
}

void RepaintBlock() {
    const Components::OpenSpace::TaskBlock& b = gTaskBlock;
    // The block may still name a window that has been destroyed, so the handle is checked before
    // use.
    if (!b.window || !IsWindow(b.window)) return;
    RECT r{b.x, b.y, b.x + b.cx, b.y + b.cy};
    InvalidateRect(b.window, &r, FALSE);
}

HWND FloatWindow() {
    // The descriptor can keep its handle after the window is gone; callers get null in that case.
    HWND w = gFloatWindowDescriptor.hwnd;
    return w && IsWindow(w) ? w : nullptr;
}

void Unpin() {
    gTaskBlock.pinned = 0;
    CloseFloatWindow();
    if (gFocusSpaceWindow) ShowWindow(gFocusSpaceWindow, SW_SHOW);
}

void Pin() {
    // Set before the window opens, because its first paint relies on it to leave out the block's
    // translucent background.
    gTaskBlock.pinned = 1;
    if (gFocusSpaceWindow) ShowWindow(gFocusSpaceWindow, SW_HIDE);
    OpenFloatWindow();
}

}  // namespace

void InitFocusSpaceTaskBlock() {
    // Starts from a fresh block, which also drops the previous window, current row and pinned
    // state.
    gTaskBlock = Components::OpenSpace::TaskBlock();
    KestrixControlStyle style;
    style.fillColor = 0xEF892D;
    style.hoverColor = 0xD16B0F;
    style.fontSize = 18;
    style.cornerRadius = 8;
    gTaskBlock.style = style;
}

void UpdateCurrentTask() {
    if (TakeCurrentTask()) RepaintBlock();
}

void UpdateCurrentTaskTicker() {
    // Nothing is invalidated here. Without a hook that repaints, the new values appear at the
    // window's next paint, which for a pinned block comes from its own timer.
    TakeCurrentTask();
    if (gCurrentTaskTickerHook) gCurrentTaskTickerHook();
}

namespace Components::OpenSpace {

void TaskBlock::AttachAndDraw(HWND newWindow, HDC newDc) {
    window = newWindow;
    Draw(newDc);
}

void TaskBlock::Draw(HDC target) {
    const FocusTodoRow row = currentIndex != -1 ? CurrentRow() : nullptr;
    // The entry may have been finished since the last tick, so the name is turned idle here
    // without waiting for the next one.
    if (currentIndex != -1 && row && row->finished) text = kFocusIdleText;
    // When pinned, the float window has already filled the background.
    if (!pinned) FillRectAlpha(target, x, y, cx, cy, 140, pv::PaletteTone10());
    const std::wstring title = L"当前待办:" + text;
    DrawTextAlignedWithFont(target, x + 20, y - 11, cx, cy, title.c_str(), 22, L"微软雅黑 Bold", 0, pv::PaletteText());
    const FocusRemainingText left = DescribeRemaining(remainingSeconds);
    const COLORREF colour = left.look == FocusRemainingLook::kGreen ? kGreen
                            : left.look == FocusRemainingLook::kRed ? kRed
                                                                    : pv::PaletteText();
    DrawTextAlignedWithFont(target, x + 20, y + 16, cx, cy, L"剩余时间:", 16, L"微软雅黑 Bold", 0, colour);
    DrawTextAlignedWithFont(target, x + 94, y + 16, cx, cy, left.text.c_str(), 16, L"微软雅黑 Bold", 0, colour);
    // The small window symbol marks the corner that pins and unpins. The finish mark is left out
    // when there is no unfinished row to act on.
    if (hovered) {
        DrawRectOutline(target, x + 8, y + 8, 18, 12, 2, pv::PaletteText());
        RECT bar{x + 8, y + 8, x + 26, y + 11};
        pv::GdiBrush brush(CreateSolidBrush(pv::PaletteText()));
        FillRect(target, &bar, brush.Get());
        if (row && !row->finished)
            DrawTextAlignedWithFont(target, x + cx - 60, y, 60, cy, L"完成", 20, L"微软雅黑 Bold", 0, kGreen);
    }
}

int TaskBlock::HandleMouse() {
    if (!IsCursorOver(window, x, y, cx, cy)) {
        hovered = 0;
        return -1;
    }
    if (gMouseClicked == 1) {
        gMouseClicked = 0;
        if (IsCursorOver(window, x + cx - 60, y, 60, cy) && currentIndex != -1) {
            // The entry may have been deleted since the last tick, in which case there is nothing
            // to finish or save.
            if (FocusTodoRow row = CurrentRow()) {
                if (!row->finished) {
                    row->finished = 1;
                    // The row is drawn by the list's window, so that window needs a repaint to
                    // show the finished look.
                    if (row->parent) InvalidateRect(row->parent, nullptr, FALSE);
                }
                SaveFocusSpaceTodos();
            }
            RepaintBlock();
        } else if (IsCursorOver(window, x, y, 20, 20)) {
            if (pinned)
                Unpin();
            else
                Pin();
            // Returns at once, because unpinning has just destroyed the window the block was in
            // and the hover code below would act on it.
            return 0;
        }
    }
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        hovered = 1;
        RepaintBlock();
    }
    return 0;
}

}  // namespace Components::OpenSpace

void OpenFloatWindow() {
    // At most one float window exists; an earlier one is destroyed before the descriptor is filled
    // again.
    CloseFloatWindow();
    WindowDescriptor& d = gFloatWindowDescriptor;
    d.title = L"";
    d.className = kFloatWindowClass;
    d.wndProc = FloatWindowWndProc;
    d.hInstance = GetModuleHandleW(nullptr);
    d.borderless = 1;
    d.x = 400;
    d.y = 400;
    d.width = 300;
    d.height = 100;
    if (CreateWindowFromDescriptor(d) != 1) return;
    HWND w = FloatWindow();
    if (!w) return;
    RECT client{};
    GetClientRect(w, &client);
    // The region's right and bottom edges are exclusive, hence the + 1. After a successful
    // SetWindowRgn the system owns the region, so it is not deleted here.
    SetWindowRgn(w, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 4, 4), TRUE);
    RegisterShadowWindowClass();
    Kestrix::Window::OuterShadow::DropShadow shadow(nullptr, 160, 60, 25, 0, 0, 0);
    shadow.Create(w);
    // The map keeps a copy under the window's handle, since the local object ends with this
    // function.
    gWindowShadows[w] = shadow;
}

void CloseFloatWindow() {
    // DestroyWindow sends WM_DESTROY before it returns, so the pinned flag and the block's window
    // are already cleared when the caller goes on.
    if (HWND w = FloatWindow()) DestroyWindow(w);
}

void PaintFloatWindow(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    FillClientRect(window, dc, pv::PaletteTone10());
    // The grip is 120 wide and centred; WM_LBUTTONDOWN uses the same width, so keep the two in
    // step.
    RECT handle{client.right / 2 - 60, 8, client.right / 2 + 60, 11};
    pv::GdiBrush brush(CreateSolidBrush(pv::PaletteTone30()));
    FillRect(dc, &handle, brush.Get());
    // The container is rebuilt on each paint, so the mouse finds the block where it was last
    // drawn. With a client area of 300 by 100 the block is 280 by 80.
    gFloatWindowControls.Reset(window, dc);
    gTaskBlock.SetRect(10, 10, client.right - 20, client.bottom - 20);
    gFloatWindowControls.PlaceInGrid(&gTaskBlock);
    gTaskBlock.AttachAndDraw(window, dc);
    gFloatWindowControls.controlRefs.push_back(&gTaskBlock);
}

LRESULT CALLBACK FloatWindowWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetTimer(hwnd, kFloatWindowTimer, 10000, nullptr);
        break;
    case WM_DESTROY:
        KillTimer(hwnd, kFloatWindowTimer);
        gTaskBlock.pinned = 0;
        // Cleared only if the block is still attached here, as the focus space may have taken it
        // over already.
        if (gTaskBlock.window == hwnd) gTaskBlock.window = nullptr;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintBuffered(hwnd, dc, PaintFloatWindow);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // Changing the request while WM_WINDOWPOSCHANGING is handled overrides the order asked
        // for, which keeps the window topmost.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        break;
    case WM_TIMER:
        // The time left is shown in whole minutes, so a repaint every ten seconds is enough.
        if (wParam == kFloatWindowTimer && gTaskBlock.pinned == 1) InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
        // Handlers may take rows out of the list, so the pair must enclose the whole dispatch,
        // with no return between them.
        BeginFocusDispatch();
        if (gFloatWindowControls.Dispatch() == -1 && gMouseHovered == 1) {
            gMouseHovered = 0;
            // A click on the pin corner destroys this window inside Dispatch, so the handle is
            // checked again.
            if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
        }
        EndFocusDispatch();
        return 0;
    case WM_LBUTTONDOWN: {
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // Passing the press on as a caption hit lets the system drag the window. At a width of 300
        // the area is x 90 to 209 and y 0 to 19.
        if (x >= client.right / 2 - 60 && x < client.right / 2 + 60 && y >= 0 && y < 20)
            SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        break;
    }
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FocusSpaceTickerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated:
        ShowWindow(hwnd, SW_HIDE);
        // The ticking starts with this message and not with WM_CREATE, which is merely accepted
        // below.
        SetTimer(hwnd, kFocusTickerTimer, 1000, nullptr);
        return 0;
    case WM_TIMER:
        if (wParam == kFocusTickerTimer) UpdateCurrentTaskTicker();
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        DeliverRightClick(hwnd, wParam, lParam);
        return 0;
    case WM_ERASEBKGND:
        // A nonzero answer says the background is dealt with, so nothing is erased.
        return 1;
    case WM_CREATE:
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        // Only the timer is stopped. No quit message is posted, so closing this window does not
        // end the thread's message loop.
        KillTimer(hwnd, kFocusTickerTimer);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
