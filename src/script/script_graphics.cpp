/*
 * Wraps a device context as a script object and carries its drawing methods. A script call enters
 * DrawMethod, where BeginDraw checks `this` and the argument count and packs both into a DrawCall;
 * the drawing function given as template argument then reads its values by index and paints. A
 * context taken with GetDC is released by the object's finaliser, while a paint's context stays
 * the host's and is detached through EndGraphicsPaint. Drawing functions return false only after a
 * script error has been raised.
 */
#include "script/script_graphics.h"

#include <optional>
#include <string>

#include "markup/component_renderer.h"
#include "markup/kxs_document.h"
#include "script/script_engine.h"
#include "script/script_members.h"
#include "script/script_native_handle.h"
#include "script/script_runtime.h"
#include "shell/title_bar.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"

namespace {

constexpr COLORREF kHoverBarColour = 0xC85C6C;
constexpr int kHoverBarHeight = 5;

// The finaliser is handed nothing but the DC, and ReleaseDC also wants the window, so the window
// is looked up from the DC.
void ReleaseWindowDc(void* handle) {
    HDC dc = static_cast<HDC>(handle);
    ReleaseDC(WindowFromDC(dc), dc);
}

// The call's DC and its arguments, once the method has checked `this` and the count.
struct DrawCall {
    HDC dc = nullptr;
    JsValueRef* arguments;
    unsigned short count;

    JsValueRef Argument(unsigned short index) const { return pv::ScriptArgument(arguments, count, index); }
    int Int(unsigned short index) const { return pv::ValueToInt(Argument(index)); }
    std::wstring Text(unsigned short index) const { return ScriptValueToWString(Argument(index)); }
};

// The DC of `this` and a full argument list, or the script error and nothing. A paint's
// Graphics after its paint gives a call without a DC: the method returns false.
std::optional<DrawCall> BeginDraw(JsValueRef* arguments, unsigned short count, unsigned short needed) {
    // Two kinds of nothing are kept apart here: an empty optional means `this` is no Graphics
    // object, while a null pointer inside it means the object was detached after its paint.
    const std::optional<void*> dc = NativeHandleOf(pv::ScriptArgument(arguments, count, 0), NativeKind::Graphics);
    if (!dc) return std::nullopt;
    // count includes `this`, hence the + 1: drawString needs 6 arguments and so a count of at
    // least 7. Extra arguments are let through.
    if (count < needed + 1) {
        pv::ThrowScriptError(L"needs " + std::to_wstring(needed) + L" argument.");
        return std::nullopt;
    }
    return DrawCall{static_cast<HDC>(*dc), arguments, count};
}

// The window of a Window-object argument, raising a TypeError for anything else.
std::optional<HWND> WindowArgument(const DrawCall& call, unsigned short index) {
    const std::optional<void*> window = NativeHandleOf(call.Argument(index), NativeKind::Window);
    if (!window) return std::nullopt;
    return static_cast<HWND>(*window);
}

// Turns a drawing function into an engine callback. Needed is the number of arguments without
// `this`, and Draw runs only with a DC that is not null.
template <unsigned short Needed, bool (*Draw)(const DrawCall&)>
JsValueRef CHAKRA_CALLBACK DrawMethod(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    const std::optional<DrawCall> call = BeginDraw(arguments, count, Needed);
    if (!call) return nullptr;
    if (!call->dc) return pv::BooleanValue(false);
    const bool drawn = Draw(*call);
    // A refused window argument has raised its TypeError: no result then.
    return drawn ? pv::BooleanValue(true) : nullptr;
}

bool DrawString(const DrawCall& c) {
    const std::wstring text = c.Text(1);
    // Script order is text, colour, then four integers. The colour is a COLORREF, 0x00BBGGRR, so
    // 255 is pure red.
    DrawTextCentered(c.dc, c.Int(3), c.Int(4), c.Int(5), c.Int(6), text.c_str(), static_cast<COLORREF>(c.Int(2)));
    return true;
}

bool DrawRoundedRect(const DrawCall& c) {
    const int x = c.Int(1), y = c.Int(2), w = c.Int(3), h = c.Int(4), radius = c.Int(6);
    const auto colour = static_cast<COLORREF>(c.Int(5));
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
    pv::GdiBrush brush(CreateSolidBrush(colour));
    // The two selections are declared after the pen and brush, so they are destroyed first; a GDI
    // object must not be deleted while it is selected into a DC.
    pv::SelectedObject usePen(c.dc, pen.Get());
    pv::SelectedObject useBrush(c.dc, brush.Get());
    // RoundRect takes edges, not a size: x 10 and w 100 give a right edge of 110. The last two
    // values are the full width and height of the corner ellipse, so 20 rounds each corner with a
    // radius of 10.
    RoundRect(c.dc, x, y, x + w, y + h, radius, radius);
    return true;
}

bool FillRectangle(const DrawCall& c) {
    // Unlike drawRect, the third and fourth arguments are the right and bottom edges: 10, 10, 50,
    // 40 fills an area 40 wide and 30 high.
    RECT r{c.Int(1), c.Int(2), c.Int(3), c.Int(4)};
    pv::GdiBrush brush(CreateSolidBrush(static_cast<COLORREF>(c.Int(5))));
    FillRect(c.dc, &r, brush.Get());
    return true;
}

bool DrawButton(const DrawCall& c) {
    const std::wstring text = c.Text(2);
    DrawAccentButton(c.dc, c.Int(3), c.Int(4), c.Int(5), c.Int(6), text.c_str());
    return true;
}

bool DrawButtonHover(const DrawCall& c) {
    const int x = c.Int(2), y = c.Int(3), w = c.Int(4), h = c.Int(5);
    // The bar lies inside the bottom edge of the given area: y 20 and h 40 fill the rows from 55
    // up to, but not including, 60.
    RECT bar{x, y + h - kHoverBarHeight, x + w, y + h};
    pv::GdiBrush brush(CreateSolidBrush(kHoverBarColour));
    FillRect(c.dc, &bar, brush.Get());
    return true;
}

bool DrawTitleBar(const DrawCall& c) {
    const std::optional<HWND> window = WindowArgument(c, 1);
    if (!window) return false;
    PaintMainTitleBar(*window, c.dc);
    return true;
}

bool FillBackground(const DrawCall& c) {
    const std::optional<HWND> window = WindowArgument(c, 1);
    if (!window) return false;
    FillClientRect(*window, c.dc, pv::PaletteColor());
    return true;
}

// The document over what the window shows at (x, y, w, h), so that unfilled parts of
// the document keep the window's own pixels.
bool DrawKxs(const DrawCall& c) {
    const std::optional<HWND> window = WindowArgument(c, 1);
    if (!window) return false;
    const std::wstring text = c.Text(2);
    const int x = c.Int(3), y = c.Int(4), w = c.Int(5), h = c.Int(6);
    // text is declared before document and so outlives it, which keeps the pointer passed here
    // valid.
    KxsStringDocument document(text.c_str());
    pv::MemoryCanvas canvas(c.dc, w, h);
    pv::GdiBitmap capture(CaptureClientBitmap(*window, c.dc));
    // Without a canvas or a capture nothing is drawn, yet the answer is true, because false would
    // tell DrawMethod that a script error is pending.
    if (!canvas.Ok() || !capture) return true;
    {
        // The block ends the selection and the source DC before the document is drawn. capture is
        // declared outside it, so the bitmap outlives its selection.
        pv::MemoryDc source(c.dc);
        pv::SelectedObject selection(source.Get(), capture.Get());
        BitBlt(canvas.Dc(), 0, 0, w, h, source.Get(), x, y, SRCCOPY);
    }
    DrawKxsDocument(canvas.Dc(), *window, document, pv::kKxsAreaGiven, w, h);
    // The document was drawn at the canvas origin; only this copy moves it to (x, y), so the
    // window gets the finished picture in one step.
    BitBlt(c.dc, x, y, w, h, canvas.Dc(), 0, 0, SRCCOPY);
    return true;
}

SharedMembers& GraphicsMembers() {
    // Built at the first call and then shared by the Graphics objects. The first number of each
    // DrawMethod must cover the highest index its function reads.
    static SharedMembers members{
        SharedMembers::Method(L"drawString", DrawMethod<6, DrawString>),
        SharedMembers::Method(L"drawRect", DrawMethod<6, DrawRoundedRect>),
        SharedMembers::Method(L"fillRect", DrawMethod<6, FillRectangle>),
        SharedMembers::Method(L"drawButton", DrawMethod<6, DrawButton>),
        SharedMembers::Method(L"drawButtonHover", DrawMethod<5, DrawButtonHover>),
        SharedMembers::Method(L"drawTitleBar", DrawMethod<1, DrawTitleBar>),
        SharedMembers::Method(L"fillBgTheme", DrawMethod<1, FillBackground>),
        SharedMembers::Method(L"drawKxs", DrawMethod<6, DrawKxs>),
    };
    return members;
}

}  // namespace

JsValueRef CreateGraphicsObject(HDC dc, bool ownsDc) {
    return WrapWithMembers(NativeKind::Graphics, dc, ownsDc ? ReleaseWindowDc : nullptr, GraphicsMembers());
}

void EndGraphicsPaint(JsValueRef graphics) { DetachNativeHandle(graphics); }

JsValueRef CHAKRA_CALLBACK ScriptGraphicsConstructor(JsValueRef, bool construct, JsValueRef* arguments,
                                                     unsigned short count, void*) {
    if (!construct || count < 2) {
        pv::ThrowScriptTypeError(L"Graphics constructor needs 1 parameter!");
        return nullptr;
    }
    const std::optional<void*> window = NativeHandleOf(arguments[1], NativeKind::Window);
    if (!window) return nullptr;
    // This DC is passed on as owned, so the object's finaliser gives it back. If GetDC fails, the
    // script gets undefined and no error is raised.
    HDC dc = GetDC(static_cast<HWND>(*window));
    if (!dc) return pv::UndefinedValue();
    return CreateGraphicsObject(dc, true);
}
