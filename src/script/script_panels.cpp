/*
 * Lets script objects paint pages of the main window and answer its mouse moves. Both paths search
 * gScriptPanels for the first panel of the current page with the wanted callback and call it with
 * the panel as this. A paint goes into a memory canvas first and then to the window, plainly or
 * through a transition. When a page switch is pending, PaintScriptPanelAnimated plays the
 * transition and then sets gPreviousPage to the current page; it leaves gTransitionState at 0
 * after each paint.
 */
#include "script/script_panels.h"

#include <algorithm>
#include <optional>
#include <string>

#include "script/script_engine.h"
#include "script/script_graphics.h"
#include "script/script_hooks.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

std::vector<JsValueRef> gScriptPanels;

namespace {

constexpr int kDefaultAnimation = 2;

// Set while a type-104 panel keeps the main window's repaint timer running.
bool gRepaintTimerStarted = false;

// A member of the panel; undefined when it is missing or its getter throws.
JsValueRef Member(JsValueRef panel, const wchar_t* name) {
    JsValueRef value = nullptr;
    if (gJsrt.JsGetProperty(panel, pv::PropertyId(name), &value) != JsNoError) {
        // Taking the exception also clears it; while one is pending, the engine refuses further
        // calls.
        if (std::optional<std::wstring> text = pv::TakeScriptException()) ReportScriptError(L"panel", *text);
        return pv::UndefinedValue();
    }
    return value ? value : pv::UndefinedValue();
}

// Only undefined counts as unset: null, 0 and an empty string are values, and they end the search
// in PageNameOf.
bool IsSet(JsValueRef value) { return pv::ValueType(value) != JsUndefined; }

std::optional<std::wstring> PageNameOf(JsValueRef panel) {
    // Arrays have a value type of their own, JsArray, so they are turned away here along with
    // primitives.
    if (pv::ValueType(panel) != JsObject && pv::ValueType(panel) != JsFunction) return std::nullopt;
    for (const wchar_t* key : {L"name", L"id", L"panelId"}) {
        JsValueRef value = Member(panel, key);
        if (IsSet(value)) return ScriptValueToWString(value);
    }
    return std::nullopt;
}

// The first panel of the current page that has the member; the member as well.
struct PanelMatch {
    JsValueRef panel;
    JsValueRef member;
};

std::optional<PanelMatch> CurrentPanelWith(const wchar_t* memberName) {
    if (!gCurrentPage) return std::nullopt;
    // A copy: a getter may register or unregister panels.
    const std::vector<JsValueRef> panels = gScriptPanels;
    for (JsValueRef panel : panels) {
        const std::optional<std::wstring> name = PageNameOf(panel);
        // The name is read afresh on each lookup, so a panel that changes its name changes its
        // page.
        if (!name || !pv::IsCurrentPage(name->c_str())) continue;
        JsValueRef member = Member(panel, memberName);
        if (IsSet(member)) return PanelMatch{panel, member};
    }
    return std::nullopt;
}

// onPaint(window, graphics) with `this` the panel, into dc. nullopt when it threw.
std::optional<bool> CallOnPaint(JsValueRef onPaint, JsValueRef panel, HWND hwnd, HDC dc) {
    JsValueRef graphics = CreateGraphicsObject(dc, false);
    JsValueRef arguments[] = {panel, MakeWindowObject(hwnd), graphics};
    JsValueRef result = nullptr;
    const JsErrorCode code = gJsrt.JsCallFunction(onPaint, arguments, 3, &result);
    // Runs even when onPaint threw: the script may keep the Graphics object, but the DC goes away
    // with the frame's canvas.
    EndGraphicsPaint(graphics);
    if (code != JsNoError) {
        if (std::optional<std::wstring> text = pv::TakeScriptException()) ReportScriptError(L"onPaint", *text);
        return std::nullopt;
    }
    return pv::IsTrue(result);
}

// The panel painted into a client-size memory DC; nothing when onPaint threw.
struct PanelFrame {
    pv::MemoryCanvas canvas;
    std::optional<bool> result;

    PanelFrame(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel, int width, int height)
        : canvas(hdc, width, height) {
        // If the canvas cannot be made, result stays empty as well, and the callers treat that
        // like a throw.
        if (canvas.Ok()) result = CallOnPaint(onPaint, panel, hwnd, canvas.Dc());
    }
};

// A client rectangle starts at 0,0, so the callers use right and bottom as width and height.
RECT ClientOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
}

void StopRepaintTimer() {
    if (!gRepaintTimerStarted) return;
    KillTimer(gMainWindow, pv::kTimerRepaint);
    gRepaintTimerStarted = false;
}

}  // namespace

bool PaintScriptPanelPlain(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel) {
    const RECT client = ClientOf(hwnd);
    PanelFrame frame(hwnd, hdc, onPaint, panel, client.right, client.bottom);
    // Nothing has been drawn to hdc at this point, so a throwing onPaint leaves it untouched.
    if (!frame.result) return false;
    BitBlt(hdc, 0, 0, client.right, client.bottom, frame.canvas.Dc(), 0, 0, SRCCOPY);
    // The frame has been copied whatever the script answered; its answer is only passed on.
    return *frame.result;
}

bool PaintScriptPanelTransition(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel, int type) {
    const RECT client = ClientOf(hwnd);
    PanelFrame frame(hwnd, hdc, onPaint, panel, client.right, client.bottom);
    if (!frame.result) return false;
    HDC page = frame.canvas.Dc();
    // State 1 asks for a plain copy and state 0 for the transition, and each sets the other, so
    // direct calls in a row would alternate.
    if (gTransitionState == 1) {
        BitBlt(hdc, 0, 0, client.right, client.bottom, page, 0, 0, SRCCOPY);
        gTransitionState = 0;
    } else if (gTransitionState == 0) {
        switch (type) {
        case 2: SlideUpFade(hdc, page, 0, 0, client.right, client.bottom); break;
        case 3: ZoomFade(hdc, page, 0, 0, client.right, client.bottom); break;
        case 4: FadeBlend(hdc, page, 30, 0, 0, client.right, client.bottom); break;
        default: break;
        }
        gTransitionState = 1;
    }
    return *frame.result;
}

namespace {

// Type 0: the page slides in from the right on a thread of its own while this one waits.
bool PaintSlideFromRight(HWND hwnd, HDC hdc, JsValueRef onPaint, JsValueRef panel) {
    const RECT client = ClientOf(hwnd);
    PanelFrame frame(hwnd, hdc, onPaint, panel, client.right, client.bottom);
    if (!frame.result) return false;
    if (gTransitionState == 1) {
        BitBlt(hdc, 0, 0, client.right, client.bottom, frame.canvas.Dc(), 0, 0, SRCCOPY);
    } else if (gTransitionState == 0) {
        // The slide frees the DC and bitmap it is given: it gets a copy of the frame.
        HDC pageDc = CreateCompatibleDC(hdc);
        HBITMAP pageBitmap = CreateCompatibleBitmap(hdc, client.right, client.bottom);
        // Whichever of the two was made is freed here, because SlideInFromRight never receives it.
        if (!pageDc || !pageBitmap) {
            if (pageBitmap) DeleteObject(pageBitmap);
            if (pageDc) DeleteDC(pageDc);
            return *frame.result;
        }
        // The DC's first bitmap travels in the job, since a bitmap cannot be deleted while it is
        // selected into a DC.
        HGDIOBJ displaced = SelectObject(pageDc, pageBitmap);
        BitBlt(pageDc, 0, 0, client.right, client.bottom, frame.canvas.Dc(), 0, 0, SRCCOPY);
        SlideJob job{hdc, pageDc, client, displaced, pageBitmap};
        if (HANDLE thread = CreateThread(nullptr, 0, SlideInFromRight, &job, 0, nullptr)) {
            // The job lives on this stack, so returning before the thread ends would leave it with
            // a dangling pointer.
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        } else {
            // When no thread can be started, the same routine runs here and still takes over the
            // DC and bitmap.
            SlideInFromRight(&job);
        }
    }
    return *frame.result;
}

}  // namespace

bool PaintScriptPanelAnimated(JsValueRef onPaint, JsValueRef panel, int type, HWND hwnd, HDC hdc) {
    if (!pv::IsPageSwitchPending()) {
        const bool painted = PaintScriptPanelPlain(hwnd, hdc, onPaint, panel);
        // Without this, a leftover 1 would make the next page switch copy plainly instead of
        // playing its transition.
        gTransitionState = 0;
        return painted;
    }
    bool painted = false;
    // A type without a case draws nothing and gives false, but the lines after the switch still
    // run, so the page's first paint is used up.
    switch (type) {
    case 0: painted = PaintSlideFromRight(hwnd, hdc, onPaint, panel); break;
    case 1: painted = PaintScriptPanelPlain(hwnd, hdc, onPaint, panel); break;
    case 2:
    case 3:
    case 4: painted = PaintScriptPanelTransition(hwnd, hdc, onPaint, panel, type); break;
    case 104:
        painted = PaintScriptPanelTransition(hwnd, hdc, onPaint, panel, 4);
        // Setting a timer with an id already in use on the window replaces it, so timers do not
        // pile up. StopRepaintTimer kills it on gMainWindow, so hwnd must be that window.
        SetTimer(hwnd, pv::kTimerRepaint, 10, nullptr);
        gRepaintTimerStarted = true;
        break;
    default: break;
    }
    gPreviousPage = gCurrentPage;
    gTransitionState = 0;
    return painted;
}

bool PaintScriptPanel(HWND hwnd, HDC hdc) {
    const std::optional<PanelMatch> match = CurrentPanelWith(L"onPaint");
    JsValueRef animation = match ? Member(match->panel, L"animation") : nullptr;
    // A panel with animation 3 gets the zoom; one without the property gets type 2.
    const int type = match && IsSet(animation) ? pv::ValueToInt(animation) : kDefaultAnimation;
    // A type-104 page keeps the repaint timer only while it is shown.
    if (!match || type != 104) StopRepaintTimer();
    if (!match) return false;
    return PaintScriptPanelAnimated(match->member, match->panel, type, hwnd, hdc);
}

int DispatchScriptPanelMouse(HWND hwnd) {
    // The lookup is separate from the paint's, so two panels with the same page name can share a
    // page, one with onPaint and the other with onMouseEvent.
    const std::optional<PanelMatch> match = CurrentPanelWith(L"onMouseEvent");
    if (!match) return -1;
    JsValueRef arguments[] = {match->panel, MakeWindowObject(hwnd)};
    JsValueRef result = nullptr;
    if (gJsrt.JsCallFunction(match->member, arguments, 2, &result) != JsNoError) {
        if (std::optional<std::wstring> text = pv::TakeScriptException()) ReportScriptError(L"onMouseEvent", *text);
        return -1;
    }
    return pv::IsNumber(result) ? pv::ValueToInt(result) : -1;
}

JsValueRef CHAKRA_CALLBACK ScriptRegisterPanel(JsValueRef, bool, JsValueRef* arguments, unsigned short count,
                                               void*) {
    // The count includes this, so 2 means one real argument. A value without a page name is
    // refused, as no page could select it.
    if (count < 2 || !PageNameOf(arguments[1])) return pv::BooleanValue(false);
    // A panel registered twice is stored twice with a reference for each entry, and one unregister
    // takes away one of them.
    gJsrt.JsAddRef(arguments[1], nullptr);
    gScriptPanels.push_back(arguments[1]);
    return pv::BooleanValue(true);
}

JsValueRef CHAKRA_CALLBACK ScriptUnregisterPanel(JsValueRef, bool, JsValueRef* arguments, unsigned short count,
                                                 void*) {
    if (count < 2) return pv::BooleanValue(false);
    JsValueRef panel = arguments[1];
    const std::optional<std::wstring> name = PageNameOf(panel);
    // This goes by the name alone and comes before the search, so the shown page is left even if
    // the panel was not registered.
    if (name && pv::IsCurrentPage(name->c_str())) {
        gCurrentPage = pv::kPageInit;
        InvalidateRect(gMainWindow, nullptr, TRUE);
    }
    // Searched only after PageNameOf, whose property getters may run script that changes the
    // vector and invalidates iterators.
    auto found = std::find(gScriptPanels.begin(), gScriptPanels.end(), panel);
    if (found != gScriptPanels.end()) {
        gScriptPanels.erase(found);
        gJsrt.JsRelease(panel, nullptr);
    }
    return pv::BooleanValue(true);
}
