/*
 * Runs self-destroying particle windows, each with its own heap record. Opening one fills the
 * shared request, and the create callback copies the kind from it into a new record and hands that
 * to the window. The window procedure keeps the pointer in the window's user data from WM_CREATE
 * until WM_NCDESTROY, where it frees it. The created message starts the timer; each tick then
 * steps the record, repaints or changes the alpha, and finally destroys the window.
 */
#include "widgets/emitters/emitter_window.h"

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/messages.h"
#include "widgets/emitters/emitter_painter.h"

EmitterRequest gEmitterRequest;
BYTE gEmitterReady = 0;

namespace {

constexpr COLORREF kColourKey = RGB(0, 0, 0);
constexpr UINT kStepMs = 10;

int gEmitterNumber = 0;

EmitterParticleRecord* RecordOf(HWND hwnd) {
    return reinterpret_cast<EmitterParticleRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void OnCreated(HWND hwnd, EmitterParticleRecord& record) {
    // The layered style has to be set first, because SetLayeredWindowAttributes fails on a window
    // without it. Black pixels then become transparent, and 255 leaves the rest opaque.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, kColourKey, 255, LWA_COLORKEY | LWA_ALPHA);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    gEmitterReady = 1;
    record.ready = true;
    record.progress = 0;
    SetTimer(hwnd, kEmitterTimer, kStepMs, nullptr);
}

void OnPaint(HWND hwnd, const EmitterParticleRecord& record) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even before the record is ready; without them the update region
    // would stay invalid and WM_PAINT would keep coming.
    HDC hdc = BeginPaint(hwnd, &ps);
    if (record.ready) {
        RECT client{};
        GetClientRect(hwnd, &client);
        pv::MemoryCanvas canvas(hdc, client.right, client.bottom);
        if (canvas.Ok()) {
            DrawEmitterFrame(canvas.Dc(), client.right, client.bottom, record);
            BitBlt(hdc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(hwnd, &ps);
}

void OnTimer(HWND hwnd, EmitterParticleRecord& record) {
    const EmitterStep step = StepEmitter(record);
    if (step.repaint) InvalidateRect(hwnd, nullptr, FALSE);
    if (step.alpha) SetLayeredWindowAttributes(hwnd, kColourKey, *step.alpha, LWA_COLORKEY | LWA_ALPHA);
    if (step.finished) {
        KillTimer(hwnd, kEmitterTimer);
        // DestroyWindow sends WM_NCDESTROY before it returns, which deletes the record, so nothing
        // may touch the record after this call.
        DestroyWindow(hwnd);
    }
}

}  // namespace

int OpenEmitterWindow(int x, int y, int width, int height, const wchar_t* kind) {
    // A std::wstring must not be built from a null pointer, hence the fallback.
    gEmitterRequest.kind = std::wstring(kind ? kind : L"").substr(0, kEmitterKindCapacity - 1);
    WindowDescriptor& d = gEmitterRequest.descriptor;
    d.hInstance = gInstance;
    d.title = kEmitterTitle;
    d.className = kEmitterClass;
    d.wndProc = EmitterWndProc;
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    d.borderless = 1;
    d.notifyMainWindow = 0;
    d.createCallback = CreateEmitterInstance;
    gEmitterReady = 0;
    return CreateWindowFromDescriptor(d);
}

HWND CreateEmitterInstance() {
    auto* record = new EmitterParticleRecord;
    // Numbers run from 1 to 999 and then start again: 998 gives 999, and 999 gives 1.
    gEmitterNumber = gEmitterNumber % 999 + 1;
    record->slot = gEmitterNumber;
    record->kind = gEmitterRequest.kind;
    const WindowDescriptor& d = gEmitterRequest.descriptor;
    HWND hwnd = CreateWindowExW(0, kEmitterClass, kEmitterTitle, WS_OVERLAPPEDWINDOW, d.x, d.y, d.width, d.height,
                                nullptr, nullptr, gInstance, record);
    // The window takes the record over in WM_CREATE; when creation fails before that, it still
    // belongs to this function.
    if (!hwnd) delete record;
    return hwnd;
}

LRESULT CALLBACK EmitterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return 0;
    }
    if (message == WM_NCDESTROY) {
        delete RecordOf(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    EmitterParticleRecord* record = RecordOf(hwnd);
    // Messages sent before WM_CREATE, such as WM_NCCREATE, find no record yet and need the default
    // handling, or the window would not be created.
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case pv::kMsgWindowCreated: OnCreated(hwnd, *record); return 0;
    case WM_PAINT: OnPaint(hwnd, *record); return 0;
    case WM_TIMER:
        if (wParam == kEmitterTimer) OnTimer(hwnd, *record);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST; return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_SIZE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_MOVING: return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: KillTimer(hwnd, kEmitterTimer); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
