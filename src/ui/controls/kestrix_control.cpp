/*
 * Paints the classic controls with GDI and lets them react to the cursor. A paint defines and
 * draws each control; later mouse moves reach HandleMouse, which runs the click function or starts
 * a short thread that draws the hover or pressed look straight onto the window. Those threads work
 * from a HoverJob and watch the shared mouse flags to know when to stop. The container gathers a
 * window's controls, assigns grid cells and passes the mouse to copies of its lists, since a click
 * can cause a repaint that resets them.
 */
#include "ui/controls/kestrix_control.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "ui/controls/click_model.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/downsample_kernel.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/windows/page_transitions.h"

namespace {

bool IsType(const wchar_t* type, const wchar_t* name) { return type && std::wcscmp(type, name) == 0; }

// Each channel is capped at 255, so 100 becomes 140 and 230 becomes 255 instead of wrapping round.
COLORREF Lighten40(COLORREF c) {
    auto up = [](int v) { return v + 40 >= 255 ? 255 : v + 40; };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

struct Placement {
    int x, y, cx, cy;
};

// The rounded button rendered at four times its size over the target's own backdrop and
// averaged down, as the shared supersampled canvas does it, but in a canvas of its own:
// hover threads draw this while the UI thread may be painting with the shared one.
// `button` is the face in the target, `canvas` the size rendered, `to` where it is copied.
void DrawRoundButton(HWND window, HDC target, Placement button, const KestrixControlStyle& style,
                     const wchar_t* text, int canvasWidth, int canvasHeight, Placement to) {
    pv::MemoryCanvas canvas(nullptr, canvasWidth, canvasHeight, pv::MemoryCanvas::Kind::kDib32);
    if (!canvas.Ok()) return;
    {
        pv::MemoryCanvas large(canvas.Dc(), 4 * canvasWidth, 4 * canvasHeight, pv::MemoryCanvas::Kind::kDib32);
        if (!large.Ok()) return;
        // The target's present pixels go under the button at four times their size, so the area
        // outside the rounded corners blends with what is already there. If the capture fails, the
        // button is still drawn, without that backdrop.
        pv::GdiBitmap backdrop(CaptureClientBitmap(window, target));
        if (backdrop) {
            pv::MemoryDc source(large.Dc());
            pv::SelectedObject use(source.Get(), backdrop.Get());
            StretchBlt(large.Dc(), 0, 0, 4 * button.cx, 4 * button.cy, source.Get(), button.x, button.y, button.cx,
                       button.cy, SRCCOPY);
        }
        // Measures here are in rendered pixels, four to one on the target: the offset of 8 ends up
        // as 2, and a corner radius of 5 is passed as 20.
        DrawFilledRoundRect(large.Dc(), 8, 8, 4 * (button.cx - 7), 4 * (button.cy - 7), 4 * style.cornerRadius, text,
                            4 * style.fontSize, style.fillColor, style.textColor);
        // GDI may batch its drawing, so it is flushed before Downsample4x reads the pixels
        // directly from memory.
        GdiFlush();
        pv::Downsample4x(large.Pixels(), canvas.Pixels(), canvasWidth, canvasHeight);
    }
    BitBlt(target, to.x, to.y, to.cx, to.cy, canvas.Dc(), 0, 0, SRCCOPY);
}

// The plain "Button2" face: rendered max(cx, cy) x cy, copied to (x + 1, y + 1) in (cx - 5) x (cy - 5).
void DrawButton2(HWND window, HDC dc, int x, int y, int cx, int cy, const KestrixControlStyle& style,
                 const wchar_t* text) {
    DrawRoundButton(window, dc, {x, y, cx, cy}, style, text, std::max(cx, cy), cy, {x + 1, y + 1, cx - 5, cy - 5});
}

// What a hover thread works from: its own copy, taken when it starts.
struct HoverJob {
    HWND window;
    int x, y, cx, cy;
    // Only the pointers to the type and text are copied, so both strings must stay valid until the
    // thread ends, as literals do.
    const wchar_t* type;
    const wchar_t* text;
    KestrixControlStyle style;
};

// Grows a bar 5 pixels high from the centre of the control's bottom edge in 21 steps, 10 ms or
// more apart. The cursor is tested again at each step; once it leaves, the control's rectangle is
// invalidated so that a paint can remove the bar.
void AnimateUnderlineBar(HDC dc, const HoverJob& job) {
    for (int i = 0; i <= 20; ++i) {
        if (pv::IsPageSwitchPending()) {
            InvalidateRect(job.window, nullptr, FALSE);
            return;
        }
        const double e = i / 20.0 - 1;
        // Cubic ease-out from 0 to 10, fast at first and slow at the end. At i = 10, e is -0.5 and
        // t is 8.75, so a control 200 wide gets a bar of 175.
        const double t = (e * e * e + 1) * 10;
        if (!IsCursorOver(job.window, job.x, job.y, job.cx, job.cy)) {
            RECT area{job.x, job.y, job.x + job.cx, job.y + job.cy};
            InvalidateRect(job.window, &area, FALSE);
            OutputDebugStringW(L"qwq!\n");
            return;
        }
        const double width = t * 0.1 * job.cx;
        const int left = static_cast<int>(job.x + job.cx / 2 - width / 2);
        RECT bar{left, job.y + job.cy - 5, static_cast<int>(left + width), job.y + job.cy};
        // The colour is chosen anew at each step, so a press or release during the animation shows
        // at once.
        pv::GdiBrush brush(CreateSolidBrush(gMouseDown == 1 ? Lighten40(job.style.hoverColor) : job.style.hoverColor));
        FillRect(dc, &bar, brush.Get());
        if (gStopAnimations == 1) return;
        Sleep(10);
    }
}

// HandleMouse starts a thread at each move while the button is held, so gButtonPressedDrawn lets
// only the first of them draw the pressed face. Drawing the hover face with the button up clears
// the flag for the next press. The pressed face follows DrawButton2's copy rule on the grown
// rectangle: x - 1 + 1 gives x, and cx + 2 - 5 gives cx - 3.
void DrawButton2Hover(HDC dc, const HoverJob& job) {
    KestrixControlStyle hover = job.style;
    hover.fillColor = hover.hoverColor;
    if (gMouseDown == 1) {
        if (gButtonPressedDrawn == 1) return;
        gButtonPressedDrawn = 1;
        // Pressed: the face grown by a pixel on every side.
        DrawRoundButton(job.window, dc, {job.x - 1, job.y - 1, job.cx + 2, job.cy + 2}, hover, job.text,
                        std::max(job.cx, job.cy) + 2, job.cy + 2, {job.x, job.y, job.cx - 3, job.cy - 3});
    } else {
        gButtonPressedDrawn = 0;
        DrawButton2(job.window, dc, job.x, job.y, job.cx, job.cy, hover, job.text);
    }
}

DWORD WINAPI HoverThread(LPVOID param) {
    // The thread owns the job from here on, so every return below frees it.
    std::unique_ptr<HoverJob> job(static_cast<HoverJob*>(param));
    if (gStopAnimations == 1) return 0;
    // The control's stored DC belongs to the paint that defined it, so the thread obtains one of
    // its own for the window.
    pv::WindowDc dc(job->window);
    if (!dc.Get()) return 0;
    // Every type other than "Button2" gets the underline bar, the text types included.
    if (IsType(job->type, L"Button2"))
        DrawButton2Hover(dc.Get(), *job);
    else
        AnimateUnderlineBar(dc.Get(), *job);
    return 0;
}

// Handles of the hover threads started here. Controls are copied freely, so none of them
// can own the handle; each is closed once its thread has ended.
std::vector<HANDLE> gHoverThreads;

void CloseFinishedHoverThreads() {
    std::erase_if(gHoverThreads, [](HANDLE thread) {
        // A timeout of 0 only polls, so a thread that is still animating keeps its entry and the
        // caller does not wait.
        if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
        CloseHandle(thread);
        return true;
    });
}

}  // namespace

namespace Kestrix {

int KestrixControl::Define(const wchar_t* newType, int newX, int newY, int newCx, int newCy,
                           std::function<void()> click, const wchar_t* newText, const KestrixControlStyle& newStyle) {
    type = newType;
    // A rectangle set beforehand, such as a grid cell from PlaceInGrid, survives the definition
    // made at paint time. The text passed in is then ignored too, while type, click function and
    // style are still replaced.
    if (!positioned) {
        x = newX;
        y = newY;
        cx = newCx;
        cy = newCy;
        text = newText;
    }
    onClick = std::move(click);
    style = newStyle;
    return 0;
}

int KestrixControl::DefineAndDraw(const wchar_t* newType, HWND newWindow, HDC newDc, int newX, int newY, int newCx,
                                  int newCy, std::function<void()> click, const wchar_t* newText,
                                  const KestrixControlStyle& newStyle) {
    Define(newType, newX, newY, newCx, newCy, std::move(click), newText, newStyle);
    window = newWindow;
    dc = newDc;
    if (IsType(type, L"Button")) {
        // The gradient needs both colours to be non-zero; if either is 0, which is also black, the
        // flat fill is used.
        if (style.gradientFrom != 0 && style.gradientTo != 0)
            DrawGradientButton(dc, x, y, cx, cy, style.gradientFrom, style.gradientTo, style.gradientAngle, text,
                               style.textColor);
        else
            DrawFilledButton(dc, x, y, cx, cy, style.fillColor, text, 0, style.textColor);
    } else if (IsType(type, L"Button2")) {
        DrawButton2(window, dc, x, y, cx, cy, style, text);
    } else if (IsType(type, L"Text")) {
        DrawTextAligned(dc, x, y, cx, cy, text, style.fontSize, 1, style.textColor);
    } else if (IsType(type, L"LeftText")) {
        DrawTextAligned(dc, x, y, cx, cy, text, style.fontSize, 0, style.textColor);
    }
    return 0;
}

// While gStopAnimations is 1 the control ignores the mouse altogether, clicks included. Otherwise
// a waiting click comes before the pressed look, and the hover look is considered last.
int KestrixControl::HandleMouse() {
    if (gStopAnimations == 1) return -1;
    if (!IsCursorOver(window, x, y, cx, cy)) return -1;
    if (gMouseClicked == 1) {
        // Cleared before the function runs, so neither a mouse move handled during the click nor
        // the next control in the dispatch acts on the same click.
        gMouseClicked = 0;
        // A copy: the click may repaint, and the paint redefines this control's function.
        const std::function<void()> click = onClick;
        if (click) click();
        gStopAnimations = 0;
        gMouseDown = 0;
    } else if (gMouseDown == 1) {
        StartHoverAnimation();  // the pressed look
    }
    // The flag is shared by all classic controls: once it is 1, further moves start no new hover
    // animation until it is 0 again.
    if (gMouseHovered == 0) {
        StartHoverAnimation();
        gMouseHovered = 1;
    }
    return 0;
}

int KestrixControl::SetRect(int newX, int newY, int newCx, int newCy) {
    x = newX;
    y = newY;
    cx = newCx;
    cy = newCy;
    positioned = 1;
    return 0;
}

int KestrixControl::SetTextAndRect(int newX, int newY, int newCx, int newCy, const wchar_t* newText, int flag) {
    // Set whatever the flag says, so a call that changes only the text also freezes the present
    // rectangle against later definitions.
    positioned = 1;
    if (newText) text = newText;
    if (flag == 1) {
        x = newX;
        y = newY;
        cx = newCx;
        cy = newCy;
    }
    return 0;
}

void KestrixControl::Attach(KestrixControl control) {
    window = control.window;
    dc = control.dc;
    type = control.type;
    if (!text) text = L"NULL";
}

// The argument is a copy, so a control can be redrawn from itself while Define overwrites its
// fields. If this control is already positioned, its own rectangle and text win over those of c.
void KestrixControl::Redraw(KestrixControl c) {
    DefineAndDraw(c.type, c.window, c.dc, c.x, c.y, c.cx, c.cy, c.onClick, c.text, c.style);
}

void KestrixControl::RedrawOn(HWND onWindow, HDC onDc, KestrixControl c) {
    DefineAndDraw(c.type, onWindow, onDc, c.x, c.y, c.cx, c.cy, c.onClick, c.text, c.style);
}

void KestrixControl::StartHoverAnimation() {
    CloseFinishedHoverThreads();
    // On success the job belongs to the thread, which may already have freed it when CreateThread
    // returns; it is deleted here only if no thread was started.
    auto* job = new HoverJob{window, x, y, cx, cy, type, text, style};
    HANDLE thread = CreateThread(nullptr, 0, HoverThread, job, 0, nullptr);
    if (!thread) {
        delete job;
        return;
    }
    gHoverThreads.push_back(thread);
    // Just a copy of the handle's value: a later call may close the handle once the thread has
    // ended.
    hoverThread = thread;
}

}  // namespace Kestrix

// The referenced controls are only forgotten, not deleted. The layout fields stay as they are, so
// a grid set up earlier remains in force after a plain Reset.
void KestrixControlContainer::Reset(HWND newWindow, HDC newDc) {
    groups.clear();
    controls.clear();
    controlRefs.clear();
    window = newWindow;
    dc = newDc;
}

void KestrixControlContainer::ResetWithLayout(HWND newWindow, HDC newDc, int mode, int left, int top, int width,
                                              int height, int gap) {
    Reset(newWindow, newDc);
    layoutMode = mode;
    layoutLeft = left;
    layoutTop = top;
    cellWidth = width;
    cellHeight = height;
    cellGap = gap;
}

// The cell index is the present size of controlRefs, so this must run before the control is
// appended. With a client width of 1000, left 20, cells of 200 and a gap of 10, the pitch is 210
// and four cells fit in a row; the seventh control (n = 6) gets row 1, column 2 and x = 440.
void KestrixControlContainer::PlaceInGrid(Kestrix::KestrixControl* control) {
    if (!control || layoutMode < 1 || layoutMode > 3) return;
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left;
    // Mode 2 replaces the stored cell width at each call, so the cells follow the window's current
    // size.
    if (layoutMode == 2) cellWidth = static_cast<int>(w * 0.25);
    const int pitch = cellWidth + cellGap;
    // Cells of no width would divide by zero; they go one to a row.
    const int perRow = pitch > 0 ? std::max(1, (w - layoutLeft) / pitch) : 1;
    const int n = static_cast<int>(controlRefs.size());
    const int row = n / perRow;
    const int column = n - perRow * row;
    if (layoutMode == 3) {
        // Centres a full row, even when the last row holds fewer controls. With w = 1000, left 0,
        // four cells and a pitch of 210 including a gap of 10, half the row is 845 / 2 = 422, so
        // the first cell starts at 78.
        control->SetRect(w / 2 + column * pitch + layoutLeft - (perRow * pitch + cellGap / 2) / 2,
                         row * (cellHeight + cellGap) + layoutTop, cellWidth, cellHeight);
        return;
    }
    OutputDebugStringW(L"CURRENT COUNT:\n");
    DebugPrintInt(perRow);
    control->SetRect(column * pitch + layoutLeft, layoutTop + row * (cellHeight + cellGap), cellWidth, cellHeight);
}

int KestrixControlContainer::Dispatch() {
    // Copies: a click may repaint the window, and its paint resets this container.
    const std::vector<KestrixControlGroup> groupsNow = groups;
    std::vector<Kestrix::KestrixControl> plainNow = controls;
    const std::vector<Kestrix::KestrixControl*> refsNow = controlRefs;
    const HWND windowNow = window;
    const HDC dcNow = dc;

    // Groups take part only when there are at least two of them. Each group's members are redrawn
    // in order up to the first one under the cursor, and a hit ends that group only. It does not
    // affect the returned result.
    if (groupsNow.size() >= 2) {
        for (const KestrixControlGroup& group : groupsNow) {
            for (const Kestrix::KestrixControl& member : group.controls) {
                Kestrix::KestrixControl copy = member;
                copy.RedrawOn(windowNow, dcNow, member);
                if (copy.Kestrix::KestrixControl::HandleMouse() != -1) break;
            }
        }
    }
    int result = -1;
    for (Kestrix::KestrixControl& control : plainNow) {
        const int r = control.HandleMouse();
        if (r != -1) {
            result = r;
            break;
        }
    }
    // Runs even after a plain control has answered. A click taken there is already cleared, so a
    // referenced control under the same cursor only gets the hover handling.
    for (Kestrix::KestrixControl* control : refsNow) {
        const int r = control ? control->HandleMouse() : -1;
        if (r != -1) {
            result = r;
            break;
        }
    }
    return result;
}
