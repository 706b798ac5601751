/*
 * Shows a message box over a blurred copy of the page behind it. ShowTipPanel stores the strings
 * and the page to return to, clears the two once-per-tip flags and switches page; the first paint
 * then sets the animation counter and takes the backdrop, and later paints reuse both. The timer
 * repaints until the counter reaches 0. This state is global and has no lock, so calls from other
 * threads are posted to the main window's thread.
 */
#include "shell/pages/tip_panel.h"

#include <cwchar>

#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"
#include "shell/title_bar.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/messages.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

// Only the pointers are kept and each paint reads them, so the strings must live as long as the
// tip shows, and through the message queue when posted.
const wchar_t* gTipTitle = nullptr;
const wchar_t* gTipText = nullptr;
const wchar_t* gTipReturnPage = nullptr;
BYTE gTipSnapshotTaken = 0;
BYTE gTipBackdropBlurred = 0;
int gTipBackdropWidth = 0;
int gTipBackdropHeight = 0;
int gTipAnimCounter = 0;
double gTipAnimOffset = 0.0;
Kestrix::KestrixControl gTipCloseButton;

namespace {

constexpr COLORREF kInk = 0x141414;

// The tip's own copy of the blurred page: the blur routine deletes its result at its
// next call, which any other paint may make while the tip is shown.
pv::GdiBitmap gTipBackdrop;

bool OnMainWindowThread() {
    // Without a main window there is no thread to post to, so the caller goes on directly.
    return !gMainWindow || GetWindowThreadProcessId(gMainWindow, nullptr) == GetCurrentThreadId();
}

bool IsTipShown() { return pv::IsCurrentPage(pv::kPageTipPanel); }

HBITMAP CopyBitmap(HBITMAP source) {
    if (!source) return nullptr;
    BITMAP info{};
    if (!GetObjectW(source, sizeof info, &info)) return nullptr;
    pv::MemoryDc from(nullptr);
    pv::MemoryDc to(nullptr);
    pv::WindowDc screen(nullptr);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a copy
    // compatible with it would lose its colours. The caller owns the result.
    HBITMAP copy = CreateCompatibleBitmap(screen.Get(), info.bmWidth, info.bmHeight);
    if (!copy || !from || !to) return copy;
    pv::SelectedObject useFrom(from.Get(), source);
    pv::SelectedObject useTo(to.Get(), copy);
    BitBlt(to.Get(), 0, 0, info.bmWidth, info.bmHeight, from.Get(), 0, 0, SRCCOPY);
    return copy;
}

void BlurWindowContent(HWND window, int w, int h) {
    pv::WindowDc dc(window);
    gTipBackdrop.Reset(dc.Get() ? CopyBitmap(BlurAreaToBitmap(dc.Get(), 0, 0, w, h, 3, 4, true)) : nullptr);
}

void StretchBackdrop(HDC dc, int w, int h) {
    if (!gTipBackdrop) return;
    pv::MemoryDc source(dc);
    pv::SelectedObject use(source.Get(), gTipBackdrop.Get());
    // HALFTONE needs the brush origin set after it; both are put back because the DC is the
    // caller's.
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin{};
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    // The blurred picture is a quarter of the size, so an 800 x 600 page is read as 200 x 150. The
    // size stored with the snapshot is used, so a resized window stretches the old picture.
    StretchBlt(dc, 0, 0, w, h, source.Get(), 0, 0, gTipBackdropWidth / 4, gTipBackdropHeight / 4, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

void DrawTipText(HDC dc, int left, int top, int width, int height) {
    LOGFONTW font{};
    font.lfHeight = -22;
    wcscpy(font.lfFaceName, L"Segoe UI");
    pv::GdiFont made(CreateFontIndirectW(&font));
    pv::SelectedObject use(dc, made.Get());
    SetTextColor(dc, kInk);
    SetBkMode(dc, TRANSPARENT);
    RECT box{left, top, left + width, top + height};
    // With no format flags the text breaks at its newlines, does not wrap, and is clipped to the
    // box.
    DrawTextW(dc, gTipText, -1, &box, 0);
}

// One step of the box's ease: twenty frames from D = 100.05 down to 0.4.
void StepAnimation(HWND window) {
    if (gTipAnimCounter != 0) {
        gTipAnimCounter -= 5;
        // From 100 the counter drops to 95 and b is 2.1, giving 100.05; at 40 b is 1 and the two
        // cubic halves meet at 50. Once the counter is 0 the offset stays 0.4.
        const double b = (gTipAnimCounter + 10) / 50.0;
        gTipAnimOffset = b < 1 ? 50 * b * b * b : 50 * ((b - 2) * (b - 2) * (b - 2) + 2);
    }
    if (gTipAnimCounter == 0) KillTimer(window, pv::kTimerRepaint);
}

}  // namespace

int ShowTipPanel(HWND focus, const wchar_t* title, const wchar_t* text) {
    if (!OnMainWindowThread()) {
        // The focus window is not sent along; ShowPostedTipPanel uses the main window instead.
        PostMessageW(gMainWindow, pv::kMsgShowTipPanel, reinterpret_cast<WPARAM>(title),
                     reinterpret_cast<LPARAM>(text));
        return 0;
    }
    // Over a tip the page behind it stays the one to go back to, so "关闭" leaves the tip.
    if (!IsTipShown()) gTipReturnPage = gCurrentPage;
    gTipText = text;
    gTipTitle = title;
    gTipBackdropBlurred = 0;
    gTipSnapshotTaken = 0;
    pv::SwitchPage(pv::kPageTipPanel);
    if (gMainWindow) {
        // The box eases in on timer 10; a tip over a tip comes without a transition to start it.
        SetTimer(gMainWindow, pv::kTimerRepaint, 10, nullptr);
        InvalidateRect(gMainWindow, nullptr, TRUE);
    }
    SetFocus(focus);
    return 0;
}

LRESULT ShowPostedTipPanel(WPARAM title, LPARAM text) {
    ShowTipPanel(gMainWindow, reinterpret_cast<const wchar_t*>(title), reinterpret_cast<const wchar_t*>(text));
    return 0;
}

void CloseTipPanel() {
    // Closed before its animation ended, the tip would leave timer 10 repainting for good.
    if (gTipAnimCounter != 0 && gMainWindow) KillTimer(gMainWindow, pv::kTimerRepaint);
    gTipAnimCounter = 0;
    pv::SwitchPage(gTipReturnPage ? gTipReturnPage : pv::kPageInit);
    if (gMainWindow) InvalidateRect(gMainWindow, nullptr, TRUE);
}

void PaintTipPanel(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (!gTipSnapshotTaken) {
        gTipAnimCounter = 100;
        gTipBackdropWidth = w;
        gTipBackdropHeight = h;
        gTipSnapshotTaken = 1;
    }
    StepAnimation(window);
    const double d = gTipAnimOffset;
    PaintMainTitleBar(window, dc);

    const int bw = static_cast<int>(w * 0.6);
    const int bh = static_cast<int>(h * 0.34);
    const int bx = w / 2 - bw / 2;
    const int by = h / 2 - bh / 2;

    // Once per tip: after the first frame the window shows the tip itself, and blurring again
    // would take that in.
    if (!gTipBackdropBlurred) {
        BlurWindowContent(window, w, h);
        gTipBackdropBlurred = 1;
    }
    StretchBackdrop(dc, w, h);
    FillRectAlpha(dc, 0, 0, w, h, 180, kInk);

    auto at = [](double v) { return static_cast<int>(v); };
    // The box stays centred as it shrinks: at d = 100.05 a 600-pixel width is drawn as 700 and the
    // opacity truncates to 0; at 0.4 they are 600 and 179.
    FillRectAlpha(dc, at(bx - d * 0.5), at(by - d * 0.5), at(bw + d), at(bh + d), at(180 - d * 1.8), 0xF4F4F4);
    if (gTipTitle) {
        const int length = static_cast<int>(wcslen(gTipTitle));
        DrawTextAlignedWithFont(dc, at(bx + 20 + d * 0.5), at(by + 20 + d * 0.5), at(bw - (length * 25 / 10) * d),
                                at(bh - d * 0.25), gTipTitle, 25, L"微软雅黑 Bold", 2, kInk);
    }
    if (gTipText)
        DrawTipText(dc, at(bx + 20 + d * 0.5), at(by + 20 + d * 0.5 + (gTipTitle ? 40 : 0)), bw, bh);

    const KestrixControlStyle style(0xC85C6C, 0xF4F4F4, 0xFA8E9E, 0, 0, 0, 0, 18, 8);
    // Redefined at each paint, so the button follows the animation: 0 x 0 at first, 179 x 39 at
    // the end.
    gTipCloseButton.DefineAndDraw(L"Button", window, dc, at(bx + bw - 200 - d * 0.5), at(by + bh - 60 - d * 0.5),
                                  at(180 - d * 1.8), at(40 - d * 0.4), CloseTipPanel, L"关闭", style);
}

int HandleTipPanelMouse(HWND) { return gTipCloseButton.HandleMouse(); }

void RegisterTipPanel() {
    RegisterPage({pv::kPageTipPanel, PaintTipPanel, 104, 2, false});
    RegisterPageMouseHandler(pv::kPageTipPanel, [](HWND window, LPARAM) { return HandleTipPanelMouse(window); });
}
