/*
 * Draws the four-button bar over a note, finds the button under the cursor and runs its action.
 * OpenActionBar stores the note and its slot in globals, installs the click and paint handlers,
 * and then shows the shared combo pop-up, which calls them. Editing widens and then heightens the
 * pop-up, shows the edit dialog in it, and shrinks it again. Messages can run in the meantime, so
 * the pop-up and the note are checked again after each wait. Actions other than deletion end in a
 * save.
 */
#include "widgets/notes/note_action_bar.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/util/hooks.h"
#include "ui/util/text_util.h"
#include "ui/windows/combo_box.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_actions.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"
#include "widgets/notes/note_window.h"

namespace {

constexpr int kButtons = 4;
constexpr const wchar_t* kGlyphs[kButtons] = {L"\xF044", L"\xF0EB", L"\xF248", L"\xF2ED"};
constexpr const wchar_t* kLabels[kButtons] = {L"编辑", L"交互", L"外观", L"删除"};
constexpr int kGlyphLeft[kButtons] = {6, 57, 109, 161};
constexpr int kLabelLeft[kButtons] = {-3, 49, 101, 153};
constexpr wchar_t kIconFace[] = L"Font Awesome 6 Free Regular";
constexpr COLORREF kHoverBorder = 0xC85C6C;
constexpr COLORREF kDeleteBorder = 0x3D4DE8;

constexpr double kBarWidth = 220;   // the pop-up's open width at scale 1
constexpr double kBarHeight = 59;
constexpr double kEditExtraWidth = 160;
constexpr double kEditExtraHeight = 175;

int Trunc(double v) { return static_cast<int>(v); }

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// Each channel stops at 0 instead of wrapping round: 5 darkened by 10 gives 0.
COLORREF Darker(COLORREF c, int by) {
    return RGB(std::max(GetRValue(c) - by, 0), std::max(GetGValue(c) - by, 0), std::max(GetBValue(c) - by, 0));
}

// Lighter on a dark colour, darker on a light one.
COLORREF HoverColour(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // Channels that sum to less than 387 count as dark: grey 128 sums to 384 and becomes 138,
    // while grey 129 sums to 387 and becomes 119.
    const int d = r + g + b < 387 ? 10 : -10;
    auto channel = [d](int v) { return std::clamp(v + d, 0, 255); };
    return RGB(channel(r), channel(g), channel(b));
}

// Gives the pixels per layout unit, so the buttons grow along with the opening pop-up. At scale 1,
// a widthAlt of 110 gives 110 / 220 = 0.5. At scale 1.5, k is 2 and the divisor 150, so 147 gives
// 0.98. Once widthAlt rounds to 220, or at scales above 1.51, the unit is just under the scale.
double BarUnit(double s) {
    const ComboAnimationState& a = gComboAnimation;
    double u = s - 0.01;
    if (s <= 1.51 && std::lround(a.widthAlt) != 220) {
        const long k = std::lround(4 * (s - 1));
        u = a.widthAlt / (220 - 35.0 * k);
    }
    OutputDebugStringW((std::to_wstring(a.widthAlt) + L" " + std::to_wstring(Trunc(u)) + L"\n").c_str());
    return u;
}

// Paints before returning. The size animations sleep without handling messages, so a plain
// invalidation would not show until they end.
void Repaint(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void Reshape(HWND popup, int width, int height, int corner) {
    SetWindowPos(popup, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window owns the region after this call, so it is not deleted here.
    SetWindowRgn(popup, CreateRoundRectRgn(0, 0, width + 1, height + 1, corner, corner), TRUE);
}

// Starts fast and settles: 0 gives 0, 0.5 gives 0.875 and 1 gives 1.
double EaseOutCubic(double t) { return 1 + std::pow(t - 1, 3); }

// The edit control takes CR LF; the note keeps bare line feeds.
std::wstring ToEditText(std::wstring text) {
    ReplaceAll(text, L"\n", L"\r\n");
    return text;
}

std::wstring FromEditText(std::wstring text) {
    ReplaceAll(text, L"\r\n", L"\n");
    return text;
}

// The handle must still lead to the remembered slot; if the slot now belongs to another note, an
// edit would land in the wrong text.
bool EditedNoteAlive() {
    return IsStickyNoteSlot(gEditedNoteSlot) && StickyNoteSlotOf(gEditedNoteWindow) == gEditedNoteSlot;
}

void EditText(HWND popup) {
    // Taken before the pop-up grows, because ShrinkActionBar returns to this size.
    const SIZE before = ClientSize(popup);
    GrowActionBarForEdit(popup);
    PumpMessagesFor(10);
    if (!IsWindow(popup) || !EditedNoteAlive()) return;
    // A named copy, so the text passed to the dialog stays valid until the dialog returns.
    const std::wstring shown = ToEditText(gStickyNotes[gEditedNoteSlot].txt);
    ShowEditDialog(nullptr, popup, 0, 1, shown.c_str(), 0, 0, 1);
    // The note may have been deleted while the dialog was open, so it is checked again before its
    // text is written.
    if (gEditDialogResult != kEditDialogCancelled && EditedNoteAlive())
        gStickyNotes[gEditedNoteSlot].txt = FromEditText(gEditDialogText);
    ShrinkActionBar(popup, before);
    if (EditedNoteAlive()) InvalidateRect(gEditedNoteWindow, nullptr, FALSE);
}

// Direct2D shapes on a transparent layer blended onto the picture: a DC render target
// does not keep what was drawn under it everywhere (Wine replaces the whole bound area).
void DrawShapes(HWND popup, HDC hdc, int w, int h, const std::function<void(ID2D1RenderTarget*)>& draw) {
    // The layer needs an alpha channel, because the blend below takes its opacity from each pixel.
    pv::MemoryCanvas layer(hdc, w, h, pv::MemoryCanvas::Kind::kDib32);
    if (!layer.Ok()) return;
    DrawWithDcTarget(popup, layer.Dc(), [&](HWND, ID2D1RenderTarget* target) { draw(target); });
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(hdc, 0, 0, w, h, layer.Dc(), 0, 0, w, h, blend);
}

void RoundSquare(ID2D1RenderTarget* target, COLORREF fill, double x, double y, double side, double radius,
                 float fillOpacity, double border, COLORREF borderColour, float borderOpacity, bool outlineOnly) {
    DrawRoundRectD2D(target, fill, static_cast<float>(x), static_cast<float>(y), static_cast<float>(side),
                     static_cast<float>(side), static_cast<float>(radius), fillOpacity, static_cast<float>(border),
                     borderColour, borderOpacity, outlineOnly);
}

}  // namespace

// The buttons' hit areas touch but do not overlap, since PtInRect leaves out the right and bottom
// edges. At scale 1 they run 5-57, 57-109, 109-161 and 161-213, so x = 57 belongs to the second.
// The index is cast straight to the enum, so its order must match the glyph and label tables.
ActionBarButton ActionBarButtonAt(POINT p, double s) {
    for (int k = 0; k < kButtons; ++k) {
        const RECT r{Trunc((5 + 52 * k) * s), 0, Trunc((57 + 52 * k) * s), Trunc(52 * s)};
        if (PtInRect(&r, p)) return static_cast<ActionBarButton>(k);
    }
    return ActionBarButton::kNone;
}

// First the width grows, then the height, in eleven eased steps each. At scale 1 that is 220 to
// 380 and then 59 to 234, with step 5 of the width at 220 + 160 x 0.875 = 360. The calling thread
// is held for the whole animation, and a pop-up destroyed on the way ends the loops.
void GrowActionBarForEdit(HWND popup) {
    const double s = gDpiScale;
    const int height0 = Trunc(kBarHeight * s);
    const int fullWidth = Trunc(kBarWidth + kEditExtraWidth * s);
    for (int i = 0; i <= 10 && IsWindow(popup); ++i) {
        Reshape(popup, Trunc(kBarWidth + kEditExtraWidth * s * EaseOutCubic(i / 10.0)), height0, Trunc(6 * s));
        Sleep(5);
        Repaint(popup);
    }
    for (int j = 0; j <= 10 && IsWindow(popup); ++j) {
        Reshape(popup, fullWidth, Trunc(kBarHeight * s + kEditExtraHeight * s * EaseOutCubic(j / 10.0)), 4);
        Sleep(5);
        Repaint(popup);
    }
}

// Drops to 40 pixels above the old size and closes in on it through 23, 10, 4 and 1. The rounded
// region is set only at the end, so the region left from growing stays in force until then.
void ShrinkActionBar(HWND popup, SIZE before) {
    const double s = gDpiScale;
    for (int d : {40, 23, 10, 4, 1, 0}) {
        if (!IsWindow(popup)) return;
        SetWindowPos(popup, nullptr, 0, 0, before.cx + d, before.cy + d, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (d == 0) break;
        Repaint(popup);
        Sleep(10);
    }
    const int corner = Trunc(6 * s);
    SetWindowRgn(popup, CreateRoundRectRgn(0, 0, before.cx, before.cy + 1, corner, corner), TRUE);
}

void SetActionBarClickHandler() { gComboClick = HandleStickyNoteActionBarClick; }

void OpenActionBar(HWND note, int slot, ActionBarOpener opener) {
    gEditedNoteSlot = slot;
    gEditedNoteWindow = note;
    // The note's pop timer starts for the corner button, or when the outline has fewer than three
    // points and so encloses no area. Any other opener with an invalid slot starts no timer.
    const bool pops = opener == ActionBarOpener::kCornerButton ||
                      (IsStickyNoteSlot(slot) && gStickyNotes[slot].PathPt.size() < 3);
    if (pops) SetTimer(note, kNoteTimerPop, 5, nullptr);
    SetActionBarClickHandler();
    // Both handlers have to be in place before the pop-up is shown.
    gComboPaint = PaintStickyNoteActionBar;
    ShowComboPopup();
}

// Works from the cursor's place at the time of the call. A click beside the buttons changes
// nothing but still saves.
void HandleStickyNoteActionBarClick(HWND popup) {
    switch (ActionBarButtonAt(CursorInClient(popup), gDpiScale)) {
    case ActionBarButton::kEdit:
        EditText(popup);
        break;
    case ActionBarButton::kInteraction:
        pv::CallHook("openContentManager", gNoteActionHooks.openContentManager, gEditedNoteWindow, gEditedNoteSlot);
        break;
    case ActionBarButton::kAppearance:
        pv::CallHook("openAppearanceWindow", gNoteActionHooks.openAppearanceWindow, gEditedNoteWindow);
        break;
    case ActionBarButton::kDelete:
        // Saves and counts the note off itself.
        DeleteStickyNote(gEditedNoteWindow, gEditedNoteSlot);
        DestroyWindow(popup);
        // Leaves before the common save below, because the deletion has already written the notes.
        return;
    case ActionBarButton::kNone:
        break;
    }
    SaveStickyNotes();
}

// Paints from back to front: background, panels, button squares, hover, text, and last the opening
// blur over all of it. Layout goes through U, which follows the pop-up's current width, while the
// scale itself decides between the bar and the edit form.
void PaintStickyNoteActionBar(HWND popup, HDC hdc) {
    const double s = gDpiScale;
    const SIZE size = ClientSize(popup);
    const int w = size.cx, h = size.cy;
    const double u = BarUnit(s);
    auto U = [u](double multiple) { return Trunc(multiple * u); };

    int x0 = Trunc(16 * s);
    // As the pop-up widens for editing, the buttons slide out to the right. At scale 1, a width of
    // 380 gives 16 + 160 x 2.3 = 384, past the right edge.
    if (w > 245 * s) x0 = Trunc(16 * s + Trunc((w - 220 * s) * 2.3 * s));

    const COLORREF tone10 = pv::PaletteTone10(), tone30 = pv::PaletteTone30(), text = pv::PaletteText();
    if (h < 75 * s) {
        const COLORREF* edge = gComboAnimation.edgeColors;
        DrawHorizontalGradient(hdc, 0, w / 2, h, edge[0], edge[1]);
        // The second half takes the rest of the width, so an odd width leaves no gap, and both
        // halves share the middle colour.
        DrawHorizontalGradient(hdc, w / 2, w - w / 2, h, edge[1], edge[2]);
        FillRectAlpha(hdc, 0, 0, w, h, 100, Darker(tone10, 10));
    } else {
        FillClientRect(popup, hdc, tone10);
    }
    DrawShapes(popup, hdc, w, h, [&](ID2D1RenderTarget* target) {
        DrawRoundRectD2D(target, tone10, 0, 0, static_cast<float>(w), static_cast<float>(U(55)),
                         static_cast<float>(U(5)), 1.0f, 0.0f, tone10, 0.0f, false);
    });
    if (h > 75 * s) {
        // The field behind the edit dialog, drawn only once the pop-up is taller than the bar
        // itself.
        const RECT back{U(20), U(50), U(20) + (w - U(40)), U(50) + (h - U(70))};
        const pv::GdiBrush brush(CreateSolidBrush(tone30));
        FillRect(hdc, &back, brush.Get());
    }

    const POINT cursor = CursorInClient(popup);
    DrawShapes(popup, hdc, w, h, [&](ID2D1RenderTarget* target) {
        for (int k = 0; k < kButtons; ++k) {
            const bool isDelete = k == 3;
            RoundSquare(target, tone30, x0 + U(52 * k - 5), U(5), U(45), U(5), 0.75f, 1.5 * u,
                        isDelete ? kDeleteBorder : tone30, isDelete ? 0.46f : 1.0f, false);
        }
        // A second pass, so the highlight lies over all the plain squares.
        for (int k = 0; k < kButtons; ++k) {
            const int left = x0 + U(52 * k);
            const RECT square{left, U(5), left + U(45), U(5) + U(45)};
            if (!PtInRect(&square, cursor)) continue;
            // Grows over the left half of the square, jumps at its middle, fades to its right edge.
            int a = Trunc(4 * (cursor.x - 52 * k * u - x0));
            // With u at 1, 22 pixels in gives 88. At 23 the product is 92, past 90, and becomes
            // 225 - 92 = 133; at 44 it is down to 49.
            if (a > 90 * u) a = Trunc(225 * u - a);
            const float opacity = static_cast<float>(a / 255.0);
            const bool isDelete = k == 3;
            RoundSquare(target, HoverColour(tone30), x0 + U(52 * k - 5), U(5), U(45), U(5), opacity, u,
                        isDelete ? kDeleteBorder : kHoverBorder, opacity, isDelete);
        }
    });

    // GDI text goes on after the shape layers are blended, as they would cover it otherwise.
    for (int k = 0; k < kButtons; ++k) {
        DrawTextAlignedWithFont(hdc, x0 + U(kGlyphLeft[k]), 0, U(25), U(40), kGlyphs[k], U(18), kIconFace, 1, text);
        DrawTextAlignedWithFont(hdc, x0 + U(kLabelLeft[k]), U(30), U(40), U(15), kLabels[k], U(11), L"Segoe UI", 1,
                                text);
    }

    if (s <= 1.51) {
        // The blur fades as the pop-up opens. At scale 1, openScale 0 gives 55 / 20 = 2.75: a blur
        // of 2 and a tint of 41. From 122.5 on, n is at most 1 and the picture stays sharp.
        const double n = (55 * s - std::min<double>(Trunc(gComboAnimation.openScale / 3.5), h)) / 20;
        if (n > 1) {
            BlurDcAreaSigma(hdc, 0, 0, w, h, 1.0, Trunc(n));
            FillRectAlpha(hdc, 0, 0, w, h, Trunc(15 * n), tone10);
        }
    }
    // Cleared on each paint of the bar, so the edited note's flag does not outlast the next
    // repaint.
    if (IsStickyNoteSlot(gEditedNoteSlot)) gStickyNotes[gEditedNoteSlot].hoverCardArmed = 0;
}
