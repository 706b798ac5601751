/*
 * Paints two full pages of the main window, a list of rows over a blurred backdrop and a
 * three-column grid of cards, from the descriptors held in globals. ShowListPanel stores a new
 * descriptor, marks the backdrop stale, switches the page and invalidates the window. The painters
 * registered by RegisterListPages then run at the next paint: they compose the page in a memory
 * canvas, add the title strip on top, and slide or copy the result to the window. The backdrop is
 * taken from the window's own pixels, so it has to be captured before the new page reaches the
 * screen.
 */
#include "ui/windows/list_pages.h"

#include <algorithm>

#include "ui/app_window.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

ListPanelDescriptor gListPanel;
ViewPanelDescriptor gViewPanel;
ListPanelBackdrop gListPanelBackdrop;
PanelPainter gMainTitleBarPainter = nullptr;

namespace {

// COLORREF keeps red in the low byte, so this is red 0x9E, green 0x8E, blue 0xFA.
constexpr COLORREF kBackGlyphColour = 0xFA8E9E;
constexpr COLORREF kCardColour = 0x473E39;
constexpr COLORREF kCardNameColour = 0xF4F4F4;
constexpr COLORREF kDefaultCardColour = 0x5B524D;

bool IsEmpty(const wchar_t* text) { return !text || text[0] == L'\0'; }

// Entry i of a 1-based list, or null past its end.
template <class T>
T EntryAt(const std::vector<T>& list, int i) {
    // A vector shorter than kPanelSlots yields null here, which the paint loops treat like an
    // empty text. Index 0 is not rejected; callers start at 1.
    return i < static_cast<int>(list.size()) ? list[i] : T{};
}

SIZE ClientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void FillSolid(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT area{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &area, brush.Get());
}

// Each channel raised by `by` (at most 255) when the colour is light: channel mean above 128.
COLORREF RaisedWhenLight(COLORREF c, int by) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // Dividing by 3.0 keeps the fraction: a channel sum of 385 gives 128.3 and counts as light.
    // With `by` 40, (200, 120, 100) has mean 140 and becomes (240, 160, 140).
    if ((r + g + b) / 3.0 <= 128) return c;
    auto up = [by](int v) { return std::min(255, v + by); };
    return RGB(up(r), up(g), up(b));
}

// The back button's face: each background channel moved 12 away from the middle, then
// raised by 30 when the result is dark.
COLORREF BackButtonFace() {
    const COLORREF background = pv::PaletteColor();
    // A grey of 40 goes to 28, is dark, and ends at 58; a grey of 240 goes to 252 and stays there.
    // The clamps keep a channel from wrapping round in RGB.
    auto away = [](int v) { return v <= 128 ? std::max(0, v - 12) : std::min(255, v + 12); };
    const int r = away(GetRValue(background)), g = away(GetGValue(background)), b = away(GetBValue(background));
    if ((r + g + b) / 3.0 >= 128) return RGB(r, g, b);
    auto up = [](int v) { return std::min(255, v + 30); };
    return RGB(up(r), up(g), up(b));
}

void ForgetBackdrop() {
    if (gListPanelBackdrop.bitmap) DeleteObject(gListPanelBackdrop.bitmap);
    gListPanelBackdrop = ListPanelBackdrop{};
}

// Blurs what the window shows now (the page being left) and keeps a copy: the blur
// routine deletes its own result at its next call.
void MakeBackdrop(HWND hwnd, SIZE client) {
    // Dropping the old copy first leaves `valid` false on every early return below, so a failed
    // capture paints no backdrop and is tried again at the next paint.
    ForgetBackdrop();
    pv::WindowDc screen(hwnd);
    // 640 rows is less than the main window's smallest client height; a shorter area
    // would leave the bottom of the stretched backdrop black.
    const int rows = std::max(640, static_cast<int>(client.cy));
    HBITMAP blurred = BlurAreaToBitmapSigma(screen.Get(), 0, 0, 8 * client.cx, rows, 8, true, true, 6.0);
    BITMAP info{};
    if (!blurred || !GetObjectW(blurred, sizeof info, &info)) return;
    pv::GdiBitmap copy(pv::CreateDib32(screen.Get(), info.bmWidth, info.bmHeight, nullptr));
    if (!copy) return;
    {
        // The inner scope ends the selections and then the DCs, in reverse order of declaration,
        // before the copy is handed to the global.
        pv::MemoryDc from(screen.Get()), to(screen.Get());
        pv::SelectedObject useFrom(from.Get(), blurred), useTo(to.Get(), copy.Get());
        BitBlt(to.Get(), 0, 0, info.bmWidth, info.bmHeight, from.Get(), 0, 0, SRCCOPY);
    }
    // The global owns the bitmap from here and ForgetBackdrop deletes it. The sizes stored are the
    // client's, not the bitmap's.
    gListPanelBackdrop = {copy.Release(), static_cast<int>(client.cx), static_cast<int>(client.cy), true};
}

void StretchBackdrop(HDC hdc, SIZE client) {
    const ListPanelBackdrop& b = gListPanelBackdrop;
    pv::MemoryDc source(hdc);
    pv::SelectedObject use(source.Get(), b.bitmap);
    // HALFTONE averages source pixels, and Windows asks for the brush origin to be set again after
    // choosing it.
    SetStretchBltMode(hdc, HALFTONE);
    SetBrushOrgEx(hdc, 0, 0, nullptr);
    // The source size comes from the client size at capture and the target size from the present
    // one, so a resized window stretches the old picture instead of capturing anew. A 960 x 640
    // capture is read as 120 x 80 pixels.
    StretchBlt(hdc, 0, 0, client.cx, client.cy, source.Get(), 0, 0, b.width / 8, b.height / 8, SRCCOPY);
}

void PaintListRow(HDC hdc, const RECT& row, const wchar_t* text) {
    const int w = row.right - row.left, y = row.top;
    FillRectAlpha(hdc, row.left, y, w, 40, 150, DeriveHoverColour(pv::PaletteTone10()));
    // The shadow is the first fill blurred over an area 15 pixels larger on each side (15 + 40 +
    // 15 = 70 high). The face is filled afterwards so that its own edges stay sharp.
    BlurDcArea(hdc, 3, 2, false, row.left - 15, y - 15, w + 30, 70);
    FillRectAlpha(hdc, row.left, y, w, 40, 200, RaisedWhenLight(pv::PaletteTone30(), 40));
    DrawTextAligned(hdc, row.left + 10, y + 5, 512, 24, text, 20, 0, pv::PaletteText());
}

void PaintListBackButton(HWND hwnd, HDC hdc) {
    FillSolid(hdc, 58, 60, 172, 95, DeriveHoverColour(pv::PaletteTone10()));
    BlurDcArea(hdc, 3, 2, false, 42, 50, 142, 56);
    // ButtonScratch is shared, so its fields are set here before the render call. The label stays
    // empty because the arrow and the word are drawn separately once the face has been copied.
    ButtonScratchBlock& b = ButtonScratch;
    b.x = 57;
    b.y = 50;
    b.cx = 120;
    b.cy = 50;
    b.text = L"";
    b.targetDc = hdc;
    b.cornerRadius = 18;
    b.style = KestrixControlStyle(BackButtonFace(), pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(hwnd, RenderRoundButton4x, 120, 50);
    BitBlt(hdc, 58, 51, 115, 45, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
    DrawTextAligned(hdc, 61, 51, 40, 40, L"﹤", 35, 1, kBackGlyphColour);
    DrawTextAligned(hdc, 80, 54, 80, 40, L"返回", 17, 1, kBackGlyphColour);
}

using PagePaint = std::function<void(HDC)>;

void PaintBuffered(HDC hdc, HWND hwnd, PanelPainter extra, const PagePaint& page) {
    const SIZE client = ClientSize(hwnd);
    pv::MemoryCanvas canvas(hdc, client.cx, client.cy);
    // Without a canvas nothing is drawn, and the window keeps its present pixels.
    if (!canvas.Ok()) return;
    page(canvas.Dc());
    if (extra) extra(hwnd, canvas.Dc());
    BitBlt(hdc, 0, 0, client.cx, client.cy, canvas.Dc(), 0, 0, SRCCOPY);
}

void PaintAnimated(HDC hdc, HWND hwnd, PanelPainter extra, int mode, const PagePaint& page) {
    // With no switch pending, the page is copied straight to the window and the transition state
    // is put back to its start.
    if (!pv::IsPageSwitchPending()) {
        PaintBuffered(hdc, hwnd, extra, page);
        gTransitionState = 0;
        return;
    }
    if (mode == 0) {
        const SIZE client = ClientSize(hwnd);
        pv::MemoryCanvas canvas(hdc, client.cx, client.cy);
        if (canvas.Ok()) {
            page(canvas.Dc());
            if (extra) extra(hwnd, canvas.Dc());
            if (gTransitionState == 0) {
                SlideUpFade(hdc, canvas.Dc(), 0, 0, client.cx, client.cy);
                gTransitionState = 1;
            } else if (gTransitionState == 1) {
                BitBlt(hdc, 0, 0, client.cx, client.cy, canvas.Dc(), 0, 0, SRCCOPY);
                gTransitionState = 0;
            }
        }
    } else {
        PaintBuffered(hdc, hwnd, extra, page);
    }
    // This runs for either mode and also when the canvas could not be made, so a failed slide
    // still leaves both page variables equal.
    gPreviousPage = gCurrentPage;
    gTransitionState = 0;
}

}  // namespace

// Filling all 128 slots lets a caller set entries by index and leaves each unset callback
// callable, returning 0. The colour is read once, at construction, so a later palette change does
// not reach an existing descriptor.
ListPanelDescriptor::ListPanelDescriptor()
    : itemTexts(pv::kPanelSlots, L""), itemCallbacks(pv::kPanelSlots, [] { return 0; }), color(pv::PaletteColor()) {}

ViewPanelDescriptor::ViewPanelDescriptor()
    : cardNames(pv::kPanelSlots, L""), cardCallbacks(pv::kPanelSlots, [] { return 0; }),
      cardPainters(pv::kPanelSlots, PaintDefaultViewCard), color(pv::PaletteColor()) {}

namespace pv {

RECT ListRowRect(int row, int clientWidth) {
    // Rows are 40 high with 20 between them: row 1 spans y 120 to 160, row 3 spans 240 to 280.
    const int y = 120 + 60 * (row - 1);
    return {60, y, clientWidth - 60, y + 40};
}

RECT ViewCardRect(int card, int clientWidth) {
    const int column = (card - 1) % 3, line = (card - 1) / 3;
    const int x = clientWidth / 2 + 250 * column - 370, y = 100 + 150 * line;
    return {x, y, x + 240, y + 140};
}

}  // namespace pv

void ShowListPanel(ListPanelDescriptor descriptor) {
    // A row's action may show the next list: its own descriptor stays alive until the
    // list after that replaces it.
    static ListPanelDescriptor replaced;
    replaced = std::move(gListPanel);
    gListPanel = std::move(descriptor);
    // Clearing the flag is enough: the old bitmap is freed when MakeBackdrop runs at the next
    // paint. The descriptor holds bare text pointers, so the strings must outlive the page.
    gListPanelBackdrop.valid = false;
    pv::SwitchPage(pv::kPageListPanel);
    InvalidateRect(gMainWindow, nullptr, TRUE);
}

void PaintListPanel(const ListPanelDescriptor& d, HWND hwnd, HDC hdc) {
    const SIZE client = ClientSize(hwnd);
    if (!gListPanelBackdrop.valid) MakeBackdrop(hwnd, client);
    // Checked again because the capture may have failed; the tint then goes over whatever the DC
    // holds.
    if (gListPanelBackdrop.valid) StretchBackdrop(hdc, client);
    FillRectAlpha(hdc, 0, 40, client.cx, client.cy, 200, d.color);
    for (int i = 1; i < pv::kPanelSlots; ++i) {
        const wchar_t* text = EntryAt(d.itemTexts, i);
        // The first empty text ends the list, even if later slots are filled.
        if (IsEmpty(text)) break;
        PaintListRow(hdc, pv::ListRowRect(i, client.cx), text);
    }
    PaintListBackButton(hwnd, hdc);
    // Runs inside the page, so the painter passed to the buffered and animated versions still
    // draws above it.
    if (d.extraPainter) d.extraPainter(hwnd, hdc);
}

void PaintListPanelBuffered(HDC hdc, HWND hwnd, PanelPainter extra, const ListPanelDescriptor& d) {
    PaintBuffered(hdc, hwnd, extra, [&](HDC page) { PaintListPanel(d, hwnd, page); });
}

void PaintListPanelAnimated(HDC hdc, HWND hwnd, PanelPainter extra, int mode, const ListPanelDescriptor& d) {
    PaintAnimated(hdc, hwnd, extra, mode, [&](HDC page) { PaintListPanel(d, hwnd, page); });
}

void PaintViewPanel(const ViewPanelDescriptor& d, HWND hwnd, HDC hdc) {
    const SIZE client = ClientSize(hwnd);
    FillClientRect(hwnd, hdc, d.color);
    for (int i = 1; i < pv::kPanelSlots; ++i) {
        const wchar_t* name = EntryAt(d.cardNames, i);
        if (IsEmpty(name)) break;
        const RECT card = pv::ViewCardRect(i, client.cx);
        FillSolid(hdc, card.left, card.top, card.right, card.bottom, kCardColour);
        if (PanelPainter painter = EntryAt(d.cardPainters, i)) {
            // A canvas of its own gives the painter an origin at (0, 0) and clips it to the card's
            // upper 110 rows; the name takes the 30 below. The painter receives the page's window,
            // so that window's client size is not the card's size.
            pv::MemoryCanvas face(hdc, 240, 110);
            if (face.Ok()) {
                painter(hwnd, face.Dc());
                BitBlt(hdc, card.left, card.top, 240, 110, face.Dc(), 0, 0, SRCCOPY);
            }
        }
        DrawTextAligned(hdc, card.left + 10, card.top + 110, 240, 24, name, 20, 0, kCardNameColour);
    }
    FillSolid(hdc, 1, 40, client.cx + 1, 80, RaisedWhenLight(pv::PaletteTone30(), 40));
    // The back square differs from the bar when the tone is light, raised by 50 against 40; on a
    // dark tone both keep the same colour.
    FillSolid(hdc, 1, 40, 41, 80, RaisedWhenLight(pv::PaletteTone30(), 50));
    DrawTextAligned(hdc, 1, 40, 40, 40, L"<", 30, 1, pv::PaletteText());
}

void PaintViewPanelBuffered(HDC hdc, HWND hwnd, PanelPainter extra, const ViewPanelDescriptor& d) {
    PaintBuffered(hdc, hwnd, extra, [&](HDC page) { PaintViewPanel(d, hwnd, page); });
}

void PaintViewPanelAnimated(HDC hdc, HWND hwnd, PanelPainter extra, int mode, const ViewPanelDescriptor& d) {
    PaintAnimated(hdc, hwnd, extra, mode, [&](HDC page) { PaintViewPanel(d, hwnd, page); });
}

void PaintDefaultViewCard(HWND hwnd, HDC hdc) { FillClientRect(hwnd, hdc, kDefaultCardColour); }

void RegisterListPages() {
    // The lambdas read the descriptor and the title painter at each paint, so values set after
    // registration take effect.
    RegisterPage({pv::kPageListPanel,
                  [](HWND hwnd, HDC hdc) { PaintListPanelAnimated(hdc, hwnd, gMainTitleBarPainter, 0, gListPanel); },
                  0, 0, true});
    RegisterPage({pv::kPageViewPanel,
                  [](HWND hwnd, HDC hdc) { PaintViewPanelAnimated(hdc, hwnd, gMainTitleBarPainter, 0, gViewPanel); },
                  0, 0, true});
}
