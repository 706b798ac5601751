/*
 * Paints a magnified piece of the desktop with the note's outline over it, and edits that outline
 * by clicks. A press and release on MagnifyView runs its click function; the paint of the
 * appearance window sets this to CutEditorAddPoint, which turns the click into a note pixel and
 * appends it. Points live in the target note's record, in click order. Adding and undoing repaint
 * both windows and save at once. The target note and the appearance window are globals shared with
 * the window's own code.
 */
#include "widgets/notes/cut_editor.h"

#include <windowsx.h>

#include <vector>

#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/debug_output.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/util/windows_version.h"
#include "ui/windows/backdrop_viewers.h"
#include "widgets/notes/appearance_layout.h"
#include "widgets/notes/appearance_window.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/desktop_catcher.h"

namespace {

constexpr COLORREF kOutlineFill = 0xF4F4F4;

StickyNoteRecord* TargetRecord() {
    const int slot = StickyNoteSlotOf(gAppearanceTargetNote);
    return IsStickyNoteSlot(slot) ? &gStickyNotes[slot] : nullptr;
}

void RepaintBoth() {
    if (IsWindow(gAppearanceWindow)) InvalidateRect(gAppearanceWindow, nullptr, FALSE);
    if (IsWindow(gAppearanceTargetNote)) InvalidateRect(gAppearanceTargetNote, nullptr, FALSE);
}

// The desktop as the screen shows it without windows: on the legacy path the catcher's
// capture, else the desktop's own picture.
void PaintDesktopInto(HDC dc, int width, int height) {
    if (!gLegacyWindows) {
        PaintDesktopPicture(dc);
        return;
    }
    // The capture is taken once and reused while gCatcherDc exists. If it fails, nothing is
    // copied.
    if (!gCatcherDc) CaptureDesktopWithCatcher();
    if (gCatcherDc) BitBlt(dc, 0, 0, width, height, gCatcherDc, 0, 0, SRCCOPY);
}

// Where the button went up: the point of the message being handled, not where the cursor
// has moved on to since.
POINT ClickInClient(HWND window) {
    const DWORD at = GetMessagePos();
    // The position is packed as two signed 16-bit screen coordinates. The macros keep the sign,
    // which matters on a monitor left of or above the primary one.
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ScreenToClient(window, &p);
    return p;
}

}  // namespace

// Works in device pixels: the whole desktop is painted off screen, the note's rectangle is
// stretched out of it, and the result is copied to (x, y). A note of 200 x 150 at zoom 4 needs a
// picture of 800 x 600. If either canvas cannot be made, nothing is drawn.
void PaintMagnifiedDesktop(HWND host, HDC dc, int x, int y, int zoom) {
    RECT note{};
    if (!GetWindowRect(gAppearanceTargetNote, &note)) return;
    const int w = note.right - note.left, h = note.bottom - note.top;
    const int zw = w * zoom, zh = h * zoom;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    pv::MemoryCanvas magnified(dc, zw, zh);
    pv::MemoryCanvas desktop(dc, screenW, screenH);
    if (!magnified.Ok() || !desktop.Ok()) return;
    PaintDesktopInto(desktop.Dc(), screenW, screenH);
    StretchBlt(magnified.Dc(), 0, 0, zw, zh, desktop.Dc(), note.left, note.top, w, h, SRCCOPY);
    BitBlt(dc, x, y, zw, zh, magnified.Dc(), 0, 0, SRCCOPY);

    if (const StickyNoteRecord* record = TargetRecord(); record && !record->PathPt.empty()) {
        std::vector<POINT> outline;
        for (const NotePoint& p : record->PathPt) outline.push_back({x + p.x * zoom, y + p.y * zoom});
        // Pen and brush are declared before the selections so that they are destroyed after them;
        // GDI does not delete an object still selected into a DC.
        pv::GdiPen pen(CreatePen(PS_SOLID, 2, kOutlineFill));
        pv::GdiBrush brush(CreateSolidBrush(kOutlineFill));
        pv::SelectedObject usePen(dc, pen.Get()), useBrush(dc, brush.Get());
        Polygon(dc, outline.data(), static_cast<int>(outline.size()));
    }
    // Lays the plain picture over the filled polygon again, so the outline's fill shows through
    // only faintly.
    BlendDcAlpha(dc, x, y, zw, zh, 200, magnified.Dc());
    pv::CopyBackdrop(host, dc, x, y + (h - 1) * zoom, zw, 20 * zoom, note.left, note.top);
}

namespace Components::StickyNotes::CutEditor {

// The control's position is in scaled units while the GDI painter wants pixels, so it is
// multiplied by the scale here.
void MagnifyView::Draw(HWND onWindow, ID2D1RenderTarget* onTarget) {
    window = onWindow;
    host = onWindow;
    const double s = gDpiScale;
    const int left = static_cast<int>(x * s), top = static_cast<int>(y * s), z = zoom;
    DrawGdiOnD2D(onWindow, onTarget, [left, top, z](HWND hwnd, HDC dc) { PaintMagnifiedDesktop(hwnd, dc, left, top, z); });
}

void MagnifyView::OnMouseDown() {
    isPressed = 1;
    Invalidate();
}

void MagnifyView::OnMouseUp() {
    isPressed = 0;
    // A copy: the action repaints, and the paint sets the function again.
    const std::function<void()> click = clickFunction;
    // The action may close the window or have the control drawn in a new one, so the window that
    // was clicked is remembered and checked before the repaint.
    const HWND own = window;
    if (click) click();
    if (IsWindow(own)) Invalidate();
}

void TarnelSliderTest::Draw(HWND, ID2D1RenderTarget* onTarget) {
    // The drag flag is dropped at the first draw after the button is no longer held.
    if (dragging && !pressed) dragging = 0;
    const int w = cx - 20, h = cy - 20;
    auto shifted = [this](int n) { return pv::tarnel::TowardsContrast(color, n); };
    DrawRoundRectD2D(onTarget, shifted(60), x + 10, y + 10, w, h, 8, 0.2f, 2.0f, shifted(100), 0.6f, false);
    // The division comes first, so a step is a whole number of pixels: a width of 320 gives 3 per
    // step, and value 100 fills 300, exactly the track's width.
    const int filled = (cx / 100) * value;
    DrawRoundRectD2D(onTarget, shifted(10), x + 10, y + 10, filled, h, 8, 1.0f, 0.0f, shifted(10), 0.0f, false);
    DrawTextSegoeD2D(onTarget, caption.c_str(), x + 10, y + 12, w, h, 12, shifted(120), 0.75f, 1);
    DebugPrintInt(filled);
}

}  // namespace Components::StickyNotes::CutEditor

// Must run while the mouse message is being handled, since the click's place comes from that
// message. The magnifier starts at the client's top-left corner, so dividing by the zoom is enough
// to get a note pixel.
void CutEditorAddPoint() {
    StickyNoteRecord* record = TargetRecord();
    if (!record || !IsWindow(gAppearanceWindow)) return;
    RECT client{};
    GetClientRect(gAppearanceWindow, &client);
    const POINT p = ClickInClient(gAppearanceWindow);
    const std::optional<CutPoint> point = CutPointForClick(p.x, p.y, client.bottom, gCutEditorZoom, gDpiScale);
    if (!point) return;
    record->PathPt.push_back({point->x, point->y});
    RepaintBoth();
    SaveStickyNotes();
}

// With no points left it removes nothing, but still repaints and saves.
void CutEditorUndoPoint() {
    StickyNoteRecord* record = TargetRecord();
    if (!record) return;
    if (!record->PathPt.empty()) record->PathPt.pop_back();
    RepaintBoth();
    SaveStickyNotes();
}

// Destroying the window clears gAppearanceWindow through WM_DESTROY, while the target note stays
// set and can be repainted afterwards.
void CutEditorDone() {
    if (IsWindow(gAppearanceWindow)) DestroyWindow(gAppearanceWindow);
    if (IsWindow(gAppearanceTargetNote)) InvalidateRect(gAppearanceTargetNote, nullptr, FALSE);
    SaveStickyNotes();
}
