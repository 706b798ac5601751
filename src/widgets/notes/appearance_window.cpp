/*
 * Opens a topmost window beside one note and lets the user change that note's outline, opacity and
 * text colour live. OpenAppearanceWindow stores the target note, sizes the window from it and
 * replaces a window still open. Each paint places the shared controls again and hands them their
 * callbacks; mouse messages go to the panel, which runs those callbacks. They look the record up
 * afresh through gAppearanceTargetNote, so that global must be set before any of them runs. Losing
 * activation closes the window, except while the colour dialog is up.
 */
#include "widgets/notes/appearance_window.h"

#include <windowsx.h>
#include <commdlg.h>

#include <cmath>

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_label.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"
#include "ui/windows/window_descriptor.h"
#include "widgets/notes/appearance_layout.h"
#include "widgets/notes/note_actions.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"

using Components::StickyNotes::CutEditor::MagnifyView;
using Components::StickyNotes::CutEditor::TarnelSliderTest;

namespace {

constexpr UINT kAnimationPeriod = 16;
constexpr COLORREF kPointMark = 0xDC7080;

// Built at start-up rather than in a paint, because OpenAppearanceWindow writes the slider's value
// before the first paint.
std::shared_ptr<TarnelSliderTest> MakeOpacitySlider() {
    auto slider = std::make_shared<TarnelSliderTest>();
    slider->style = KestrixControlStyle(0xEF892D, pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    return slider;
}

}  // namespace

Kestrix::tarnel::D2DKestrixPanel* gAppearancePanel = new Kestrix::tarnel::D2DKestrixPanel;
std::shared_ptr<TarnelSliderTest> gCutEditorSlider = MakeOpacitySlider();
int gCutEditorZoom = 2;
HWND gAppearanceTargetNote = nullptr;
COLORREF gLastChosenNoteColour = 0;
HWND gAppearanceWindow = nullptr;

namespace {

WindowDescriptor gAppearanceDescriptor;
std::shared_ptr<MagnifyView> gMagnifier;
std::shared_ptr<Kestrix::tarnel::TarnelFAFRText> gDoneGlyph;
std::shared_ptr<Kestrix::tarnel::TarnelFAFRText> gUndoGlyph;
std::shared_ptr<Kestrix::tarnel::TarnelText> gZoomToggle;
std::shared_ptr<Kestrix::tarnel::TarnelButton> gColourButton;
// The colour dialog reads and writes this array, so custom colours last from one opening to the
// next within the run.
COLORREF gCustomColours[16] = {};
bool gChoosingColour = false;  // the colour dialog's own activation does not close the window

// The slot is looked up on each call and no pointer is kept, so callers must expect null when the
// target window has no valid slot.
StickyNoteRecord* TargetRecord() {
    const int slot = StickyNoteSlotOf(gAppearanceTargetNote);
    return IsStickyNoteSlot(slot) ? &gStickyNotes[slot] : nullptr;
}

// The size is 0 x 0 when the note's window is gone, since the rectangle starts zeroed and
// GetWindowRect leaves it so.
SIZE NoteSize() {
    RECT r{};
    GetWindowRect(gAppearanceTargetNote, &r);
    return {r.right - r.left, r.bottom - r.top};
}

POINT MessagePoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Timer 11 runs while a control of the window moves, and only then.
void KeepAnimationTimer(HWND hwnd) {
    // Decided after each paint: a tick causes a paint, and that paint either renews the timer or
    // stops it.
    if (Kestrix::tarnel::AnyChildAnimating(*gAppearancePanel)) SetTimer(hwnd, pv::kTimerAnimate, kAnimationPeriod, nullptr);
    else KillTimer(hwnd, pv::kTimerAnimate);
}

// The class name is compared as well, because Windows may give a destroyed window's handle to an
// unrelated window.
bool IsAppearanceWindow(HWND hwnd) {
    wchar_t name[64] = {};
    return IsWindow(hwnd) && GetClassNameW(hwnd, name, 64) && wcscmp(name, kAppearanceClass) == 0;
}

// DestroyWindow sends WM_DESTROY before it returns, so the panel is detached and gAppearanceWindow
// is null by the time the caller goes on.
void CloseAppearanceWindow(HWND hwnd) {
    KillTimer(hwnd, pv::kTimerAnimate);
    DestroyWindow(hwnd);
}

// Creates the control on first use and hands back the same object on later paints, so its state
// survives between them.
template <class T>
std::shared_ptr<T>& Made(std::shared_ptr<T>& control) {
    if (!control) control = std::make_shared<T>();
    return control;
}

// The view keeps its own zoom, so it is passed again on each paint along with the matching size.
void AddMagnifier(const SIZE& note) {
    MagnifyView& m = *Made(gMagnifier);
    m.SetRect(0, 0, note.cx * gCutEditorZoom, note.cy * gCutEditorZoom);
    m.zoom = gCutEditorZoom;
    m.clickFunction = CutEditorAddPoint;
    gAppearancePanel->Add(gMagnifier);
}

// Outline points are note pixels, while the target draws in units of gDpiScale pixels, hence times
// zoom and divided by scale. The mark spans five note pixels and starts two before the point,
// which centres it. At zoom 4 and scale 2, x = 10 gives a left edge of 16 and a side of 10 units.
void DrawOutlineMarks(ID2D1RenderTarget* target) {
    const StickyNoteRecord* record = TargetRecord();
    if (!record) return;
    const float z = static_cast<float>(gCutEditorZoom), s = static_cast<float>(gDpiScale);
    for (const NotePoint& p : record->PathPt)
        DrawRoundRectD2D(target, kPointMark, (p.x - 2) * z / s, (p.y - 2) * z / s, 5 * z / s, 5 * z / s, 0, 1.0f, 0.0f,
                         kPointMark, 0.0f, false);
}

void AddGlyphs(float w, float h) {
    Made(gDoneGlyph)->Set(static_cast<int>(w / 2 + 50 - 15), static_cast<int>(h - 60), 0, 0, L"\uF05D", CutEditorDone);
    gAppearancePanel->Add(gDoneGlyph);
    Made(gUndoGlyph)->Set(static_cast<int>(w / 2 - 50 - 15), static_cast<int>(h - 60), 0, 0, L"\uF190",
                          CutEditorUndoPoint);
    gAppearancePanel->Add(gUndoGlyph);

    DrawRoundRectD2D(gAppearancePanel->target, 0xF1F1F1, 17, 17, 32, 18, 6, 1.0f, 4.0f, 0x141414, 0.2f, false);
    Kestrix::tarnel::TarnelText& toggle = *Made(gZoomToggle);
    toggle.caption = gCutEditorZoom == 4 ? L"4x" : L"2x";
    toggle.fontSize = 16.0f;
    toggle.color = 0x141414;
    toggle.textX = 24;
    toggle.textY = 18;
    toggle.textWidth = 32;
    toggle.textHeight = 16;
    toggle.onClick = ToggleCutEditorZoom;
    gAppearancePanel->Add(gZoomToggle);
}

// In a window 400 units wide the slider runs from 8 to 328, which leaves room for the colour
// button at 358.
void AddSlider(float w, float h) {
    DrawRoundRectD2D(gAppearancePanel->target, 0xF4F4F4, 0, h - 140, w, 60, 9, 1.0f, 0.0f, 0xF4F4F4, 0.0f, false);
    TarnelSliderTest& slider = *gCutEditorSlider;
    slider.caption = L"不透明度...";
    slider.SetRect(static_cast<int>(w / 2 - 150 - 32 - 10), static_cast<int>(h - 120 - 10), 320, 40);
    slider.color = 0x141414;
    slider.onChange = AppearanceSetOpacity;
    gAppearancePanel->Add(gCutEditorSlider);
}

// Without a record the text colour falls back to 0, black, so the button can still be drawn.
void AddColourButton(HWND hwnd, float h) {
    const StickyNoteRecord* record = TargetRecord();
    const COLORREF text = record ? record->coltxt : 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    const float half = static_cast<float>((client.right / 2) / gDpiScale);
    DrawRoundRectD2D(gAppearancePanel->target, pv::tarnel::TowardsContrast(text, 35), half + 150 + 14, h - 123 + 3, 25,
                     25, 8, 1.0f, 0.0f, 0, 0.0f, false);
    Made(gColourButton)->Set(static_cast<int>(half + 150 + 8), static_cast<int>(h - 123), 25, 25, L"", text, 15,
                             pv::PaletteText(), AppearanceChooseColour);
    gAppearancePanel->Add(gColourButton);
}

// Clicking anywhere outside deactivates the window and so closes it.
LRESULT OnActivate(HWND hwnd, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE && !gChoosingColour) CloseAppearanceWindow(hwnd);
    return 0;
}

}  // namespace

// Attach must come before the Add helpers, because they draw on the panel's target. The bottom
// band is filled after the magnifier and the marks, so it covers whatever of them reaches that
// low, and the controls then go on top.
void PaintAppearancePanel(HWND hwnd, ID2D1RenderTarget* target) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const float w = static_cast<float>(client.right / gDpiScale), h = static_cast<float>(client.bottom / gDpiScale);
    FillRectD2D(target, pv::PaletteColor(), 0, 0, w, h, 1.0f);
    gAppearancePanel->Attach(hwnd, target);
    // With the note gone only the background is painted, but the panel already points at the
    // current target.
    if (!IsWindow(gAppearanceTargetNote)) return;
    AddMagnifier(NoteSize());
    DrawOutlineMarks(target);
    DrawRoundRectD2D(target, 0xFBFBFB, 0, h - 90, w, 100, 0, 1.0f, 0.0f, 0xFBFBFB, 0.0f, false);
    AddGlyphs(w, h);
    AddSlider(w, h);
    AddColourButton(hwnd, h);
}

// The target is stored first because TargetRecord and NoteSize read it. When the note has no
// record, nothing opens and a window already open stays.
void OpenAppearanceWindow(HWND note) {
    gAppearanceTargetNote = note;
    const StickyNoteRecord* record = TargetRecord();
    if (!record) return;
    const SIZE noteSize = NoteSize();
    const AppearanceSize size = AppearanceWindowSize(noteSize.cx, noteSize.cy, gCutEditorZoom, gDpiScale);
    gCutEditorSlider->value = SliderValueForAlpha(record->alpha);

    WindowDescriptor& d = gAppearanceDescriptor;
    // One descriptor serves successive windows, so the old one has to go before its handle is
    // cleared below. Its WM_DESTROY also releases the shared panel for the new window.
    if (IsAppearanceWindow(d.hwnd)) CloseAppearanceWindow(d.hwnd);
    d.hInstance = gInstance;
    d.title = kAppearanceTitle;
    d.className = kAppearanceClass;
    d.wndProc = AppearanceWndProc;
    d.width = size.width;
    d.height = size.height;
    d.borderless = 1;
    d.hwnd = nullptr;
    // Rounded and centred before it is first shown.
    const auto shape = [&size](HWND made) {
        // The corner grows in whole steps: scale 1.25 rounds up to 2 and gives 28. The region
        // reaches one pixel past the size because CreateRoundRectRgn leaves out its right and
        // bottom edges. SetWindowRgn takes the region over, so it must not be deleted here.
        const int corner = static_cast<int>(14 * std::ceil(gDpiScale));
        SetWindowRgn(made, CreateRoundRectRgn(0, 0, size.width + 1, size.height + 1, corner, corner), TRUE);
        CenterWindowOnScreen(made);
    };
    if (CreateWindowFromDescriptor(d, shape) != 1 || !IsWindow(d.hwnd)) return;
    HWND hwnd = d.hwnd;
    gAppearanceWindow = hwnd;

    // Sharpness and size outside the shadow's ranges keep its defaults.
    Kestrix::Window::OuterShadow::DropShadow shadow;
    // At scale 1.25 the values are 75 and 31 and both are used. At scale 2 they are 120 and 50; 50
    // is above 40, so the default size stays.
    const int sharpness = static_cast<int>(60 * gDpiScale), spread = static_cast<int>(25 * gDpiScale);
    shadow.darkness = 120;
    if (sharpness <= 160) shadow.sharpness = static_cast<BYTE>(sharpness);
    if (spread >= -20 && spread <= 40) shadow.size = static_cast<signed char>(spread);
    shadow.offsetX = shadow.offsetY = 10;
    RegisterShadowWindowClass();
    shadow.Create(hwnd);
    Repaint(hwnd);
}

// The window's size follows the zoom, so it is rebuilt instead of resized. Closing leaves
// gAppearanceTargetNote alone, which is what lets the same note be opened again.
void ToggleCutEditorZoom() {
    gCutEditorZoom = gCutEditorZoom == 2 ? 4 : 2;
    if (IsAppearanceWindow(gAppearanceWindow)) CloseAppearanceWindow(gAppearanceWindow);
    OpenAppearanceWindow(gAppearanceTargetNote);
}

// Runs as the slider moves: the record and the note's window change at once, and nothing is
// written to disk here. The colour key makes pure black pixels of the note see-through.
void AppearanceSetOpacity() {
    StickyNoteRecord* record = TargetRecord();
    if (!record) return;
    record->alpha = AlphaForSliderValue(gCutEditorSlider->value);
    SetLayeredWindowAttributes(gAppearanceTargetNote, RGB(0, 0, 0), static_cast<BYTE>(record->alpha),
                               LWA_COLORKEY | LWA_ALPHA);
}

void AppearanceChooseColour() {
    // The dialog runs its own message loop, during which the global target may change or the note
    // may go, so the handle is copied here and the record is looked up again afterwards.
    HWND note = gAppearanceTargetNote;
    if (!TargetRecord()) return;
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = note;
    choose.rgbResult = gLastChosenNoteColour;
    choose.lpCustColors = gCustomColours;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Opening the dialog deactivates the appearance window, and OnActivate would destroy it
    // without this flag.
    gChoosingColour = true;
    const BOOL accepted = ChooseColorW(&choose);
    gChoosingColour = false;
    if (accepted) gLastChosenNoteColour = choose.rgbResult;
    // Cancelled too, the note takes the colour last chosen in the run.
    StickyNoteRecord* record = TargetRecord();
    if (!record || !IsWindow(note)) return;
    record->coltxt = gLastChosenNoteColour;
    InvalidateRect(note, nullptr, FALSE);
    // Builds the window anew, and its paint picks up the new text colour for the button.
    OpenAppearanceWindow(note);
}

LRESULT CALLBACK AppearanceWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        // The target's DPI follows the scale: at 1.5 it is 144, so one drawing unit covers 1.5
        // pixels. PaintAppearancePanel divides the client size by the scale for that reason.
        DrawWithHwndTarget(hwnd, PaintAppearancePanel, static_cast<float>(96.0 * gDpiScale));
        EndPaint(hwnd, &ps);
        if (IsWindow(hwnd)) KeepAnimationTimer(hwnd);
        return 0;
    }
    case WM_ACTIVATE:
        return OnActivate(hwnd, wParam);
    case WM_DESTROY:
        KillTimer(hwnd, pv::kTimerAnimate);
        KillTimer(hwnd, pv::kTimerRepaint);
        // Successive windows share the panel, so a window detaches it only while still attached;
        // otherwise it would cut off its successor.
        if (gAppearancePanel->window == hwnd) {
            Kestrix::tarnel::BringChildrenToRest(*gAppearancePanel);
            gAppearancePanel->Attach(nullptr, nullptr);
        }
        if (gAppearanceWindow == hwnd) gAppearanceWindow = nullptr;
        return 0;
    case WM_SIZE:
        ResizeHwndTarget(hwnd, lParam);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. The paint fills the whole client area, and an erase
        // before it would only flicker.
        return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // Windows reads the changed structure back only in WM_WINDOWPOSCHANGING, so that is where
        // the window is held topmost. A request with SWP_NOZORDER keeps its place.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == pv::kTimerRepaint || (wParam == pv::kTimerAnimate && gAnimationCount > 0)) {
            gPageDirty = 1;
            Repaint(hwnd);
        }
        return 0;
    case WM_MOUSEMOVE: {
        // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is asked for again on each
        // move.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        if (gAppearancePanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != -1 && IsWindow(hwnd)) Repaint(hwnd);
        return 0;
    }
    case WM_LBUTTONDOWN:
        gAppearancePanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftDown);
        return 0;
    case WM_LBUTTONUP:
        // A click can destroy this window, through CutEditorDone or the zoom toggle, so hwnd is
        // not used after the dispatch.
        gAppearancePanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftUp);
        return 0;
    case WM_MOUSELEAVE:
        gAppearancePanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
        if (IsWindow(hwnd)) Repaint(hwnd);
        return 0;
    case WM_RBUTTONUP:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The notes' action bar reaches this window only through the hook, which keeps it free of a direct
// dependency.
void ConnectAppearanceWindow() { gNoteActionHooks.openAppearanceWindow = OpenAppearanceWindow; }
