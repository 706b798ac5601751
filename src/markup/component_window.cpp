/*
 * Shows one markup document in a topmost pop-up that goes away when the mouse leaves it or it
 * loses activation. OpenComponentWindow leaves the path and position in globals, and
 * CreateComponentWindow reads them back, fills a record from the document's header and creates the
 * window. From then on the window procedure drives everything: painting waits for the created
 * message, and mouse moves re-arm leave tracking and act on a pending click. The exits that start
 * here meet in Close, which lets just one of them through.
 */
#include "markup/component_window.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "markup/component_layout.h"
#include "markup/component_renderer.h"
#include "markup/kxs_document.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/control_style.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/messages.h"
#include "ui/windows/window_animations.h"

std::array<ComponentWindow, pv::kComponentWindowRecords> gComponentWindows;
WindowDescriptor gComponentWindowDescriptor;
std::wstring gComponentFile;
BYTE gComponentShown = 0;
int gComponentActivation = 0;
ComponentTargetOpener gOpenComponentTarget = OpenTargetWithShell;

namespace {

// Title and class together are the key by which OpenComponentWindow finds a window that is already
// open, so the descriptor has to carry these same two strings.
constexpr wchar_t kTitle[] = L"Pavolet.TessikComponents";
constexpr wchar_t kClass[] = L"Pavolet.Class.TessikComponents";
constexpr wchar_t kHeader[] = L"@header.Window";

// The window's creation parameter, kept in its user data until WM_NCDESTROY.
struct ComponentCreation {
    int index = 0;
    bool closing = false;  // one way out at a time: fades pump messages that could start another
};

// Null before WM_CREATE has stored the pointer and again after WM_NCDESTROY has cleared it, so
// callers test the result.
ComponentCreation* CreationOf(HWND hwnd) {
    return reinterpret_cast<ComponentCreation*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

ComponentWindow* RecordOf(HWND hwnd) {
    ComponentCreation* creation = CreationOf(hwnd);
    return creation ? &gComponentWindows[creation->index] : nullptr;
}

// Draws from 1 to 999, so slot 0 is not used. The milliseconds are added to the seed so that two
// openings within one second can differ.
int DrawRecordIndex() {
    const std::time_t seconds = std::time(nullptr);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::minstd_rand generator(static_cast<unsigned>(seconds) + now.wMilliseconds);
    return std::uniform_int_distribution<int>(1, pv::kComponentWindowRecords - 1)(generator);
}

// A failed lookup leaves its output untouched, which is why alpha, framed and the background get
// their defaults first. An alpha of 300 is clamped to 255, since the later cast to BYTE would
// otherwise wrap it to 44. `repaints` becomes true only when "DynamicUpdate" is present as an
// integer.
void ReadHeader(ComponentWindow& record, int& repaintMs, bool& repaints) {
    KxsWideFileDocument document(record.file.c_str());
    const std::wstring header = kHeader;
    document.Get<int>(L"cx", record.width, header);
    document.Get<int>(L"cy", record.height, header);
    int alpha = 255;
    document.Get<int>(L"alpha", alpha, header);
    record.alpha = std::clamp(alpha, 0, 255);
    record.framed = 0;
    document.Get<int>(L"outer", record.framed, header);
    std::wstring colour;
    std::uint32_t background = pv::kComponentDefaultBackground;
    if (document.Get<std::wstring>(L"color", colour, header)) pv::ParseKxsRgb(colour, background);
    record.background = background;
    repaints = document.Get<int>(L"DynamicUpdate", repaintMs, header);
}

// The tool window style, with the app window style removed, keeps the pop-up off the taskbar.
// SWP_FRAMECHANGED is needed because Windows caches the frame and would go on using the old one
// after a bare style change.
void StripFrame(HWND hwnd) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    // Without SWP_NOZORDER: WM_WINDOWPOSCHANGING turns the move to the top into topmost.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
}

enum class Leave { kAtOnce, kSinking, kFading };

// False when the window is already on its way out.
bool Close(HWND hwnd, Leave how) {
    ComponentCreation* creation = CreationOf(hwnd);
    if (!creation || creation->closing) return false;
    // Set before the animations and DestroyWindow, because both can deliver messages that lead
    // back here, such as the WM_ACTIVATE of a window losing activation. Those nested calls then
    // return false.
    creation->closing = true;
    KillTimer(hwnd, pv::kComponentRepaintTimer);
    if (how == Leave::kSinking) SinkAndFadeOutWindow(hwnd);
    if (how == Leave::kFading) FadeOutWindow(hwnd);
    // WM_NCDESTROY frees `creation` during this call, so it must not be touched afterwards.
    DestroyWindow(hwnd);
    return true;
}

// The layered style has to be in place before SetLayeredWindowAttributes, which fails on a window
// without it. Paints that came before gComponentShown was 1 validated the window without drawing,
// so the closing InvalidateRect asks for a real frame.
void OnWindowCreated(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOW);
    gComponentShown = 1;
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    const ComponentWindow* record = RecordOf(hwnd);
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(record ? record->alpha : 255), LWA_ALPHA);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void OnPaint(HWND hwnd) {
    // Validated every time: a window left invalid is sent WM_PAINT without end.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const ComponentCreation* creation = CreationOf(hwnd);
    if (gComponentShown == 1 && creation) {
        RECT client{};
        GetClientRect(hwnd, &client);
        // The frame is composed off screen and copied in one step, so the background is not seen
        // flashing under the document. The canvas is destroyed at the end of this block, before
        // EndPaint releases the DC it was made from.
        pv::MemoryCanvas canvas(dc, client.right, client.bottom);
        if (canvas.Ok()) {
            PaintComponentWindow(hwnd, canvas.Dc(), creation->index);
            BitBlt(dc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(hwnd, &ps);
}

void OnActivate(HWND hwnd, WPARAM wParam) {
    gComponentActivation = LOWORD(wParam);
    // WA_CLICKACTIVE is the click that brings the window forward, not a way out.
    if (gComponentActivation == WA_INACTIVE) Close(hwnd, Leave::kAtOnce);
}

void OnClose(HWND hwnd) {
    // The activation state starts at 0, which is WA_INACTIVE, so a close request is ignored until
    // the window has been activated.
    if (gComponentActivation != WA_INACTIVE) Close(hwnd, Leave::kSinking);
}

// Pending clicks are acted on here, when a move finds gMouseClicked at 1. Document regions are
// tried before the close box, and a region that takes the click clears the flag, so the same click
// does not also close the window.
void OnMouseMove(HWND hwnd) {
    const ComponentCreation* creation = CreationOf(hwnd);
    if (!creation || creation->closing) return;
    // Tracking ends once its message has been delivered, so each move arms it again. The resulting
    // WM_MOUSELEAVE is what closes the window when the pointer goes away.
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, hwnd, 20};
    TrackMouseEvent(&track);
    // A copy: the target that a click runs may close this window.
    const std::wstring file = gComponentWindows[creation->index].file;
    HandleKxsFileClick(hwnd, file.c_str());
    // `creation` may already be freed at this point, so nothing below uses it.
    if (!IsWindow(hwnd)) return;
    RECT client{}, box{};
    GetClientRect(hwnd, &client);
    const int side = pv::kComponentCloseBox;
    // In a client area 400 wide the sensitive square runs from x 370 to 400 and from y 0 to 30.
    if (IsCursorInRect(hwnd, client.right - side, 0, side, side, &box) && gMouseClicked == 1)
        Close(hwnd, Leave::kFading);
}

void OnLeftButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    DeliverClick(hwnd, wParam, lParam);
}

// The values go into the shared ButtonScratch block and stay there after the call. At a client
// width of 400 the rendered disc is copied to (371, 2), and the cross is drawn after it because
// the copy would cover it.
void DrawCloseBox(HWND hwnd, HDC hdc, int clientWidth) {
    const int side = pv::kComponentCloseBox;
    ButtonScratchBlock& b = ButtonScratch;
    b.x = clientWidth - side;
    b.y = 1;
    b.cx = side;
    b.cy = side;
    b.text = L"";
    b.targetDc = hdc;
    b.cornerRadius = side;
    b.style = KestrixControlStyle(0xFFFFFF, 0x141414, 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(hwnd, RenderRoundButton4x, side, side);
    if (gSupersampleCanvas.dc) BitBlt(hdc, clientWidth - 29, 2, 25, 25, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    DrawTextAlignedWithFont(hdc, clientWidth - 31, -1, side, side, L"\u00D7", 18, L"Segoe UI", 1, 0x141414);
}

}  // namespace

ShellOpenRequest ShellOpenRequestFor(const std::wstring& target) {
    if (target.find(L".lnk") != std::wstring::npos) return {L"explorer.exe", L"\"" + target + L"\""};
    return {target, L""};
}

void OpenTargetWithShell(HWND owner, const std::wstring& target) {
    const ShellOpenRequest request = ShellOpenRequestFor(target);
    ShellExecuteW(owner, L"open", request.file.c_str(),
                  request.parameters.empty() ? nullptr : request.parameters.c_str(), nullptr, SW_SHOW);
}

int OpenComponentWindow(int x, int y, const wchar_t* file) {
    // Calling this while the pop-up is open works as a toggle: the new position and file are
    // ignored. SendMessageW returns only after the closing animation, if one runs, has finished.
    if (HWND open = FindWindowW(kClass, kTitle)) return static_cast<int>(SendMessageW(open, WM_CLOSE, 0, 0));
    gComponentFile = file ? file : L"";
    WindowDescriptor& d = gComponentWindowDescriptor;
    d.x = x;
    d.y = y;
    d.title = kTitle;
    d.className = kClass;
    d.borderless = 0;
    d.notifyMainWindow = 0;
    d.createCallback = CreateComponentWindow;
    d.wndProc = ComponentWindowProc;
    // Reset before creation, since it may still be 1 from the previous window and would let this
    // one paint too early.
    gComponentShown = 0;
    return CreateWindowFromDescriptor(d);
}

// The record must be filled before CreateWindowExW, which needs its width and height. The heap
// parameter passes to the window at WM_CREATE and is deleted at WM_NCDESTROY; on failure it is
// released here.
HWND CreateComponentWindow() {
    const WindowDescriptor& d = gComponentWindowDescriptor;
    auto* creation = new ComponentCreation{DrawRecordIndex()};
    ComponentWindow& record = gComponentWindows[creation->index];
    record.file = gComponentFile;
    int repaintMs = 0;
    bool repaints = false;
    ReadHeader(record, repaintMs, repaints);

    HWND hwnd = CreateWindowExW(0, d.className, d.title, WS_OVERLAPPEDWINDOW, d.x, d.y, record.width, record.height,
                                nullptr, nullptr, d.hInstance, creation);
    if (!hwnd) {
        delete creation;
        return nullptr;
    }
    ShowWindow(hwnd, SW_HIDE);
    if (record.framed == 0) StripFrame(hwnd);
    // A negative period becomes 0, which Windows raises to its minimum interval; cast directly, -1
    // would turn into a huge unsigned value.
    if (repaints) SetTimer(hwnd, pv::kComponentRepaintTimer, static_cast<UINT>(std::max(repaintMs, 0)), nullptr);
    return hwnd;
}

LRESULT CALLBACK ComponentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return 0;
    case pv::kMsgWindowCreated:
        OnWindowCreated(hwnd);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, because PaintComponentWindow fills the whole client
        // area itself.
        return 1;
    case WM_ACTIVATE:
        OnActivate(hwnd, wParam);
        return 0;
    case WM_CLOSE:
        OnClose(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hwnd);
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(hwnd, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        // Posted, so the closing animation starts from the message loop and not inside this
        // handler.
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_TIMER:
        if (wParam == pv::kComponentRepaintTimer) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // Forcing the order on every position change keeps the window topmost, whatever the caller
        // of SetWindowPos asked for.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_SIZE:
    case WM_MOVING:
    // No quit message is posted, so the program's message loop outlives the pop-up.
    case WM_DESTROY:
        return 0;
    case WM_NCDESTROY:
        delete CreationOf(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The close box comes last so that the document cannot cover it. The document is read from disk
// for each frame, so a timer repaint shows edits to the file, while size, colour and alpha stay as
// read at creation.
void PaintComponentWindow(HWND hwnd, HDC hdc, int index) {
    if (index < 0 || index >= pv::kComponentWindowRecords) return;
    const ComponentWindow& record = gComponentWindows[index];
    FillClientRect(hwnd, hdc, record.background);
    DrawKxsFile(hwnd, hdc, record.file.c_str(), pv::kKxsAreaClient, 0, 0);
    RECT client{};
    GetClientRect(hwnd, &client);
    DrawCloseBox(hwnd, hdc, client.right);
}

void HandleKxsFileClick(HWND hwnd, const wchar_t* file) {
    KxsWideFileDocument document(file);
    HandleKxsDocumentClick(hwnd, document);
}

void HandleKxsDocumentClick(HWND hwnd, KxsWideFileDocument& document) {
    // Needed before the loop: an unparsed document has no listed names and would iterate as empty.
    document.Parse();
    for (const KxsObjectEntry<wchar_t> entry : document) {
        if (entry.first != L"Load") continue;
        pv::ComponentLoad load = pv::ReadComponentLoad(entry.second);
        if (load.hitFlag != L"Open" || gMouseClicked != 1) continue;
        RECT region{};
        if (!IsCursorInRect(hwnd, load.x, load.y, load.cx, load.cy, &region)) continue;
        // Cleared before the target runs, so one click opens at most one of several overlapping
        // regions, the first in file order, and messages handled meanwhile do not see it again.
        gMouseClicked = 0;
        std::wstring target;
        FetchKxsValue(load.file, target, load.isAnsi, load.region, load.get, load.object);
        // Nothing to open when the value could not be read.
        if (!target.empty() && gOpenComponentTarget) gOpenComponentTarget(hwnd, target);
    }
}
