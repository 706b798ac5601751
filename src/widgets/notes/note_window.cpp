/*
 * Runs the note windows, from creation on the desktop's icon layer to deletion. One window
 * procedure serves them all: the slot number in a window's user data leads it to the record in
 * gStickyNotes, and a window without a slot gets default handling. Moving and sizing write the
 * geometry back to the record, and the end of a drag saves the file. Creating a note fills the
 * record first, then opens the window, then saves; deleting frees the record and saves before the
 * window goes. Clicks, wheel and dropped files are passed to the mouse hook.
 */
#include "ui/windows/window_class.h"
#include "widgets/notes/note_window.h"

#include <windowsx.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "ui/dpi_scale.h"
#include "ui/messages.h"
#include "ui/util/easing.h"
#include "ui/util/hooks.h"
#include "ui/util/windows_version.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_notice.h"
#include "widgets/notes/note_painter.h"
#include "widgets/notes/note_record.h"
#include "widgets/placement/placement_overlay.h"

// Raised in OnCreate for a valid slot and lowered once, by whichever of DestroyNote and
// OnNcDestroy still finds the slot set.
int gLiveNoteCount = 0;
HWND gEditedNoteWindow = nullptr;
int gEditedNoteSlot = 0;
BYTE gComponentsShutdown = 0;
StickyNoteHooks gStickyNoteHooks;

namespace {

constexpr int kResizeBorder = 5;
constexpr int kDragBandHeight = 20;
constexpr int kCornerButton = 20;
constexpr COLORREF kColourKey = RGB(0, 0, 0);

// Every note window that exists, embedded ones included (no window search finds those).
std::vector<HWND> gNoteWindows;

void DebugLine(const std::wstring& text) {
    OutputDebugStringW(text.c_str());
    OutputDebugStringW(L"\n");
}

void RegisterStickyNoteClass() {
    static bool registered = false;
    if (registered) return;
    registered = pv::RegisterWindowClass(kStickyNoteClass, StickyNoteWndProc,
                                         {.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, .programIcon = true,
                                          .instance = gInstance});
}

StickyNoteRecord* RecordOf(HWND hwnd) {
    const int slot = StickyNoteSlotOf(hwnd);
    return slot ? &gStickyNotes[slot] : nullptr;
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

void ApplyRoundedRegion(HWND hwnd) {
    const SIZE size = ClientSize(hwnd);
    const int corner = static_cast<int>(6 * gDpiScale);
    // Once set, the region belongs to the system and must not be deleted here. It does not follow
    // the window's size, so each resize has to set a new one.
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, size.cx, size.cy + 1, corner, corner), TRUE);
}

void SetLayeredAlpha(HWND hwnd, int alpha) {
    SetLayeredWindowAttributes(hwnd, kColourKey, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_COLORKEY | LWA_ALPHA);
}

// The window rectangle where SetWindowPos and CreateWindowExW place it: in the
// parent's client coordinates (the screen for a top-level note).
RECT RectInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // For a top-level note GA_PARENT is the desktop window, whose client coordinates are the
    // screen's, so one call covers both cases.
    MapWindowPoints(HWND_DESKTOP, GetAncestor(hwnd, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void TakeGeometry(HWND hwnd, StickyNoteRecord& note) {
    const RECT r = RectInParent(hwnd);
    const SIZE size = ClientSize(hwnd);
    note.x = r.left;
    note.y = r.top;
    note.cx = size.cx;
    note.cy = size.cy;
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* create) {
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    const int slot = static_cast<int>(reinterpret_cast<INT_PTR>(create->lpCreateParams));
    if (IsStickyNoteSlot(slot)) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, slot);
        ++gLiveNoteCount;
    }
    gNoteWindows.push_back(hwnd);
    // Posted, not sent, so that OnReload runs from the message queue and not in the middle of
    // creation.
    PostMessageW(hwnd, pv::kMsgStickyNoteReload, 0, 0);
    if (!gLegacyWindows) EmbedIntoIconLayer(hwnd);
    return 0;
}

// Counted off and cut loose from its slot first, so that the messages of its own
// destruction find no note and cannot start a second destruction.
void DestroyNote(HWND hwnd) {
    if (StickyNoteSlotOf(hwnd)) {
        --gLiveNoteCount;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    DestroyWindow(hwnd);
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    gNoteWindows.erase(std::remove(gNoteWindows.begin(), gNoteWindows.end(), hwnd), gNoteWindows.end());
    // A slot still set here means the window went without DestroyNote, for instance together with
    // its parent; otherwise it is already counted off.
    if (StickyNoteSlotOf(hwnd)) --gLiveNoteCount;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, WM_NCDESTROY, wParam, lParam);
}

LRESULT OnNcHitTest(HWND hwnd, const StickyNoteRecord& note, WPARAM wParam, LPARAM lParam) {
    if (note.alpha < 5 && note.seeThroughLifted != 1) return DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &p);
    RECT r{};
    GetClientRect(hwnd, &r);
    if (note.theme == 101) {
        // The text sticker is grabbed by the band its text sits in.
        const int h = r.bottom;
        // With h = 100 the band runs from 23 to 68. The edge tests below have no outer limit, so a
        // point anywhere above y = 28 counts as the top edge and one at 63 or below as the bottom.
        r.top += static_cast<int>(0.23 * h);
        r.bottom -= static_cast<int>(0.32 * h);
    }
    const bool left = p.x < r.left + kResizeBorder;
    const bool right = p.x >= r.right - kResizeBorder;
    const bool top = p.y < r.top + kResizeBorder;
    const bool bottom = p.y >= r.bottom - kResizeBorder;
    if (const int code = pv::ResizeEdgeHit(left, right, top, bottom)) return code;
    return DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
}

LRESULT OnLButtonDown(HWND hwnd, const StickyNoteRecord& note, LPARAM lParam) {
    OutputDebugStringW(L"!!!");
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const SIZE size = ClientSize(hwnd);
    // In a note 280 wide the drag band is x 0 to 259, y 0 to 19; the right corner is left out.
    const bool inBand = p.x >= 0 && p.x < size.cx - kCornerButton && p.y >= 0 && p.y < kDragBandHeight;
    if (note.theme == 101 || (note.alpha > 5 && inBand)) {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        // The window has no caption, so a made-up caption press starts the system's move loop. The
        // message carries screen coordinates, hence the conversion.
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    return 0;
}

LRESULT OnWindowPosChanged(HWND hwnd, StickyNoteRecord& note, WINDOWPOS* pos) {
    pos->hwndInsertAfter = HWND_BOTTOM;
    // Because this message is not passed to DefWindowProcW, no WM_SIZE or WM_MOVE follows;
    // geometry and region have to be dealt with here.
    const bool moved = !(pos->flags & SWP_NOMOVE), sized = !(pos->flags & SWP_NOSIZE);
    // The pop animation and the move-in slide are not where the note belongs.
    if ((moved || sized) && note.popProgress == 0 && note.movedIn == 0) TakeGeometry(hwnd, note);
    if (sized) ApplyRoundedRegion(hwnd);
    return 0;
}

void OnPopTimer(HWND hwnd, StickyNoteRecord& note) {
    if (note.popProgress >= 99) {
        KillTimer(hwnd, kNoteTimerPop);
        return;
    }
    note.popProgress += 5;
    // A negative v shrinks the note evenly on all sides: v = -4.5 turns x = 100, cx = 280 into 104
    // and 271. The first value above zero restores the record's rectangle and ends the run. That
    // rectangle stays the reference throughout, since a nonzero popProgress keeps
    // OnWindowPosChanged from storing the frames.
    const double v = CubicBezierEase(0.16, -0.05, 0.67, -0.48, note.popProgress, 0, 50 * gDpiScale, 100);
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (v > 0) {
        SetWindowPos(hwnd, nullptr, note.x, note.y, note.cx, note.cy, flags);
        note.popProgress = 0;
        KillTimer(hwnd, kNoteTimerPop);
        return;
    }
    // v stays fractional: each coordinate is truncated on its own.
    SetWindowPos(hwnd, nullptr, static_cast<int>(note.x - v), static_cast<int>(note.y - v),
                 static_cast<int>(note.cx + 2 * v), static_cast<int>(note.cy + 2 * v), flags);
}

void OnFadeInTimer(HWND hwnd, StickyNoteRecord& note) {
    if (note.fadeStep <= 31) ++note.fadeStep;
    // Both fades work on fadeStep, so each stops the other's timer. Steps 1 to 30 give alpha 2 to
    // 60.
    KillTimer(hwnd, kNoteTimerFadeOut);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredAlpha(hwnd, static_cast<BYTE>(2 * note.fadeStep));
    if (note.fadeStep >= 30) KillTimer(hwnd, kNoteTimerFadeIn);
}

void OnFadeOutTimer(HWND hwnd, StickyNoteRecord& note) {
    if (note.fadeStep <= 0) {
        KillTimer(hwnd, kNoteTimerFadeOut);
        return;
    }
    KillTimer(hwnd, kNoteTimerFadeIn);
    // Held at 1, not 0: from step 30 the alpha goes 57, 55 and so on down to 1, where the timer
    // stops.
    note.fadeStep = std::max(note.fadeStep - 1, 1);
    SetLayeredAlpha(hwnd, static_cast<BYTE>(2 * note.fadeStep - 1));
    if (note.fadeStep == 1) KillTimer(hwnd, kNoteTimerFadeOut);
}

LRESULT OnTimer(HWND hwnd, StickyNoteRecord& note, UINT_PTR id) {
    switch (id) {
    case kNoteTimerPop:
        OnPopTimer(hwnd, note);
        break;
    case kNoteTimerFadeIn:
        OnFadeInTimer(hwnd, note);
        break;
    case kNoteTimerFadeOut:
        OnFadeOutTimer(hwnd, note);
        break;
    case kNoteTimerGlint:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnReload(HWND hwnd, StickyNoteRecord& note) {
    // A layered window is not shown until its attributes are set, so a new note depends on this
    // call to become visible.
    SetLayeredAlpha(hwnd, note.alpha);
    if (note.enable == 0) note.enable = 1;
    pv::CallHook("readInnerCardHeader", gStickyNoteHooks.readInnerCardHeader, StickyNoteSlotOf(hwnd));
    return 0;
}

LRESULT OnUserAction(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gStickyNoteHooks.mouse) return gStickyNoteHooks.mouse(hwnd, message, wParam, lParam, StickyNoteSlotOf(hwnd));
    pv::ReportEmptyHook("mouse");
    if (message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(wParam));
    return 0;
}

}  // namespace

int StickyNoteSlotOf(HWND note) {
    if (!note) return 0;
    const int slot = static_cast<int>(GetWindowLongPtrW(note, GWLP_USERDATA));
    return IsStickyNoteSlot(slot) ? slot : 0;
}

void ShutDownStickyNotes() {
    // Set before the messages go out, as they do nothing without it. They are posted because a
    // sent one would destroy the note at once, and OnNcDestroy would erase it from the vector
    // being walked.
    gComponentsShutdown = 1;
    // Any message makes a note look at the flag and destroy itself.
    for (HWND note : gNoteWindows) PostMessageW(note, WM_NULL, 0, 0);
}

bool StickyNoteLimitReached() { return gLiveNoteCount >= kStickyNoteLimit; }

bool RefuseNewStickyNoteAtLimit() {
    if (!StickyNoteLimitReached()) return false;
    ShowStickyNoteNotice(300, 300, kNoteLimitText);
    return true;
}

void EmbedIntoIconLayer(HWND note) {
    HWND view = nullptr, list = nullptr;
    // Each call overwrites view and list, so the search must stop at the first hit: both are used
    // below. The icon view can sit under a WorkerW or under Progman, so both are tried.
    auto holdsIconList = [&](HWND top) {
        view = FindWindowExW(top, nullptr, L"SHELLDLL_DefView", nullptr);
        list = view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
        return list != nullptr;
    };
    bool found = false;
    for (HWND worker = FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr); worker && !found;
         worker = FindWindowExW(nullptr, worker, L"WorkerW", nullptr))
        found = holdsIconList(worker);
    if (!found)
        if (HWND progman = FindWindowW(L"Progman", nullptr)) found = holdsIconList(progman);
    if (!found) {
        MessageBoxW(nullptr, L"窗口无法嵌入图标层.体验将受限.", L"未知的错误w", MB_OK);
        return;
    }
    // A child of an invisible window is not visible either, so with the icon list hidden the view
    // becomes the parent.
    SetParent(note, IsWindowVisible(list) ? list : view);
}

// Returns 0 for a bad slot or a failed creation. A 1 does not prove that a window exists: it also
// stands for a slot not in use and for a note destroyed while messages were pumped. With force 1
// the record in memory is used as it is, without loading the file over it.
int CreateStickyNoteWindow(int slot, int force) {
    if (!IsStickyNoteSlot(slot)) return 0;
    RegisterStickyNoteClass();
    if (force != 1 && LoadStickyNote(slot) != kNoteSlotInUse) return 1;
    PumpMessagesFor(1);
    const StickyNoteRecord& note = gStickyNotes[slot];
    HWND hwnd = CreateWindowExW(0, kStickyNoteClass, kStickyNoteTitle, WS_OVERLAPPEDWINDOW, note.x, note.y, note.cx,
                                note.cy, nullptr, nullptr, gInstance, reinterpret_cast<void*>(static_cast<INT_PTR>(slot)));
    if (!hwnd) return 0;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    // Read back, not built anew, because OnCreate has already added WS_EX_LAYERED and it has to
    // survive. WS_EX_ACCEPTFILES is what makes WM_DROPFILES arrive.
    LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    ex = (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES;
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex);
    // The changed frame styles take effect only with SWP_FRAMECHANGED.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
    DebugLine(std::to_wstring(note.cx));
    ApplyRoundedRegion(hwnd);
    // Gives the posted reload message a chance to set the opacity before the note is shown.
    // Handling messages can also destroy the note, hence the check after it.
    PumpMessagesFor(5);
    if (!IsWindow(hwnd)) return 1;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return 1;
}

int CreateNewStickyNoteOfKind(int x, int y, int cx, int cy, const wchar_t* kind, const wchar_t* subKind,
                              const wchar_t* data) {
    // The table in memory is the truth; only slots never read in this run come from the file.
    ReadUnreadStickyNotes();
    int slot = 0;
    for (int s = kFirstStickyNoteSlot; s <= kLastStickyNoteSlot && !slot; ++s)
        if (gStickyNotes[s].enable == 0) slot = s;
    if (!slot) {
        ShowStickyNoteNotice(300, 300, kNoteLimitText);
        return 0;
    }
    StickyNoteRecord note = MakeStickyNoteOfKind(kind, subKind, data);
    note.x = x;
    note.y = y;
    note.cx = cx;
    note.cy = cy;
    note.enable = 1;
    note.fileRead = 1;
    // The record must be complete before the window is created, which takes its position and size
    // from here. Marking it as read keeps ReadUnreadStickyNotes from taking this slot from the
    // file later.
    gStickyNotes[slot] = note;
    CreateStickyNoteWindow(slot, 1);
    DebugLine(L"CurrentCOMID:" + std::to_wstring(slot));
    SaveStickyNotes();
    if (gStickyNoteHooks.showTip) gStickyNoteHooks.showTip(gMainWindow, L"组件已创建", L"");
    else ShowTipPanel(gMainWindow, L"组件已创建", L"");
    return slot;
}

void CreateNewStickyNote(int x, int y, int cx, int cy) {
    const PlacementRequest& request = gPlacementRequest;
    CreateNewStickyNoteOfKind(x, y, cx, cy, request.kind, request.subKind, request.data);
}

void DeleteStickyNote(HWND note, int slot) {
    if (!IsStickyNoteSlot(slot)) return;
    StickyNoteRecord& r = gStickyNotes[slot];
    r.x = 100;
    r.y = 100;
    r.cx = 140;
    r.cy = 100;
    r.txt = L"NULL";
    r.launch = L"NULL";
    r.theme = 0;
    r.cardsid = 0;
    r.innerCards = L"NULL";
    r.QuickLaunchCards = L"NULL";
    r.StatusDescription = L"NULL";
    r.PathPt.clear();
    r.enable = 0;
    SaveStickyNotes();
    // A null handle yields slot 0 and another note's window a different slot, so neither is
    // destroyed by mistake.
    if (StickyNoteSlotOf(note) == slot) DestroyNote(note);
}

LRESULT CALLBACK StickyNoteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {10, 10};
        return 0;
    }
    if (message == WM_CREATE) return OnCreate(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam));
    if (message == WM_NCDESTROY) return OnNcDestroy(hwnd, wParam, lParam);
    StickyNoteRecord* record = RecordOf(hwnd);
    // Messages that come before WM_CREATE has stored the slot, such as WM_NCCREATE, and those
    // after DestroyNote has cleared it end here.
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (gComponentsShutdown == 1) {
        DestroyNote(hwnd);
        return 0;
    }
    StickyNoteRecord& note = *record;
    switch (message) {
    case WM_PAINT:
        PaintStickyNote(hwnd, note);
        return 0;
    case WM_CLOSE:
        DestroyNote(hwnd);
        return 0;
    case WM_DESTROY:
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased: painting covers the whole client area, and erasing
        // first would flicker.
        return 1;
    case WM_WINDOWPOSCHANGING:
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(hwnd, note, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_NCHITTEST:
        return OnNcHitTest(hwnd, note, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        return 0;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hwnd, note, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_DROPFILES:
        return OnUserAction(hwnd, message, wParam, lParam);
    case WM_SIZING:
        TakeGeometry(hwnd, note);
        ApplyRoundedRegion(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOVING: {
        TakeGeometry(hwnd, note);
        const RECT r = RectInParent(hwnd);
        note.savedRect = {r.left, r.top, r.right, r.bottom};
        if (note.EnableLimpid == 1) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_EXITSIZEMOVE:
        TakeGeometry(hwnd, note);
        // The file is written once, when the drag ends; the steps in between change only the
        // record.
        SaveStickyNotes();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        return OnTimer(hwnd, note, wParam);
    case pv::kMsgStickyNoteReload:
        return OnReload(hwnd, note);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
