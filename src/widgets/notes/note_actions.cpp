/*
 * Turns a note's mouse messages into actions: HandleStickyNoteMouse looks up the slot's record and
 * passes it to one handler per message. Handlers share state through the record and
 * gNoteHoverHint: a move or hover sets the flags of a visit, and the leave message resets them for
 * the next one. Click actions and the action bar must first get past PassNoteLock. A click, a
 * script or an inner card can take the note away, so handlers compare StickyNoteSlotOf with the
 * slot again before they go on using the record.
 */
#include "widgets/notes/note_actions.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "markup/component_window.h"
#include "shell/launch_router.h"
#include "shell/shell_open.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/util/hooks.h"
#include "ui/util/text_util.h"
#include "ui/windows/popup_menu.h"
#include "widgets/emitters/emitter_window.h"
#include "widgets/notes/click_script.h"
#include "widgets/notes/inner_card.h"
#include "widgets/notes/note_action_bar.h"
#include "widgets/notes/note_creation.h"
#include "widgets/notes/note_painter.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"

// PassNoteLock reads askClosePassword at each call, so a hook that is set later takes effect at
// once.
NoteActionHooks gNoteActionHooks;

namespace {

// Side of the square at the top right that opens the action bar, in client pixels without DPI
// scaling.
constexpr int kCornerButton = 20;
// Height of the strip at the top where a left click does not run the click action.
constexpr int kDragBand = 20;
constexpr int kSeeThroughAlpha = 5;    // at or below, the whole note is the click area
constexpr int kLiftBelowAlpha = 31;    // a right double-click lifts a note below this
constexpr BYTE kLiftedAlpha = 220;
constexpr DWORD kHoverTimeMs = 20;
constexpr double kScaleStep = 0.1;

// These markers are searched for inside the hover text, so one text can carry several. kMoveIn and
// kHoverFade both contain kInternal: a note that slides or fades also counts as internal and gets
// no hover pop-up.
constexpr wchar_t kMoveIn[] = L"Pavolet.action:MoveIn";
constexpr wchar_t kHoverFade[] = L"Pavolet.dohover:";
constexpr wchar_t kHoverGlint[] = L"enchantment";
constexpr wchar_t kInternal[] = L"Pavolet.";
constexpr wchar_t kBinCard[] = L"Pavolet.cmd:Bin";
constexpr wchar_t kComponentTitle[] = L"Pavolet.TessikComponents";
constexpr wchar_t kComponentClass[] = L"Pavolet.Class.TessikComponents";
constexpr wchar_t kPopupMenuClass[] = L"Pavolet.iContainerctl";
constexpr wchar_t kPopupMenuTitle[] = L"Pavolet_hiContainer_legacy";

// Case-sensitive, and true for a match anywhere: L".lnk" is also found in the middle of a command,
// not just at its end.
bool Holds(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// The right and bottom edges lie outside, so adjoining rectangles share no point; a width or
// height of 0 or less holds no point.
bool InRect(POINT p, int x, int y, int w, int h) { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

// The window's rectangle in its parent's coordinates, where SetWindowPos places it.
RECT RectInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The rectangle is passed as two points, so both corners move from screen to parent
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetAncestor(hwnd, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void MoveNoteTo(HWND hwnd, int x, int y) {
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunLaunch(const std::wstring& command, HWND note) {
    LaunchRequest request{command.c_str(), note};
    RunLaunchCommand(request);
}

void OpenShortcut(HWND note, const std::wstring& launch) {
    // A quote would end the one argument explorer.exe is given.
    if (launch.find(L'"') != std::wstring::npos || !gShellOpen) return;
    // Kept in a named local because the c_str pointers must stay valid through the call.
    const ShellOpenRequest request = ShellOpenRequestFor(launch);
    gShellOpen(note, L"open", request.file.c_str(), request.parameters.c_str(), SW_SHOW);
}

// The lock is asked once for both parts of the click: the status script first, then the launch
// text. The counter goes up before the script runs, so the script gets the record with this click
// counted. ".lnk" is tested before ".kxs", so a launch text with both goes to the shell.
void RunClickAction(HWND note, int slot, StickyNoteRecord& record) {
    if (!PassNoteLock(note, slot)) return;
    if (Holds(record.StatusDescription, L".kxs")) {
        ++record.clickCounter;
        RunStickyNoteClickScriptFile(record, note);
        if (StickyNoteSlotOf(note) != slot) return;  // the script's launch took the note away
    }
    // A copy, so the text stays whole even if what it starts changes the record.
    const std::wstring launch = record.launch;
    if (Holds(launch, L".lnk")) {
        OpenShortcut(note, launch);
    } else if (Holds(launch, L".kxs")) {
        const POINT cursor = CursorOnScreen();
        OpenComponentWindow(cursor.x - 10, cursor.y - 10, launch.c_str());
    } else {
        RunLaunch(launch, note);
    }
}

LRESULT OnLButtonUp(HWND note, int slot, StickyNoteRecord& record, WPARAM wParam, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const SIZE size = ClientSize(note);
    // In a client area 300 wide the button covers x 280 to 299 and y 0 to 19. At alpha 5 or less
    // it does not exist, and a click there runs the click action like one anywhere else.
    if (record.alpha > kSeeThroughAlpha && InRect(p, size.cx - kCornerButton, 0, kCornerButton, kCornerButton)) {
        if (PassNoteLock(note, slot)) OpenActionBar(note, slot, ActionBarOpener::kCornerButton);
        return 0;
    }
    // The inner card's document sees the click as a mouse move with the flag set.
    DeliverClick(note, wParam, lParam);
    if (StickyNoteSlotOf(note) != slot) return 0;
    // For a height of 200 the click area is y 20 to 199; the band above it reacts only on a nearly
    // invisible note.
    if (InRect(p, 0, kDragBand, size.cx, size.cy - kDragBand) || record.alpha <= kSeeThroughAlpha)
        RunClickAction(note, slot, record);
    return 0;
}

LRESULT OnRButtonUp(HWND note, int slot) {
    if (PassNoteLock(note, slot)) OpenActionBar(note, slot, ActionBarOpener::kRightButton);
    return 0;
}

LRESULT OnRButtonDoubleClick(HWND note, StickyNoteRecord& record) {
    if (record.alpha >= kLiftBelowAlpha) return 0;
    // The record keeps its alpha: the next reload puts it back.
    SetLayeredWindowAttributes(note, RGB(0, 0, 0), kLiftedAlpha, LWA_COLORKEY | LWA_ALPHA);
    record.seeThroughLifted = 1;
    return 0;
}

// Works only on a note whose left edge lies beyond its parent's left side. One at -180 moves to 0,
// and OnMouseLeave later takes it back to the -180 kept in savedRect.
void SlideIn(HWND note, StickyNoteRecord& record) {
    const RECT r = RectInParent(note);
    if (r.left >= 0 || !Holds(record.hover, kMoveIn) || record.movedIn != 0) return;
    record.savedRect = {r.left, r.top, r.right, r.bottom};
    // Set first: the window's own bookkeeping does not take a slid-in place as the note's.
    record.movedIn = 1;
    MoveNoteTo(note, 0, record.y);
    InvalidateRect(note, nullptr, FALSE);
}

LRESULT OnMouseMove(HWND note, int slot, StickyNoteRecord& record) {
    // A tracking request is used up once its message has come, so every move asks again. Resting
    // for 20 ms then brings WM_MOUSEHOVER.
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, note, kHoverTimeMs};
    TrackMouseEvent(&track);
    SlideIn(note, record);
    if (HasInnerCard(record)) {
        const std::wstring path = InnerCardPath(record);
        // The inner card's document handles the move itself and may close the note, hence the slot
        // test that follows.
        if (!path.empty()) HandleKxsFileClick(note, path.c_str());
        if (StickyNoteSlotOf(note) != slot) return 0;
    } else if (!Holds(record.hover, kHoverFade) && gNoteHoverHint != 1) {
        // Set until the mouse leaves, so a visit repaints for the hint once rather than at each
        // move.
        gNoteHoverHint = 1;
        InvalidateRect(note, nullptr, FALSE);
    }
    // An internal hover command runs on the move, not on the hover message, and an open emitter
    // window holds it back.
    if (Holds(record.hover, kInternal) && !FindWindowW(kEmitterClass, kEmitterTitle)) RunLaunch(record.hover, note);
    return 0;
}

// The hover text's menu row points at this copy, which outlives the menu.
std::wstring gHoverText;

void ShowHoverText(HWND note, const std::wstring& text) {
    // The assignment may move the buffer an earlier menu row points at. OnMouseHover therefore
    // calls this only when no pop-up menu window is found.
    gHoverText = text;
    PopupMenuDescriptor menu;
    menu.height = 32;
    menu.width = 160;
    menu.closeMode = kMenuLeaveCloses;
    menu.fadeDistance = 30;
    menu.itemTexts[1] = gHoverText.c_str();
    menu.itemCallbacks[1] = [] { return 0; };
    ShowPopupMenu(note, std::move(menu));
}

// A quick launch card takes precedence over the hover text, and both appear at most once per
// visit. hoverCardArmed goes from 1 to 0 when the card opens, and OnMouseLeave arms it again.
LRESULT OnMouseHover(HWND note, StickyNoteRecord& record) {
    if (Holds(record.QuickLaunchCards, L".kxs")) {
        if (record.hoverCardArmed == 1) {
            const POINT cursor = CursorOnScreen();
            record.hoverCardArmed = 0;
            OpenComponentWindow(cursor.x + 10, cursor.y + 10, record.QuickLaunchCards.c_str());
        }
        return 0;
    }
    if (Holds(record.hover, kInternal) || Holds(record.hover, L"NULL") || record.hoverPopupShown != 0 ||
        FindWindowW(kPopupMenuClass, kPopupMenuTitle))
        return 0;
    // Set before the position is tested, so a first hover too near the edge uses up this visit's
    // pop-up.
    record.hoverPopupShown = 1;
    const SIZE size = ClientSize(note);
    const POINT p = CursorInClient(note);
    // Both margins derive from the height: a note of 300 by 200 gives a width of 286 and a height
    // of 186, thus x 10 to 295 and y 10 to 195.
    if (InRect(p, 10, 10, static_cast<int>(size.cx - 0.07 * size.cy), static_cast<int>(0.93 * size.cy)))
        ShowHoverText(note, record.hover);
    return 0;
}

LRESULT OnMouseLeave(HWND note, StickyNoteRecord& record) {
    gNoteHoverHint = 0;
    InvalidateRect(note, nullptr, FALSE);
    record.hoverPopupShown = 0;
    // A value of 0 means this note has opened a card during the visit, so the test has to come
    // before the flag is set again below. A cursor that went from the note onto the card leaves it
    // open.
    if (HWND card = FindWindowW(kComponentClass, kComponentTitle); card && record.hoverCardArmed == 0) {
        RECT r{};
        GetWindowRect(card, &r);
        if (!PtInRect(&r, CursorOnScreen())) SendMessageW(card, WM_CLOSE, 0, 0);
    }
    record.hoverCardArmed = 1;
    if (record.movedIn == 1 && Holds(record.hover, kMoveIn)) {
        const SIZE size = ClientSize(note);
        // The note stays out while the cursor is in the strip x 0 to 4 at its left edge, from y 1
        // to the height minus 2. One that now sits more than 2 pixels from the parent's left side
        // is not pulled back either.
        if (!InRect(CursorInClient(note), 0, 1, 5, size.cy - 2) && RectInParent(note).left <= 2) {
            MoveNoteTo(note, record.savedRect.left, record.y);
            record.movedIn = 0;
        }
    }
    if (Holds(record.hover, kHoverFade)) {
        // The fade-in has to stop first, or both timers would work against each other.
        KillTimer(note, kNoteTimerFadeIn);
        if (Holds(record.hover, kHoverGlint)) KillTimer(note, kNoteTimerGlint);
        SetTimer(note, kNoteTimerFadeOut, 5, nullptr);
    }
    return 0;
}

// SendMessageW runs OnMouseMove before it returns, which may end the note; the caller checks the
// slot afterwards.
void ResendMouseMove(HWND note) {
    const POINT p = CursorInClient(note);
    SendMessageW(note, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

// With Ctrl each message changes the text scale by 0.1, whatever the size of delta, within 0 and
// kMaxNoteTextScale. Without it the text scrolls.
LRESULT OnMouseWheel(HWND note, int slot, StickyNoteRecord& record, WPARAM wParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
        record.iScale += delta > 0 ? kScaleStep : -kScaleStep;
        if (record.iScale <= 0) record.iScale = 0.0;
        if (record.iScale >= kMaxNoteTextScale) record.iScale = kMaxNoteTextScale;
    } else {
        // Estimated text height: 10 lines at a DPI scale and text scale of 1 give 270. The test
        // below amounts to scroll + h > total. With h at 200, a scroll of 60 may still go down,
        // while 78 may not. At a text scale of 0 the quotients become infinite and scrolling down
        // stops at once.
        const double total = CountLines(record.txt.c_str()) * 18 * gDpiScale * record.iScale * 1.5;
        const double h = ClientSize(note).cy;
        const double scroll = std::max(record.textScroll, 1);
        // The scroll bar's end reaches the bottom: the end of the text shows.
        if (delta < 0 && h / (total / scroll) + h / (total / h) > h) return 0;
        // One notch is a delta of 120 and moves the text by 18; scrolling up ends at 0.
        record.textScroll = std::max(static_cast<int>(record.textScroll - delta * 0.15), 0);
    }
    ResendMouseMove(note);
    if (StickyNoteSlotOf(note) == slot) InvalidateRect(note, nullptr, FALSE);
    return 0;
}

// The dropped path as long as the system reports it; never cut, so that a cut name
// cannot name another file.
std::wstring DroppedPath(HDROP drop, UINT index) {
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    if (length == 0) return {};
    std::wstring path(length + 1, L'\0');
    // If the second call copies a different length than the first one reported, the result is
    // empty and the caller skips the entry.
    const UINT copied = DragQueryFileW(drop, index, path.data(), length + 1);
    path.resize(copied == length ? length : 0);
    return path;
}

// Folders go through the shell, which also removes their contents; without FOF_ALLOWUNDO nothing
// is kept in the recycle bin. A path whose attributes can't be read goes to _wremove. Failures are
// not reported.
void DeleteForGood(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring from = path;
        // pFrom is a list of names that ends with an empty one, so the path needs a double null at
        // its end.
        from.append(2, L'\0');
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
        SHFileOperationW(&op);
    } else {
        _wremove(path.c_str());
    }
}

}  // namespace

// An enable value of 2 marks a locked note. The answer isn't stored, so the password is asked for
// at every action.
bool PassNoteLock(HWND note, int slot) {
    if (!IsStickyNoteSlot(slot) || gStickyNotes[slot].enable != 2) return true;
    return pv::CallHook("askClosePassword", gNoteActionHooks.askClosePassword, note);
}

void DeleteDroppedFiles(HDROP drop, int slot) {
    if (IsStickyNoteSlot(slot) && Holds(gStickyNotes[slot].launch, kBinCard)) {
        // The index 0xFFFFFFFF asks for the number of dropped items instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i)
            if (const std::wstring path = DroppedPath(drop, i); !path.empty()) DeleteForGood(path);
    }
    // Runs for every note, as it frees the memory of the drop; the handle is invalid afterwards.
    DragFinish(drop);
}

LRESULT HandleStickyNoteMouse(HWND note, UINT message, WPARAM wParam, LPARAM lParam, int slot) {
    // Handled before the slot test, so a drop is released even when the slot is not valid.
    if (message == WM_DROPFILES) {
        DeleteDroppedFiles(reinterpret_cast<HDROP>(wParam), slot);
        return 0;
    }
    if (!IsStickyNoteSlot(slot)) return 0;
    StickyNoteRecord& record = gStickyNotes[slot];
    switch (message) {
    case WM_LBUTTONUP: return OnLButtonUp(note, slot, record, wParam, lParam);
    case WM_RBUTTONUP: return OnRButtonUp(note, slot);
    case WM_RBUTTONDBLCLK: return OnRButtonDoubleClick(note, record);
    case WM_MOUSEMOVE: return OnMouseMove(note, slot, record);
    case WM_MOUSEHOVER: return OnMouseHover(note, record);
    case WM_MOUSELEAVE: return OnMouseLeave(note, record);
    case WM_MOUSEWHEEL: return OnMouseWheel(note, slot, record, wParam);
    default: return 0;
    }
}

void ConnectStickyNoteActions() {
    gStickyNoteHooks.mouse = HandleStickyNoteMouse;
    gStickyNoteHooks.readInnerCardHeader = ReadInnerCardHeader;
    gLaunchHandlers.showPaperNoteMenu = ShowPaperNoteMenu;
    gLaunchHandlers.openEmitter = [](int x, int y, int width, int height, const wchar_t* kind) {
        OpenEmitterWindow(x, y, width, height, kind);
    };
}
