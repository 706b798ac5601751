/*
 * Gives scripts objects that wrap windows and rectangles, and the window class behind windows that
 * scripts create. A member call first checks that `this` wraps the right kind of handle, then
 * works on that HWND or RECT; the member tables are built once and shared by all wrappers.
 * CustomWindowProc offers each message to DispatchScriptMessage before the default handling. A
 * window's tag lives in its user data slot as an engine reference, which is given back when the
 * tag is replaced or a window of the custom class is destroyed.
 */
#include "script/script_window.h"

#include <optional>

#include "script/script_engine.h"
#include "script/script_graphics.h"
#include "script/script_listeners.h"
#include "script/script_members.h"
#include "script/script_native_handle.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/palette.h"
#include "ui/windows/frame_hit_test.h"

namespace {

constexpr int kDragBorder = 5;
constexpr int kDragStripHeight = 40;
// The cleared bits are 0x00C00000, 0x00080000 and 0x00040000, together 0x00CC0000.
// WS_OVERLAPPEDWINDOW, 0x00CF0000, thus becomes 0x00030000, which leaves only the minimise and
// maximise box bits.
constexpr LONG kBorderlessMask = static_cast<LONG>(0xFF33FFFF);  // without WS_CAPTION, WS_SYSMENU, WS_THICKFRAME

using Native = JsValueRef(CHAKRA_CALLBACK*)(JsValueRef, bool, JsValueRef*, unsigned short, void*);

// Argument 0 is `this`, so a member taken off its window and called on another object gives
// nullopt here.
std::optional<HWND> ThisWindow(JsValueRef* arguments, unsigned short count) {
    const std::optional<void*> window = NativeHandleOf(pv::ScriptArgument(arguments, count, 0), NativeKind::Window);
    if (!window) return std::nullopt;
    return static_cast<HWND>(*window);
}

// A Window member: `this` checked, then the body with the window and the script arguments.
template <JsValueRef (*Body)(HWND, JsValueRef*, unsigned short)>
JsValueRef CHAKRA_CALLBACK WindowMember(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const std::optional<HWND> window = ThisWindow(arguments, count);
    if (!window) return nullptr;
    return Body(*window, arguments, count);
}

JsValueRef Show(HWND window, JsValueRef* arguments, unsigned short count) {
    if (count < 2) {
        pv::ThrowScriptError(L"show needs one argument.");
        return nullptr;
    }
    // Anything but a number, false included, means SW_SHOW; hiding takes the number 0, SW_HIDE.
    const int command = pv::IsNumber(arguments[1]) ? pv::ValueToInt(arguments[1]) : SW_SHOW;
    // ShowWindow tells whether the window was visible before, not whether the call worked: showing
    // a hidden window gives false.
    return pv::BooleanValue(ShowWindow(window, command) != 0);
}

JsValueRef CreateGraphics(HWND window, JsValueRef*, unsigned short) {
    HDC dc = GetDC(window);
    if (!dc) return pv::UndefinedValue();
    return CreateGraphicsObject(dc, true);
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height. The script
// method getRect leads here, while the rect property gives the window's rectangle on the screen.
JsValueRef ClientRect(HWND window, JsValueRef*, unsigned short) {
    RECT r{};
    GetClientRect(window, &r);
    return CreateRectObject(r.left, r.top, r.right, r.bottom);
}

// Whatever window the object wraps, it is the main window that repaints.
JsValueRef RefreshMain(HWND, JsValueRef*, unsigned short) {
    InvalidateRect(gMainWindow, nullptr, TRUE);
    return pv::BooleanValue(true);
}

JsValueRef GetRect(HWND window, JsValueRef*, unsigned short) {
    RECT r{};
    GetWindowRect(window, &r);
    return CreateRectObject(r.left, r.top, r.right, r.bottom);
}

JsValueRef SetRect(HWND window, JsValueRef* arguments, unsigned short count) {
    const std::optional<void*> rect = NativeHandleOf(pv::ScriptArgument(arguments, count, 1), NativeKind::Rect);
    if (!rect) return nullptr;
    // SetWindowPlacement writes the whole structure, so the current one is read first and only the
    // normal position is replaced. A maximised or minimised window therefore keeps its state and
    // takes the new rectangle when it is restored.
    WINDOWPLACEMENT placement{sizeof placement};
    GetWindowPlacement(window, &placement);
    placement.rcNormalPosition = *static_cast<const RECT*>(*rect);
    // The placement read from a hidden window would show it.
    if (!IsWindowVisible(window)) placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
    return pv::UndefinedValue();
}

JsValueRef GetStyle(HWND window, JsValueRef*, unsigned short) {
    // The bits go out as a signed int, so a style with WS_POPUP, 0x80000000, reads as a negative
    // number.
    return pv::IntValue(static_cast<int>(GetWindowLongW(window, GWL_STYLE)));
}

JsValueRef SetStyle(HWND window, JsValueRef* arguments, unsigned short count) {
    SetWindowLongW(window, GWL_STYLE, pv::ValueToInt(pv::ScriptArgument(arguments, count, 1)));
    return pv::UndefinedValue();
}

// The defaults describe a window that is not layered: fully opaque and with no colour key in
// force. A setter can then change one field and write back the rest.
struct LayeredAttributes {
    bool layered = false;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
};

LayeredAttributes ReadLayered(HWND window) {
    LayeredAttributes a;
    a.layered = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    // The query fails for a layered window whose attributes were never set this way. The defaults
    // are then restored, with layered kept true so that WriteLayered does not treat the window as
    // new.
    if (a.layered && !GetLayeredWindowAttributes(window, &a.key, &a.alpha, &a.flags)) a = {true, 0, 255, 0};
    return a;
}

// A window that is not layered becomes layered with only the new attribute; a
// layered one keeps the other.
void WriteLayered(HWND window, LayeredAttributes a, DWORD addedFlag) {
    if (!a.layered) {
        // The style bit has to come first, since SetLayeredWindowAttributes fails on a window that
        // is not layered.
        SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        a.flags = 0;
    }
    // Both values are written each time, but only the flagged ones count. Setting opacity 0.5 and
    // then a key ends with LWA_ALPHA and LWA_COLORKEY both set and the alpha still 127.
    SetLayeredWindowAttributes(window, a.key, a.alpha, a.flags | addedFlag);
}

JsValueRef GetOpacity(HWND window, JsValueRef*, unsigned short) {
    const LayeredAttributes a = ReadLayered(window);
    // A layered window may carry only a colour key; its alpha is then not in force and the window
    // counts as opaque.
    return pv::DoubleValue(a.layered && (a.flags & LWA_ALPHA) ? a.alpha / 255.0 : 1.0);
}

JsValueRef SetOpacity(HWND window, JsValueRef* arguments, unsigned short count) {
    double opacity = pv::ValueToDouble(pv::ScriptArgument(arguments, count, 1));
    opacity = opacity > 1 ? 1 : (opacity >= 0 ? opacity : 0);  // NaN too becomes 0
    LayeredAttributes a = ReadLayered(window);
    if (!a.layered) a.key = 0;
    // The fraction is cut off, so a value may not read back exactly: 0.5 gives 127.5, stored as
    // 127, and GetOpacity returns 127 / 255, about 0.498.
    a.alpha = static_cast<BYTE>(opacity * 255);
    WriteLayered(window, a, LWA_ALPHA);
    return pv::UndefinedValue();
}

JsValueRef GetTransparentKey(HWND window, JsValueRef*, unsigned short) {
    const LayeredAttributes a = ReadLayered(window);
    if (!a.layered || !(a.flags & LWA_COLORKEY)) return pv::UndefinedValue();
    return pv::IntValue(static_cast<int>(a.key));
}

JsValueRef SetTransparentKey(HWND window, JsValueRef* arguments, unsigned short count) {
    LayeredAttributes a = ReadLayered(window);
    if (!a.layered) a.alpha = 255;
    // The number is a COLORREF, 0x00BBGGRR: 255 is pure red and 16711680, 0xFF0000, pure blue. A
    // missing or non-number argument gives 0, black.
    a.key = static_cast<COLORREF>(pv::ValueToInt(pv::ScriptArgument(arguments, count, 1)));
    WriteLayered(window, a, LWA_COLORKEY);
    return pv::UndefinedValue();
}

JsValueRef GetTag(HWND window, JsValueRef*, unsigned short) {
    // The slot is read as an engine reference without any check, so no other code may keep data of
    // its own there for a window that scripts can reach.
    auto tag = reinterpret_cast<JsValueRef>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return tag ? tag : pv::UndefinedValue();
}

void ReleaseTag(HWND window) {
    // SetWindowLongPtrW hands back the old value as it writes 0, so the slot never names a
    // released value and a second call releases nothing.
    if (auto old = reinterpret_cast<JsValueRef>(SetWindowLongPtrW(window, GWLP_USERDATA, 0)))
        gJsrt.JsRelease(old, nullptr);
}

JsValueRef SetTag(HWND window, JsValueRef* arguments, unsigned short count) {
    // A destroyed window can't store the tag, and a reference taken for it would never be given
    // back.
    if (!IsWindow(window)) return pv::UndefinedValue();
    JsValueRef tag = pv::ScriptArgument(arguments, count, 1);
    // Referenced before ReleaseTag runs, so setting the same tag again can't free the value in
    // between.
    gJsrt.JsAddRef(tag, nullptr);
    ReleaseTag(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tag));
    return pv::UndefinedValue();
}

JsValueRef SetBorderless(HWND window, JsValueRef*, unsigned short) {
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & kBorderlessMask);
    // Windows caches the frame, so the new style shows only after SWP_FRAMECHANGED makes it work
    // the frame out again. The zeros for position and size are ignored because of SWP_NOMOVE and
    // SWP_NOSIZE.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return pv::BooleanValue(true);
}

JsValueRef SetNotInTaskbar(HWND window, JsValueRef*, unsigned short) {
    // A tool window gets no taskbar button. The bit is added to the existing ones, so a layered
    // window stays layered.
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    return pv::BooleanValue(true);
}

// The frame of a borderless window: resizing at its 5-pixel border, moving by its top strip.
int DragMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RECT client{};
    GetClientRect(window, &client);
    if (message == WM_NCHITTEST) {
        // The border is tried first because a window without a sizing frame would get no resize
        // zones from the default procedure. Zero means the point is not on the border.
        if (const int zone = FrameZoneHitTest(window, lParam, kDragBorder)) return zone;
        return static_cast<int>(DefWindowProcW(window, message, wParam, lParam));
    }
    if (message == WM_LBUTTONDOWN) {
        int result = -1;
        OnClickInArea(window, 0, 0, client.right, kDragStripHeight, lParam, [&] {
            // Reporting a press on the caption makes the default procedure run its own move loop,
            // so this call returns only when the drag is over.
            SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            result = 0;
        });
        return result;
    }
    return -1;
}

JsValueRef DragMoveMember(HWND window, JsValueRef* arguments, unsigned short count) {
    auto number = [&](unsigned short i) { return pv::ValueToInt(pv::ScriptArgument(arguments, count, i)); };
    const auto message = static_cast<UINT>(number(1));
    // Going through unsigned keeps the upper half of a 64-bit WPARAM zero: -1 becomes 0xFFFFFFFF.
    // lParam stays signed, so its sign is extended instead.
    const auto wParam = static_cast<WPARAM>(static_cast<unsigned>(number(2)));
    const auto lParam = static_cast<LPARAM>(number(3));
    return pv::IntValue(DragMove(window, message, wParam, lParam));
}

// Takes either four numbers or one Rect object; with two or three arguments only the first is
// looked at, and it must be a Rect. The point tested is the cursor, not one the script passes.
JsValueRef HitTest(HWND window, JsValueRef* arguments, unsigned short count) {
    if (count < 2) return pv::UndefinedValue();
    RECT area{};
    if (count >= 5) {
        area = {pv::ValueToInt(arguments[1]), pv::ValueToInt(arguments[2]), pv::ValueToInt(arguments[3]),
                pv::ValueToInt(arguments[4])};
    } else {
        const std::optional<void*> rect = NativeHandleOf(arguments[1], NativeKind::Rect);
        if (!rect) return nullptr;
        area = *static_cast<const RECT*>(*rect);
    }
    // area holds x, y, width, height.
    const POINT cursor = CursorInClient(window);
    // The left and top edges are inside, the far edges are not: 10, 20, 100, 50 covers x from 10
    // to 109 and y from 20 to 69. A Rect's right and bottom are likewise added to its left and
    // top.
    const bool inside = cursor.x >= area.left && cursor.x < area.left + area.right && cursor.y >= area.top &&
                        cursor.y < area.top + area.bottom;
    return pv::IntValue(inside ? 1 : 0);
}

template <Native Getter, Native Setter>
SharedMembers::Member Accessor(const wchar_t* name) {
    return SharedMembers::Accessor(name, Getter, Setter);
}

// The table is built at the first call and lives until the process ends, so wrappers can share it.
// Names for the same action share one native, which can't tell the name it was called by: what
// show, hide or sw does depends on the argument alone.
SharedMembers& WindowMembers() {
    using M = SharedMembers;
    constexpr Native show = WindowMember<Show>, graphics = WindowMember<CreateGraphics>,
                     clientRect = WindowMember<ClientRect>, refresh = WindowMember<RefreshMain>,
                     hitTest = WindowMember<HitTest>;
    static SharedMembers members{
        M::Method(L"show", show), M::Method(L"showWindow", show), M::Method(L"showWin", show),
        M::Method(L"hide", show), M::Method(L"hideWindow", show), M::Method(L"hideWin", show),
        M::Method(L"sw", show),
        M::Method(L"createGraphics", graphics), M::Method(L"createDc", graphics), M::Method(L"getGraphics", graphics),
        M::Method(L"getDc", graphics), M::Method(L"ggh", graphics), M::Method(L"gdc", graphics),
        M::Method(L"getClientRect", clientRect), M::Method(L"getRect", clientRect),
        M::Method(L"getSizeRect", clientRect), M::Method(L"getClientArea", clientRect), M::Method(L"gcr", clientRect),
        M::Method(L"refresh", refresh), M::Method(L"invalidate", refresh), M::Method(L"invalidateAll", refresh),
        M::Method(L"update", refresh), M::Method(L"ulw", refresh), M::Method(L"uw", refresh),
        Accessor<WindowMember<GetRect>, WindowMember<SetRect>>(L"rect"),
        Accessor<WindowMember<GetStyle>, WindowMember<SetStyle>>(L"style"),
        Accessor<WindowMember<GetOpacity>, WindowMember<SetOpacity>>(L"opacity"),
        Accessor<WindowMember<GetTransparentKey>, WindowMember<SetTransparentKey>>(L"transparentkey"),
        Accessor<WindowMember<GetTag>, WindowMember<SetTag>>(L"tag"),
        M::Method(L"setBorderless", WindowMember<SetBorderless>),
        M::Method(L"setNotInTaskbar", WindowMember<SetNotInTaskbar>),
        M::Method(L"dragMove", WindowMember<DragMoveMember>),
        M::Method(L"hitTest", hitTest), M::Method(L"areaHitTest", hitTest), M::Method(L"getPtInfo", hitTest),
        M::Method(L"getPointInfo", hitTest), M::Method(L"gpi", hitTest), M::Method(L"ht", hitTest),
    };
    return members;
}

template <LONG RECT::*Field>
JsValueRef CHAKRA_CALLBACK RectField(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const std::optional<void*> rect = NativeHandleOf(pv::ScriptArgument(arguments, count, 0), NativeKind::Rect);
    if (!rect) return nullptr;
    return pv::IntValue(static_cast<int>(static_cast<const RECT*>(*rect)->*Field));
}

SharedMembers& RectMembers() {
    static SharedMembers members{
        SharedMembers::Accessor(L"left", RectField<&RECT::left>),
        SharedMembers::Accessor(L"top", RectField<&RECT::top>),
        SharedMembers::Accessor(L"right", RectField<&RECT::right>),
        SharedMembers::Accessor(L"bottom", RectField<&RECT::bottom>),
    };
    return members;
}

// Matches the new in CreateRectObject; the cast back to RECT is needed because deleting through a
// void pointer is undefined.
void DeleteRect(void* rect) { delete static_cast<RECT*>(rect); }

bool RegisterCustomWindowClass() {
    static bool registered = false;
    // Only success is remembered, so after a failed registration the next window a script creates
    // tries again.
    if (registered) return true;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = CustomWindowProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(gMainWindow, GWLP_HINSTANCE));
    if (!wc.hInstance) wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = GetCursor();
    // The colour is read once, at registration, and stays with the class. A registered class owns
    // its background brush, so the brush must not be deleted here.
    wc.hbrBackground = CreateSolidBrush(pv::PaletteColor());
    wc.lpszClassName = kCustomWindowClass;
    // GetLastError is reached only when registration has just failed, with no call in between to
    // change it. A class that already exists counts as success.
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

}  // namespace

JsValueRef CreateWindowObject(HWND window) {
    // No cleanup function is passed, unlike for rectangles: the wrapper only refers to the window.
    return WrapWithMembers(NativeKind::Window, window, nullptr, WindowMembers());
}

JsValueRef CreateRectObject(int left, int top, int right, int bottom) {
    // The RECT is a heap copy of its own for each object, so later changes to the window do not
    // alter a rectangle a script already holds.
    return WrapWithMembers(NativeKind::Rect, new RECT{left, top, right, bottom}, DeleteRect, RectMembers());
}

LRESULT CALLBACK CustomWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    const int result = DispatchScriptMessage(hwnd, message, wParam, lParam, handled);
    // WM_NCDESTROY is the last message a window gets, so the tag is released here, whether or not
    // the message was handled. Doing it after the dispatch lets a script that handles this message
    // still read the tag.
    if (message == WM_NCDESTROY) ReleaseTag(hwnd);
    if (handled) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

JsValueRef CHAKRA_CALLBACK ScriptWindowConstructor(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    if (!RegisterCustomWindowClass()) return pv::UndefinedValue();
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(gMainWindow, GWLP_HINSTANCE));
    // The window starts hidden and with zero size, so a script sets its rect and shows it. Its
    // first messages reach CustomWindowProc during this call, before the script has an object for
    // it.
    HWND window = CreateWindowExW(0, kCustomWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr,
                                  instance ? instance : GetModuleHandleW(nullptr), nullptr);
    if (!window) return pv::UndefinedValue();
    return CreateWindowObject(window);
}

JsValueRef CHAKRA_CALLBACK ScriptRectConstructor(JsValueRef, bool construct, JsValueRef* arguments,
                                                 unsigned short count, void*) {
    // With `this` counted, four numbers make a count of 5; further arguments are ignored.
    if (!construct || count < 5) return pv::UndefinedValue();
    for (unsigned short i = 1; i <= 4; ++i)
        if (!pv::IsNumber(arguments[i])) return pv::UndefinedValue();
    return CreateRectObject(pv::ValueToInt(arguments[1]), pv::ValueToInt(arguments[2]), pv::ValueToInt(arguments[3]),
                            pv::ValueToInt(arguments[4]));
}
