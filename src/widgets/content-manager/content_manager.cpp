/*
 * Shows the window that edits one note's click and hover actions, its extras and its lock, and
 * carries the changes into the note. OpenComponentManager selects the record before it creates the
 * window, because the window-created message copies launch and hover from that record into
 * gComMgrBuffer. Painting also builds the interface: each pass empties gComMgrControls and adds
 * the current tab's controls with their click handlers. The handlers alter the buffer or the
 * record and ask for a repaint. ComponentManagerConfirm moves the buffer into the record, runs
 * gComMgrConfirm and closes the window.
 */
#include "widgets/content-manager/content_manager.h"

#include <windowsx.h>

#include <optional>

#include "shell/shell_open.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/backdrop_viewers.h"
#include "ui/windows/file_dialogs.h"
#include "ui/windows/input_box.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/window_descriptor.h"
#include "widgets/notes/note_actions.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"

int gComMgrTab = 0;
// Indexed by tab. Tab 2 has no entry, so code that indexes with gComMgrTab must rule it out first.
std::vector<std::wstring> gComMgrBuffer(2);
// Points into gStickyNotes and owns nothing. Closing the window leaves it set, so the direct
// changes still act on the note opened last.
StickyNoteRecord* gComMgrRecord = nullptr;
std::function<void()> gComMgrConfirm;
KestrixControlContainer gComMgrControls;

namespace {

// A COLORREF holds blue in its high byte: 0xC85C6C is red 108, green 92, blue 200.
constexpr COLORREF kButtonFace = 0xC85C6C;
constexpr COLORREF kButtonText = 0xF4F4F4;
constexpr COLORREF kButtonHover = 0xFA8E9E;
constexpr wchar_t kAnyFileFilter[] = L"添加文件 (*.*)";
constexpr wchar_t kNothing[] = L"NULL";

WindowDescriptor gComMgrDescriptor;
HWND gComMgrWindow = nullptr;

KestrixControlStyle ButtonStyle() { return {kButtonFace, kButtonText, kButtonHover, 0, 0, 0, 0, 18, 8}; }

// Reads the palette on each call, so a changed text colour appears with the next repaint.
KestrixControlStyle TextStyle(int size) {
    KestrixControlStyle style = ButtonStyle();
    style.textColor = pv::PaletteText();
    style.fontSize = size;
    return style;
}

bool WindowUp() { return gComMgrWindow && IsWindow(gComMgrWindow); }

void RepaintManager() {
    // No erase is requested, since the painter covers the whole client area.
    if (WindowUp()) InvalidateRect(gComMgrWindow, nullptr, FALSE);
}

// The entry of the tab the menu was used on; the custom tab has none.
void WriteEntry(const std::wstring& value) {
    if (gComMgrTab != 0 && gComMgrTab != 1) return;
    gComMgrBuffer[gComMgrTab] = value;
    RepaintManager();
}

// The chosen path, or nothing for a cancelled dialog.
std::optional<std::wstring> PickFile(HWND owner, const wchar_t* filter) {
    wchar_t* path = nullptr;
    // On success the path is an array this function must free, so it is copied into a string
    // before delete[].
    if (ShowOpenFileDialog(&path, owner, filter) <= 0 || !path) return std::nullopt;
    std::wstring chosen = path;
    delete[] path;
    return chosen;
}

// Owner for the dialogs of the direct changes: the edited note, or none once that window is gone.
// The entry menus use the manager's window instead.
HWND DirectChangeOwner() { return IsWindow(gEditedNoteWindow) ? gEditedNoteWindow : nullptr; }

// The direct changes reach the file at once: a lock closed with "×" stays.
void ChangeNote(const std::function<void(StickyNoteRecord&)>& change) {
    // `change` runs before this returns, so callers may capture their locals by reference. The
    // record is altered first, then saved, then shown.
    if (!gComMgrRecord) return;
    change(*gComMgrRecord);
    SaveStickyNotes();
    RepaintManager();
}

// Rows are numbered from 1, as in the clock menu. Each action is copied into its callback, because
// the initializer list ends with the call that built it.
void ShowMenu(int height, std::initializer_list<std::pair<const wchar_t*, std::function<void()>>> rows) {
    PopupMenuDescriptor menu;
    menu.height = height;
    menu.closeMode = kMenuShadowed;
    int i = 1;
    for (const auto& [text, action] : rows) {
        menu.itemTexts[i] = text;
        menu.itemCallbacks[i] = [action] {
            action();
            return 0;
        };
        ++i;
    }
    ShowPopupMenu(gComMgrWindow, std::move(menu));
}

void ShowLockMenu() { ShowMenu(90, {{L"启用密码", LockStickyNote}, {L"关闭密码", UnlockStickyNote}}); }

void ShowHoverCardMenu() { ShowMenu(260, {{L"清空", ClearQuickLaunchCard}, {L"添加卡片", PickQuickLaunchCard}}); }

void ShowStatusDescriptionMenu() {
    ShowMenu(140, {{L"清空", ClearStatusDescription}, {L"添加描述", PickStatusDescription}});
}

void EditEntry() {
    if (gComMgrTab != 0 && gComMgrTab != 1) return;
    // The tab is remembered before the dialog opens, so the answer goes to the entry it was opened
    // for even if gComMgrTab changes meanwhile.
    const int tab = gComMgrTab;
    ShowEditDialog(gComMgrWindow, nullptr, 1, 0, gComMgrBuffer[tab].c_str(), 1, 0, 0);
    if (gEditDialogResult == nullptr || wcscmp(gEditDialogResult, kEditDialogCancelled) == 0) return;
    gComMgrBuffer[tab] = gEditDialogText;
    RepaintManager();
}

void SelectTab(int tab) {
    gComMgrTab = tab;
    RepaintManager();
}

// Destroys the window without touching the record, so edits still in the buffer are dropped unless
// ComponentManagerConfirm has copied them.
void CloseManager() {
    if (WindowUp()) DestroyWindow(gComMgrWindow);
}

// Draws the control at once and keeps it in the container for later clicks, so the order of calls
// is also the drawing order. An empty `click` makes a plain label.
void Add(HWND hwnd, HDC dc, const wchar_t* type, int x, int y, int cx, int cy, std::function<void()> click,
         const wchar_t* text, const KestrixControlStyle& style) {
    Kestrix::KestrixControl control;
    control.DefineAndDraw(type, hwnd, dc, x, y, cx, cy, std::move(click), text, style);
    gComMgrControls.controls.push_back(control);
}

void AddButton(HWND hwnd, HDC dc, int x, int y, int cx, int cy, const wchar_t* text, std::function<void()> click) {
    Add(hwnd, dc, L"Button2", x, y, cx, cy, std::move(click), text, ButtonStyle());
}

const wchar_t* Subtitle() {
    switch (gComMgrTab) {
    case 0: return L"(链接设置)";
    case 1: return L"(悬停设置)";
    default: return L"(自定义)";
    }
}

// Serves tabs 0 and 1, which differ only in the entry shown and the second button. The text field
// is itself a control whose click opens EditEntry.
void PaintActionTab(HWND hwnd, HDC dc, int w) {
    DrawRectOutline(dc, 38, 50, w - 76, 34, 3, pv::PaletteText());
    Add(hwnd, dc, L"Text", 40, 50, w - 80, 35, EditEntry, gComMgrBuffer[gComMgrTab].c_str(), TextStyle(18));
    DrawTextAlignedWithFont(dc, 160, 100, 30, 25, L"{+}", 18, L"Segoe UI Bold", 1, kButtonHover);
    Add(hwnd, dc, L"Text", 180, 100, 100, 25, {}, L"快速命令", TextStyle(16));
    AddButton(hwnd, dc, 160, 140, 100, 30, L"互动效果器", ShowInteractionEffectMenu);
    if (gComMgrTab == 0) AddButton(hwnd, dc, 280, 140, 100, 30, L"启动器", ShowQuickCommandMenu);
    else AddButton(hwnd, dc, 280, 140, 100, 30, L"悬停卡片", ShowHoverCardMenu);
}

void PaintCustomTab(HWND hwnd, HDC dc) {
    Add(hwnd, dc, L"LeftText", 180, 100, 320, 30, {}, L"状态描述[请在主页查看教程]", TextStyle(18));
    AddButton(hwnd, dc, 180, 140, 120, 30, L"更改状态描述", ShowStatusDescriptionMenu);
    AddButton(hwnd, dc, 320, 140, 120, 30, L"编辑文件", OpenStatusDescription);
}

void OnWindowCreated(HWND hwnd) {
    // Each window starts on the link tab, whatever tab the last one was closed on.
    gComMgrTab = 0;
    gComMgrWindow = hwnd;
    if (!gComMgrRecord) return;
    gComMgrBuffer[0] = gComMgrRecord->launch;
    gComMgrBuffer[1] = gComMgrRecord->hover;
}

void OnLButtonDown(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Only the top 40 pixels drag the window, and the last 40 on the right are left out: at a
    // width of 640, x runs from 0 to 599. There the "×" needs its own button-up, which the move
    // loop would swallow.
    if (p.x < 0 || p.y < 0 || p.x >= client.right - 40 || p.y >= 40) return;
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

}  // namespace

void PaintComponentManager(HWND hwnd, HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right, h = client.bottom;
    const COLORREF text = pv::PaletteText();
    // Must come before the first Add: otherwise controls would pile up with each paint, and those
    // of the previous tab would still answer clicks.
    gComMgrControls.Reset(hwnd, dc);
    RECT onScreen{};
    GetWindowRect(hwnd, &onScreen);
    // The backdrop depends on where the window lies on the screen, which is why WM_MOVE asks for a
    // repaint. The tint goes over it, and the controls over both.
    pv::CopyBackdrop(hwnd, dc, 0, 0, w, h, onScreen.left, onScreen.top);
    FillRectAlpha(dc, 0, 0, w, h, 200, pv::PaletteColor());
    {
        const pv::GdiBrush strip(CreateSolidBrush(kButtonFace));
        const RECT r{0, 0, w, 5};
        FillRect(dc, &r, strip.Get());
    }
    Add(hwnd, dc, L"Text", 0, 5, 150, 40, {}, L"组件内容管理器", TextStyle(16));
    Add(hwnd, dc, L"Text", 150, 5, 80, 40, {}, Subtitle(), TextStyle(15));
    Add(hwnd, dc, L"Text", w - 40, 0, 35, 40, CloseManager, L"×", TextStyle(30));

    if (gComMgrTab == 2) PaintCustomTab(hwnd, dc);
    else PaintActionTab(hwnd, dc, w);

    {
        const pv::GdiBrush divider(CreateSolidBrush(text));
        const RECT r{148, 100, 150, 400};
        FillRect(dc, &r, divider.Get());
    }
    AddButton(hwnd, dc, 38, 100, 100, 35, L"链接", [] { SelectTab(0); });
    AddButton(hwnd, dc, 38, 150, 100, 35, L"悬停", [] { SelectTab(1); });
    AddButton(hwnd, dc, 38, 200, 100, 35, L"自定义", [] { SelectTab(2); });
    AddButton(hwnd, dc, w - 120, h - 50, 100, 30, L"确定", ComponentManagerConfirm);
    // Drawn last, so that nothing covers the window's border.
    DrawRectOutline(dc, 0, 0, w, h, 1, 0x141414);
}

void ShowQuickCommandMenu() {
    // The rows that write an entry fill the buffer only, as a command word with its argument:
    // picking C:\a.jpg as wallpaper stores "Pavolet.setwp:C:\a.jpg". The lock row opens a second
    // menu whose choices change the note at once.
    ShowMenu(260, {
        {L"清空", [] { WriteEntry(kNothing); }},
        {L"程序", [] { if (auto path = PickFile(gComMgrWindow, kLaunchTargetFilter)) WriteEntry(*path); }},
        {L"更换壁纸", [] { if (auto path = PickFile(gComMgrWindow, kAnyFileFilter)) WriteEntry(L"Pavolet.setwp:" + *path); }},
        {L"专注空间", [] { WriteEntry(L"Pavolet.OpenSpace"); }},
        {L"拖入删除", [] { WriteEntry(L"Pavolet.cmd:Bin"); }},
        {L"组件锁", ShowLockMenu},
    });
}

// Offered on both action tabs. WriteEntry looks at the tab when a row is clicked, so the same row
// can set the click or the hover action.
void ShowInteractionEffectMenu() {
    ShowMenu(260, {
        {L"清空", [] { WriteEntry(kNothing); }},
        {L"气泡", [] { WriteEntry(L"Pavolet.emitter:Bubbles"); }},
        {L"心形", [] { WriteEntry(L"Pavolet.emitter:Love"); }},
        {L"扩散", [] { WriteEntry(L"Pavolet.emitter:Express"); }},
        {L"淡化", [] { WriteEntry(L"Pavolet.dohover:"); }},
    });
}

// The lock state lives in the record's enable field: 2 is locked, 1 is unlocked.
void LockStickyNote() { ChangeNote([](StickyNoteRecord& r) { r.enable = 2; }); }
void UnlockStickyNote() { ChangeNote([](StickyNoteRecord& r) { r.enable = 1; }); }
void ClearQuickLaunchCard() { ChangeNote([](StickyNoteRecord& r) { r.QuickLaunchCards = kNothing; }); }
void ClearStatusDescription() { ChangeNote([](StickyNoteRecord& r) { r.StatusDescription = kNothing; }); }

void PickQuickLaunchCard() {
    if (auto path = PickFile(DirectChangeOwner(), kLaunchTargetFilter))
        ChangeNote([&](StickyNoteRecord& r) { r.QuickLaunchCards = *path; });
}

void PickStatusDescription() {
    if (auto path = PickFile(DirectChangeOwner(), kLaunchTargetFilter))
        ChangeNote([&](StickyNoteRecord& r) { r.StatusDescription = *path; });
}

void OpenStatusDescription() {
    // The text "NULL" stands for no description, so it must not be opened as a file.
    if (!gComMgrRecord || gComMgrRecord->StatusDescription == kNothing || !gShellOpen) return;
    // A copy, so the pointer handed to the shell stays valid even if the record's text changes
    // during the call.
    const std::wstring file = gComMgrRecord->StatusDescription;
    gShellOpen(gComMgrWindow, L"open", file.c_str(), nullptr, SW_SHOW);
}

void ComponentManagerConfirm() {
    // The buffer goes into the record before the callback runs, because
    // ApplyComponentManagerResult saves the notes and would otherwise write the old actions.
    if (gComMgrRecord) {
        gComMgrRecord->launch = gComMgrBuffer[0];
        gComMgrRecord->hover = gComMgrBuffer[1];
    }
    // Run from a copy, so a callback that assigns gComMgrConfirm does not destroy the function
    // being executed. The empty one set afterwards keeps a second confirmation from repeating it.
    const std::function<void()> confirm = gComMgrConfirm;
    if (confirm) confirm();
    gComMgrConfirm = [] {};
    CloseManager();
}

void ApplyComponentManagerResult() {
    if (IsWindow(gEditedNoteWindow)) {
        InvalidateRect(gEditedNoteWindow, nullptr, FALSE);
        // Posted, not sent, so this call does not wait for the note to reload. The save below
        // happens even when the note's window is gone.
        PostMessageW(gEditedNoteWindow, pv::kMsgStickyNoteReload, 0, 0);
    }
    SaveStickyNotes();
}

LRESULT CALLBACK ComponentManagerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated:
        OnWindowCreated(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintBuffered(hwnd, dc, PaintComponentManager);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // Clearing the flag before the repaint means one redraw when the hover ends, not one for
        // each further mouse move. The window test keeps out a container last filled for another
        // window.
        if (gComMgrControls.window == hwnd && gComMgrControls.Dispatch() == -1 && gMouseHovered == 1) {
            gMouseHovered = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_MOVE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        // Both tests compare handles, so that a window going away clears only state that is its
        // own.
        if (gComMgrWindow == hwnd) gComMgrWindow = nullptr;
        if (gComMgrControls.window == hwnd) gComMgrControls.Reset(nullptr, nullptr);
        return 0;
    case WM_CREATE:
    case WM_SIZE:
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased; the buffered paint covers it all, and erasing first
        // would flicker.
        return 1;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void OpenComponentManager(HWND note, int slot) {
    if (!IsStickyNoteSlot(slot)) return;
    // DestroyWindow delivers WM_DESTROY before it returns, so the old window's state is cleared
    // before the new record and callback are set. Its unconfirmed edits are lost.
    if (HWND open = FindWindowW(kComMgrClass, kComMgrTitle)) DestroyWindow(open);
    gComMgrRecord = &gStickyNotes[slot];
    gComMgrConfirm = ApplyComponentManagerResult;
    const POINT cursor = CursorOnScreen();
    WindowDescriptor& d = gComMgrDescriptor;
    d.hInstance = gInstance;
    d.title = kComMgrTitle;
    d.className = kComMgrClass;
    d.wndProc = ComponentManagerWndProc;
    d.x = cursor.x - 100;
    d.y = cursor.y - 100;
    d.width = 640;
    d.height = 480;
    d.borderless = 1;
    // The descriptor is shared by all openings, so the handle from an earlier window is cleared
    // before it is used again.
    d.hwnd = nullptr;
    CreateWindowFromDescriptor(d);
}

void ConnectContentManager() { gNoteActionHooks.openContentManager = OpenComponentManager; }
