/*
 * Takes a WindowDescriptor through registration, announcement, creation, framing and showing. A
 * missing procedure or a required but absent main window ends the call with -1 before a window
 * exists, and a failed creation ends it with 0; after that no stage stops it. The class is
 * registered before the announcement, so it stays registered even when the main window turns out
 * to be absent.
 */
#include "ui/windows/window_descriptor.h"

#include "ui/messages.h"
#include "ui/windows/window_class.h"

namespace {

constexpr wchar_t kUnknownName[] = L"Pavolet.Unknown";

// Reports no failure: if the class cannot be registered, CreateWindowExW fails later and the
// caller gets 0.
void RegisterDescriptorClass(const WindowDescriptor& d) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = d.wndProc;
    wc.hInstance = d.hInstance;
    wc.hIcon = LoadIconW(d.hInstance, d.iconName);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(d.backgroundColor);
    wc.lpszClassName = d.className;
    wc.hIconSm = LoadIconW(d.hInstance, d.iconName);
    // A class made by an earlier creation keeps its own brush; this one would leak.
    if (!RegisterClassExW(&wc) && wc.hbrBackground) DeleteObject(wc.hbrBackground);
}

// True when the caller may go on: either no main window is wanted, or it was told.
bool AnnounceToMainWindow(const WindowDescriptor& d) {
    // Without the notice requireMainWindow has no effect: 0 and 1 go on even when no main window
    // runs.
    if (d.notifyMainWindow == 0) return true;
    HWND main = FindWindowW(L"PAVOLET", L"Pavolet");
    if (main) {
        PostMessageW(main, pv::kMsgNotifyMainWindow, 0, 0);
        return true;
    }
    return d.requireMainWindow != 1;
}

void StripFrame(HWND window) {
    pv::StripWindowFrame(window);
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    // SWP_FRAMECHANGED makes the system work out the frame again; without it the old one could
    // stay after the style change.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
}

}  // namespace

WindowDescriptor::WindowDescriptor()
    : title(kUnknownName), className(kUnknownName), wndProc(nullptr), backgroundColor(0xF4F4F4),
      style(WS_OVERLAPPEDWINDOW), showCommand(SW_SHOW), x(static_cast<int>(CW_USEDEFAULT)), y(0), width(400),
      height(200), borderless(0), afterShow(nullptr), notifyMainWindow(1), requireMainWindow(1),
      createCallback(nullptr) {}

int CreateWindowFromDescriptor(WindowDescriptor& d) { return CreateWindowFromDescriptor(d, nullptr); }

int CreateWindowFromDescriptor(WindowDescriptor& d, const std::function<void(HWND)>& beforeShow) {
    if (!d.wndProc) {
        MessageBoxW(nullptr, L"", L"", MB_OK);
        return -1;
    }
    RegisterDescriptorClass(d);
    if (!AnnounceToMainWindow(d)) return -1;

    HWND window = nullptr;
    if (d.createCallback) {
        window = d.createCallback();
    } else {
        window = CreateWindowExW(0, d.className, d.title, d.style, d.x, d.y, d.width, d.height, nullptr, nullptr,
                                 d.hInstance, nullptr);
        d.hwnd = window;
    }
    if (!window) return 0;

    // Comes before beforeShow, so that the callback measures the final client area.
    if (d.borderless == 1) StripFrame(window);
    if (beforeShow) beforeShow(window);
    ShowWindow(window, d.showCommand);
    if (d.afterShow) d.afterShow();
    // Sent, not posted: the window's procedure has handled it by the time 1 is returned.
    SendMessageW(window, pv::kMsgWindowCreated, 0, 0);
    return 1;
}
