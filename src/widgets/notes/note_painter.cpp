/*
 * Builds a note's picture from the bottom up in memory and copies it to the window in one step.
 * The order matters: black base, inner card or theme face, text with scroll bar and dots, hover
 * cover, and last the outline cut, which has to follow everything it trims. The hover cover is
 * opaque and hides face and text. Painting also moves the glint: each repaint under the
 * enchantment cover advances the offset that the notes share, so the repaint rate sets its speed.
 */
#include "widgets/notes/note_painter.h"

#include <algorithm>
#include <cwchar>

#include "markup/component_renderer.h"
#include "resource.h"
#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/util/hooks.h"
#include "ui/util/text_util.h"
#include "widgets/notes/inner_card.h"

BYTE gNoteHoverHint = 0;
int gGlintOffset = 0;
StickyNotePaintHooks gStickyNotePaintHooks;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCornerBlue = 0xEF892D;
constexpr COLORREF kGreyBlueFace = 0x332A25;
constexpr COLORREF kPaperShadow = 0xD3D3D3;
constexpr COLORREF kPaperFold = 0xE9E9E9;
constexpr COLORREF kGlintBase = 0xDCAFDC;

bool Holds(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

void Fill(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT r{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &r, brush.Get());
}

// Both legs are a tenth of the width: a 280 x 100 note gets (252, 100), (280, 100) and (280, 72).
void DrawCornerTriangle(HDC hdc, int w, int h) {
    const POINT corner[3] = {{w - w / 10, h}, {w, h}, {w, h - w / 10}};
    DrawFilledPolygon(hdc, corner, 3, kCornerBlue);
}

void DrawPlankTexture(HDC hdc, int w, int h) {
    // The tile loop steps by h, so a height of 0 would never end; very flat notes are left out
    // with it.
    if (h <= 15) return;
    pv::GdiBitmap plank(LoadBitmapW(gInstance, MAKEINTRESOURCEW(IDB_PLANK)));
    if (!plank) return;
    BITMAP info{};
    GetObjectW(plank.Get(), sizeof info, &info);
    pv::MemoryDc source(hdc);
    pv::SelectedObject select(source.Get(), plank.Get());
    const int oldMode = SetStretchBltMode(hdc, COLORONCOLOR);
    // Square tiles from the left edge: 280 x 100 takes three, at 0, 100 and 200, and the last is
    // clipped at the right.
    for (int x = 0; x < w; x += h)
        StretchBlt(hdc, x, 0, h, h, source.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SetStretchBltMode(hdc, oldMode);
}

void DrawThemeFace(HDC hdc, int w, int h, const StickyNoteRecord& note) {
    switch (note.theme) {
    case 0:
        Fill(hdc, 0, 0, w, h, kWhite);
        DrawCornerTriangle(hdc, w, h);
        break;
    case 1:
        Fill(hdc, 0, 0, w, h, kGreyBlueFace);
        DrawCornerTriangle(hdc, w, h);
        break;
    case 10:
        Fill(hdc, 0, 0, w, h, kWhite);
        Fill(hdc, 0, 0, w, 5, note.coltxt);
        // The second fill leaves only the lowest 8 rows in the shadow colour: with h = 100 the
        // fold covers 80 to 92 and the shadow 92 to 100. The gradients go over these strips, so
        // they come after.
        Fill(hdc, 0, h - 20, w, h, kPaperShadow);
        Fill(hdc, 0, h - 20, w, h - 8, kPaperFold);
        DrawVerticalGradient(hdc, 0, h - 20, w, 8, kPaperFold);
        DrawVerticalGradient(hdc, 0, h - 8, w, 4, kPaperShadow);
        break;
    case 100:
        DrawPlankTexture(hdc, w, h);
        break;
    case 101:
        // Only the text sticker's text shows: black is the colour key.
        Fill(hdc, 0, 0, w, h, kBlack);
        break;
    case 102:
        pv::CallHook("drawMcButton", gStickyNotePaintHooks.drawMcButton, hdc, 0, 0, w, h);
        break;
    default:
        break;
    }
}

// The bar is drawn on a transparent layer and blended on: a DC render target does not
// keep what GDI drew under it everywhere (Wine replaces the whole bound area).
void DrawScrollBar(HWND hwnd, HDC hdc, int w, int h, float position, float length, COLORREF colour) {
    pv::MemoryCanvas layer(hdc, w, h, pv::MemoryCanvas::Kind::kDib32);
    if (!layer.Ok()) return;
    DrawRoundRectWithDcTarget(hwnd, layer.Dc(), colour, static_cast<float>(w - 7), position, 5, length, 3, 0.75f,
                              0.0f, colour, 0.0f, false);
    // Only the strip holding the bar is blended, starting one column left of the bar for its soft
    // rim. The clamp keeps the source rectangle from starting below 0 in a note narrower than 8
    // pixels.
    const int left = std::max(0, w - 8);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(hdc, left, 0, w - left, h, layer.Dc(), left, 0, w - left, h, blend);
}

void DrawBodyText(HWND hwnd, HDC hdc, int w, int h, const StickyNoteRecord& note) {
    const int lines = CountLines(note.txt.c_str());
    const double lineHeight = 18 * gDpiScale * note.iScale;
    // Truncated, not rounded: DPI scale 1.25 with text scale 1.0 makes 22.5 and gives 22.
    const int size = static_cast<int>(lineHeight);
    const COLORREF tone30 = pv::PaletteTone30();
    if (lines == 1) {
        DrawNoteText(hdc, note.TextPosY, w, h, note.txt.c_str(), size, 1, note.coltxt);
    } else if (lines > 1) {
        // Multiplied left to right: another order can round a whole pixel away before the truncation.
        const int textHeight = static_cast<int>(lines * 18 * gDpiScale * note.iScale * 1.5);
        DrawNoteText(hdc, note.TextPosY - note.textScroll, w, textHeight, note.txt.c_str(), size, 3, note.coltxt);
        if (gNoteHoverHint == 1) {
            // The bar's length is h * h / total, its position h * scroll / total. With h = 100,
            // total = 200 and scroll = 50 it is 50 long and starts at 25. Three lines at scale 1
            // make total = 81: length 123.5 plus position 1.2 passes the limit of 115, so no bar
            // appears.
            const float total = static_cast<float>(textHeight);
            const float height = static_cast<float>(h);
            const float scroll = static_cast<float>(std::max(note.textScroll, 1));
            const float length = height / (total / height);
            const float position = height / (total / scroll);
            if (position + length < height + 15) DrawScrollBar(hwnd, hdc, w, h, position, length, tone30);
        }
    }
    if (gNoteHoverHint == 1)
        for (int x : {w - 22, w - 16, w - 10}) Fill(hdc, x, 8, x + 3, 11, tone30);
}

void DrawEnchantGlint(HDC hdc, int w, int h) {
    // The band spans p to p + w, so beyond w it is wholly out on the right. It restarts two thirds
    // of a width left of the note, at -186 for w = 280.
    if (gGlintOffset > w) gGlintOffset = -static_cast<int>(w / 1.5);
    else ++gGlintOffset;
    // The same colour as the clear vertices (220, 175, 220), so the band's outer edges melt into
    // it without a seam.
    Fill(hdc, 0, 0, w, h, kGlintBase);
    const int p = gGlintOffset;
    // Two slanted quads share the edge from (p + 2w/3, 0) to (p + w/3, h). The set flags sit on
    // that edge in both quads, so the colour peaks there and fades to either side.
    const POINT points[8] = {{p + w / 3, 0},     {p + 2 * w / 3, 0}, {p + w / 3, h},     {p, h},
                             {p + 2 * w / 3, 0}, {p + w, 0},         {p + 2 * w / 3, h}, {p + w / 3, h}};
    const bool flags[8] = {false, true, true, false, true, false, false, true};
    TRIVERTEX vertices[8];
    FillEnchantGradientVertices(vertices, points, flags);
    GRADIENT_TRIANGLE triangles[4] = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}};
    GradientFill(hdc, vertices, 8, triangles, 4, GRADIENT_FILL_TRIANGLE);
}

// Everything outside the polygon becomes black, and so see-through.
void CutToOutline(HDC hdc, int w, int h, const std::vector<NotePoint>& outline) {
    std::vector<POINT> points;
    points.reserve(outline.size());
    for (const NotePoint& p : outline) points.push_back({p.x, p.y});
    pv::MemoryCanvas mask(hdc, w, h);
    if (!mask.Ok()) return;
    Fill(mask.Dc(), 0, 0, w, h, kBlack);
    DrawFilledPolygon(mask.Dc(), points.data(), static_cast<int>(points.size()), kWhite);
    // White is the colour left out of the copy, so only the black mask pixels land and the picture
    // inside the polygon stays.
    TransparentBlt(hdc, 0, 0, w, h, mask.Dc(), 0, 0, w, h, kWhite);
}

}  // namespace

void DrawNoteText(HDC hdc, int top, int width, int height, const wchar_t* text, int size, int mode, COLORREF colour) {
    UINT format = 0;
    // DT_VCENTER works only together with DT_SINGLELINE, which is why mode 3 starts at the top of
    // its box.
    if (mode == 1) format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    else if (mode == 3) format = DT_VCENTER | DT_CENTER;
    else return;
    if (!text) return;
    LOGFONTW face{};
    face.lfHeight = -size;
    face.lfQuality = ANTIALIASED_QUALITY;
    wcscpy(face.lfFaceName, L"Segoe UI");
    pv::GdiFont font(CreateFontIndirectW(&face));
    pv::SelectedObject select(hdc, font.Get());
    const COLORREF oldColour = SetTextColor(hdc, colour);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    RECT box{0, top, width, top + height};
    DrawTextW(hdc, text, -1, &box, format);
    SetBkMode(hdc, oldMode);
    SetTextColor(hdc, oldColour);
}

void FillEnchantGradientVertices(TRIVERTEX vertices[8], const POINT points[8], const bool flags[8]) {
    for (int i = 0; i < 8; ++i) {
        TRIVERTEX& v = vertices[i];
        v.x = points[i].x;
        v.y = points[i].y;
        const bool set = flags[i];
        v.Red = static_cast<COLOR16>((set ? 69 : 220) << 8);
        v.Green = static_cast<COLOR16>((set ? 0 : 175) << 8);
        v.Blue = static_cast<COLOR16>((set ? 114 : 220) << 8);
        v.Alpha = static_cast<COLOR16>((set ? 255 : 0) << 8);
    }
}

void RenderStickyNote(HWND hwnd, HDC hdc, int width, int height, const StickyNoteRecord& note) {
    const int w = width, h = height;
    // A theme without a face leaves the picture see-through.
    Fill(hdc, 0, 0, w, h, kBlack);
    if (HasInnerCard(note)) {
        Fill(hdc, 0, 0, w, h, kWhite);
        const std::wstring path = InnerCardPath(note);
        OutputDebugStringW(path.c_str());
        if (!path.empty()) DrawKxsFile(hwnd, hdc, path.c_str(), pv::kKxsAreaClient, 0, 0);
    } else {
        DrawThemeFace(hdc, w, h, note);
    }
    DrawBodyText(hwnd, hdc, w, h, note);
    if (Holds(note.hover, L"Pavolet.dohover:")) {
        if (Holds(note.hover, L"enchantment")) DrawEnchantGlint(hdc, w, h);
        else Fill(hdc, 0, 0, w, h, kWhite);
    }
    if (note.PathPt.size() >= 3) CutToOutline(hdc, w, h, note.PathPt);
}

void PaintStickyNote(HWND hwnd, const StickyNoteRecord& note) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    pv::MemoryCanvas canvas(target, client.right, client.bottom);
    // Without a canvas nothing is copied, but EndPaint still has to run, or the window would stay
    // invalid and keep getting WM_PAINT.
    if (canvas.Ok()) {
        RenderStickyNote(hwnd, canvas.Dc(), client.right, client.bottom, note);
        BitBlt(target, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}
