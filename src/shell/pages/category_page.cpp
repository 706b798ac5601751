/*
 * Draws a sheet over a gallery tab and handles its mouse. Opening copies the clicked card's data
 * into the globals below, and each paint builds the rows and their controls anew from that copy.
 * There is nothing to click until a paint has run, because painting is what defines the controls.
 * Opening and closing follow the same order: change the open flag, set gPageDirty to 2,
 * invalidate, play the reveal, then set gPageDirty to 1 and invalidate again.
 */
#include "shell/pages/category_page.h"

#include "shell/pages/gallery_drawing.h"
#include "shell/pages/gallery_layout.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_transitions.h"

BYTE gCategoryOpen = 0;
KestrixControlContainer gCategoryControls;
std::wstring gCategoryTitle;
std::wstring gCategoryDescription;
COLORREF gCategoryColour = 0;
ListPanelDescriptor gCategoryItems;

namespace {

// Entry 0 of the item lists is not drawn, so rows take indices 1 to 127.
constexpr int kMaxRows = 127;

// The title's glow: far from the card's colour, brighter on dark cards, darker on light
// ones (the darker one wraps as a byte).
COLORREF GlowColour(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // The channel sum runs from 0 to 765, so the split lies near its middle. Grey 128 sums to 384
    // and glows at 228; grey 130 sums to 390 and glows at 30.
    if (r + g + b < 387) {
        auto up = [](int c) { return c >= 155 ? 255 : c + 100; };
        return RGB(up(r), up(g), up(b));
    }
    // A channel of 200 becomes 100, but one of 60 becomes -40, which the mask turns into 216.
    auto down = [](int c) { return (c - 100) & 0xFF; };
    return RGB(down(r), down(g), down(b));
}

bool HasText(const wchar_t* text) { return text && *text; }

// Draws one row and adds its two controls, the label and the arrow, to gCategoryControls. The
// index is used unchecked on both item lists, so the caller has to test it against their sizes
// first.
void PaintRow(HWND window, HDC dc, int index, int y, const pv::CategoryLayout& layout) {
    const int p = layout.rowIndent, r = layout.rowWidth;
    const wchar_t* text = gCategoryItems.itemTexts[index];
    // The shadow is drawn and blurred before the row's box goes over it; in the other order the
    // blur would smear the box.
    DrawSolidRoundRect(dc, p + 198, y + 41, r + p + 202, y + 65, 16, DeriveHoverColour(pv::PaletteTone10()));
    BlurDcArea(dc, 3, 2, false, p + 190, y + 40, r + 20, 40);
    DrawSupersampledBox(window, dc,
                        {p + 188, y - 1, r + 27, 70, 16, ShiftBySum(pv::PaletteTone10(), 20), L"", p + 189, y, r + 22,
                         65});
    const COLORREF tone30Shifted = ShiftBySum(pv::PaletteTone30(), 30);
    DrawSupersampledBox(window, dc, {p + 200, y + 9, 50, 50, 16, tone30Shifted, L"", p + 201, y + 10, 45, 45});
    const wchar_t* icon = pv::CategoryRowIcon(text);
    // An icon text that begins with a full stop is placed 8 pixels higher than the others.
    if (icon[0] == L'.')
        DrawTextAlignedWithFont(dc, p + 200, y + 1, 49, 40, icon, 32, L"Segoe UI Bold", 1, pv::PaletteText());
    else
        DrawTextAlignedWithFont(dc, p + 200, y + 9, 48, 40, icon, 32, L"Segoe UI Bold", 1, pv::PaletteText());
    FillSolidRect(dc, r + p + 140, y + 9, r + p + 142, y + 57, tone30Shifted);

    // The click handler holds its own copy of the callback, so it does not depend on
    // gCategoryItems, which the next OpenCategory overwrites. With an empty callback the click
    // does nothing.
    const std::function<int()> callback = gCategoryItems.itemCallbacks[index];
    auto onClick = [callback] {
        if (callback) callback();
    };
    Kestrix::KestrixControl label;
    label.Define(L"LeftText", p + 280, y + 10, r - 160, 44, onClick, text,
                 KestrixControlStyle(0xEF892D, pv::PaletteText(), 0xF4F4F4, 0, 0, 0, 0, 20, 8));
    label.RedrawOn(window, dc, label);
    gCategoryControls.controls.push_back(label);
    Kestrix::KestrixControl arrow;
    // The arrow shares the label's click handler and has no caption. Its chevron is drawn further
    // down, after the control's face, which would otherwise cover it.
    arrow.Define(L"Text", r + p + 155, y + 6, 35, 51, onClick, L"",
                 KestrixControlStyle(pv::PaletteTone10(), pv::PaletteText(), tone30Shifted, 0, 0, 0, 0, 48, 60));
    arrow.RedrawOn(window, dc, arrow);
    gCategoryControls.controls.push_back(arrow);
    DrawTwoLineGlyph(dc, p + r + 169, y + 24, pv::PaletteText());
}

}  // namespace

void OpenCategory(HWND window, COLORREF colour, const std::wstring& title, const std::wstring& description,
                  const ListPanelDescriptor& items) {
    gCategoryTitle = title;
    gCategoryDescription = description;
    gCategoryColour = colour;
    gCategoryItems = items;
    // The former page's controls go before the flag is raised, so its callbacks cannot be clicked
    // under the new title.
    gCategoryControls.groups.clear();
    gCategoryControls.controls.clear();
    gCategoryControls.controlRefs.clear();
    gCategoryOpen = 1;
    InvalidateRect(window, nullptr, FALSE);
    Sleep(10);
    RECT client{};
    GetClientRect(window, &client);
    {
        // The inner block gives the window DC back before the reveal starts. The veil goes
        // straight onto the window, ahead of the page's own paint.
        pv::WindowDc dc(window);
        FillRectAlpha(dc.Get(), 60, gTitleOffset, client.right, client.bottom, 150, 0);
    }
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    RevealUp(window, client.left, client.right, client.bottom);
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

void PaintCategoryPage(HWND window, HDC dc) {
    gStopAnimations = 0;
    // The rows and the close box are added again further down, so the container has to be reset
    // first.
    gCategoryControls.Reset(window, dc);
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    const int t = gTitleOffset;
    const pv::CategoryLayout layout = pv::CategoryLayoutFor(w, h, t);
    const int p = layout.cardSide, q = layout.cardInset, y0 = layout.cardTop;

    FillRectAlpha(dc, 0, 0, w, h, 150, 0);
    const COLORREF sheet = LiftWhenLight(ShiftBySum(pv::PaletteTone30(), 10));
    // Blur comes before tint: the blur works on what the DC already holds, here the darkened tab,
    // and the translucent fill then colours the result.
    BlurDcArea(dc, 3, 4, true, 60, t + 140, w - 60, layout.area - 30);
    FillRectAlpha(dc, 60, t + 140, w - 60, layout.area - 30, 180, sheet);
    // This strip fills the 30 pixels above the sheet, from under the title box on the left to
    // under the close box on the right.
    BlurDcArea(dc, 3, 4, true, 90, t + 110, w - 130, 30);
    FillRectAlpha(dc, 90, t + 110, w - 120, 30, 180, sheet);

    DrawSolidRoundRect(dc, 108, p + y0 - 67, p + 50, p + y0 - 44, 16, DeriveHoverColour(gCategoryColour));
    BlurDcArea(dc, 3, 2, false, 100, q + y0 - 35, q - 4, 60);
    DrawSupersampledBox(window, dc, {100, y0, q, q, 16, gCategoryColour, L"", 101, y0 + 1, q - 5, q - 5});
    // The glow is drawn first and blurred, then the sharp title goes over it, 2 pixels further
    // left and up.
    DrawTextAligned(dc, 105, y0 + q / 2 - 15, p - 49, 30, gCategoryTitle.c_str(), 22, 1, GlowColour(gCategoryColour));
    BlurDcArea(dc, 5, 2, false, 105, y0 + q / 2 - 35, p - 50, 70);
    DrawTextAligned(dc, 103, y0 + q / 2 - 17, p - 49, 30, gCategoryTitle.c_str(), 22, 1, 0xF4F4F4);
    DrawTextAligned(dc, 100, y0 + p - 20, p - 40, 200, gCategoryDescription.c_str(), 16, 3, pv::PaletteText());

    DrawSupersampledBox(window, dc,
                        {58, t + 108, p + 7, 47, 24, pv::PaletteTone10(), pv::CategoryHeaderText(gCategoryTitle), 59,
                         t + 109, p + 2, 42});
    DrawSupersampledBox(window, dc, {w - 42, t + 108, 47, 47, 24, pv::PaletteTone10(), L"", w - 41, t + 109, 42, 42});

    int y = y0;
    for (int i = 1; i <= kMaxRows && i < static_cast<int>(gCategoryItems.itemTexts.size()); ++i, y += 80) {
        // The first null or empty text ends the list, so with texts at 1, 2 and 4 two rows appear.
        if (!HasText(gCategoryItems.itemTexts[i])) break;
        if (i >= static_cast<int>(gCategoryItems.itemCallbacks.size())) break;
        PaintRow(window, dc, i, y, layout);
    }

    Kestrix::KestrixControl close;
    // The client rectangle is captured by value, since the click comes after this paint has
    // returned.
    close.Define(L"Text", w - 32, t + 108, 25, 40, [window, client] { CloseCategory(window, client, gCategoryControls); },
                 L"×", KestrixControlStyle(0xEF892D, pv::PaletteText(), 0xF4F4F4, 0, 0, 0, 0, 24, 8));
    close.RedrawOn(window, dc, close);
    gCategoryControls.controls.push_back(close);
}

void CloseCategory(HWND window, const RECT& client, KestrixControlContainer&) {
    // The flag drops before the window is invalidated, so the reveal uncovers the tab and not the
    // sheet.
    gCategoryOpen = 0;
    gStopAnimations = 1;
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    RevealDown(window, client.left, client.top, client.right, client.bottom);
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

void DrawTwoLineGlyph(HDC dc, int x, int y, COLORREF colour) {
    {
        pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
        // Declared after the pen and so destroyed before it: GDI cannot delete a pen that is still
        // selected into a DC.
        pv::SelectedObject use(dc, pen.Get());
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + 10, y + 10);
        LineTo(dc, x, y + 20);
    }
    BlurDcAreaSigma(dc, x - 1, y - 1, 23, 23, 0.4, 1);
}

int DispatchGalleryTabMouse(KestrixControlContainer& tabControls) {
    return gCategoryOpen ? gCategoryControls.Dispatch() : tabControls.Dispatch();
}
