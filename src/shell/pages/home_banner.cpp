/*
 * Draws the home page's dashboard, three cards with buttons and a thanks panel, and answers the
 * mouse over them. Painting goes through Direct2D onto a 32-bit layer that is alpha-blended over
 * the DC, and a hover look is painted the same way on a DC taken for the window. FrameOf supplies
 * the measures for both drawing and hit testing, yet the offsets are written out in each, so a
 * moved tile must be changed in both. HandleMouse shares gMouseClicked and gMouseHovered with the
 * rest of the program. Clicks run launch commands for the main window or open the creators panel.
 */
#include "shell/pages/home_banner.h"

#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "shell/pages/creators_panel.h"
#include "shell/pages/home_layout.h"
#include "shell/sponsors.h"
#include "shell/web_hosts.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"


// The layer is as large as the client area and blended at (0, 0), so painters use client
// coordinates whatever small part they draw.
void DrawD2DOnLayer(HWND window, HDC dc, const D2DPainter& painter) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    pv::MemoryCanvas layer(dc, w, h, pv::MemoryCanvas::Kind::kDib32);
    // Without a layer nothing is drawn and the DC keeps its content.
    if (!layer.Ok()) return;
    DrawWithDcTarget(window, layer.Dc(), painter);
    // The constant alpha of 255 leaves the blending to the layer's own alpha; pixels with alpha 0
    // let the DC's backdrop show.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, w, h, layer.Dc(), 0, 0, w, h, blend);
}

namespace {

constexpr wchar_t kSegoe[] = L"Segoe UI";
constexpr COLORREF kQuickFill = 0xC85C6C;
constexpr COLORREF kQuickBorder = 0xFA8E9E;

// The banner's measures at the current scale.
struct Frame {
    // X, Y, W and H are the banner's rectangle as it stands, not multiplied by s, while the fixed
    // offsets in the drawing code are. A is the first card's width, B the width of the second card
    // and of the link buttons.
    double X, Y, W, H, A, B, s;
    // The thanks panel's text size before scaling; it is multiplied by s where it is used.
    int fs;
};

// Computed anew at each call, so a changed gDpiScale or banner size takes effect at the next paint
// or mouse event. Doubles put off rounding until the drawing call.
Frame FrameOf(const pv::HomeBanner& banner) {
    const double s = gDpiScale;
    const pv::DashboardMeasures m = pv::DashboardMeasuresFor(banner.cx, s);
    return {double(banner.x), double(banner.y), double(banner.cx), double(banner.cy), double(m.a), double(m.b), s,
            m.thanksTextSize};
}

// Shares its name with GDI's RoundRect and is told apart by its arguments. The fill is fully
// opaque.
void RoundRect(ID2D1RenderTarget* t, COLORREF fill, double x, double y, double w, double h, double radius,
               double border, COLORREF borderColour) {
    DrawRoundRectD2D(t, fill, float(x), float(y), float(w), float(h), float(radius), 1.0f, float(border), borderColour,
                     0.0f, false);
}

// "文档和教程" (row 0) or "创建反馈工单" (row 1), with fill and border shifted by k and k - 5 (hover 25 and 20).
void LinkButton(ID2D1RenderTarget* t, const Frame& f, int row, int fillShift, int borderShift) {
    // Tops at 80 and 130 with a height of 40 leave a gap of 10. HandleMouse repeats these numbers
    // for its areas.
    const double top = f.Y + (80 + 50 * row) * f.s;
    RoundRect(t, pv::ShiftedTone(pv::PaletteTone10(), fillShift), f.X + 40 * f.s, top, f.B, 40 * f.s, 12 * f.s, f.s,
              pv::ShiftedTone(pv::PaletteTone30(), borderShift));
    DrawTextFontD2D(t, row == 0 ? L"文档和教程" : L"创建反馈工单", float(f.X + 55 * f.s), float(top + 10 * f.s),
                    float(f.B), float(40 * f.s), float(15 * f.s), pv::PaletteText(), kSegoe, 1.0f, 0);
}

// "专注空间" (row 0) or "新建便签" (row 1).
void QuickButton(ID2D1RenderTarget* t, const Frame& f, int row, COLORREF fill, COLORREF border) {
    // Tops at 75 and 115 with a height of 30, matched by the areas in HandleMouse.
    const double left = f.X + f.A + 60 * f.s, top = f.Y + (75 + 40 * row) * f.s;
    RoundRect(t, fill, left, top, 100 * f.s, 30 * f.s, 12 * f.s, f.s, border);
    DrawTextFontD2D(t, row == 0 ? L"专注空间" : L"新建便签", float(left), float(top + 5 * f.s), float(100 * f.s),
                    float(30 * f.s), float(15 * f.s), 0xF4F4F4, kSegoe, 1.0f, 1);
}

// Frame, dot and title of the second and third cards. The card starts 20 below the banner's top
// and ends 20 above its bottom, both scaled.
void Card(ID2D1RenderTarget* t, const Frame& f, double left, double width, double dotX, COLORREF dot, double titleX,
          const wchar_t* title) {
    RoundRect(t, pv::PaletteTone10(), left, f.Y + 20 * f.s, width, f.H - 40 * f.s, 12 * f.s, 2 * f.s,
              pv::PaletteTone30());
    // A radius as large as the side turns the square into a disc.
    DrawRoundRectD2D(t, dot, float(dotX), float(f.Y + 40 * f.s), float(20 * f.s), float(20 * f.s), float(20 * f.s),
                     1.0f, 0.0f, dot, 0.0f, false);
    DrawTextD2D(t, title, int(titleX), int(f.Y + 40 * f.s), int(120 * f.s), int(30 * f.s), float(16 * f.s),
                pv::PaletteText(), kSegoe, 0.95f);
}

// The 60 is the left margin and the two gaps between cards, 20 each. At scale 1 with W = 1000 and
// A = B = 250 the card starts at 560, is 420 wide and ends at 980, which leaves a right margin of
// 20.
double ThirdCardLeft(const Frame& f) { return f.X + f.A + f.B + 60 * f.s; }
double ThirdCardWidth(const Frame& f) { return f.W - (80 * f.s + f.A + f.B); }

// The hover look of an area, on a DC of the window taken for it.
void DrawHover(HWND window, const std::function<void(ID2D1RenderTarget*)>& look) {
    pv::WindowDc dc(window);
    if (!dc.Get()) return;
    DrawD2DOnLayer(window, dc.Get(), [&](HWND, ID2D1RenderTarget* target) { look(target); });
}

int RunAsMainWindow(const std::wstring& command) {
    LaunchRequest request;
    // The request holds a pointer into the string, which stays alive because the launch runs
    // before this function returns.
    request.command = command.c_str();
    request.hwnd = gMainWindow;
    return RunLaunchCommand(request);
}

}  // namespace

// Frames are drawn before their buttons, dots and titles, since later shapes cover earlier ones.
// The thanks panel comes last, inside the third card.
void PaintDashboard(pv::HomeBanner& banner, HWND window, ID2D1RenderTarget* t) {
    const Frame f = FrameOf(banner);
    const COLORREF text = pv::PaletteText();
    DrawTextD2D(t, L"\xF14E", int(f.X + 20 * f.s), int(f.Y - 30 * f.s), int(30 * f.s), int(30 * f.s), float(28 * f.s),
                text, L"Font Awesome 6 Free", 0.85f);
    DrawTextSemiboldD2D(t, L"仪表盘", float(f.X + 60 * f.s), float(f.Y - 30 * f.s), float(80 * f.s), float(30 * f.s),
                        float(22 * f.s), text, 0.85f);
    RoundRect(t, pv::PaletteTone10(), f.X + 20 * f.s, f.Y + 20 * f.s, f.A, f.H - 40 * f.s, 12 * f.s, 2 * f.s,
              pv::PaletteTone30());
    // The idle shifts of 15 and 10; the hover painters call the same function with 25 and 20.
    LinkButton(t, f, 0, 15, 10);
    LinkButton(t, f, 1, 15, 10);
    DrawRoundRectD2D(t, RGB(38, 212, 110), float(f.X + 40 * f.s), float(f.Y + 40 * f.s), float(20 * f.s),
                     float(20 * f.s), float(20 * f.s), 1.0f, 0.0f, RGB(38, 212, 110), 0.0f, false);
    DrawTextD2D(t, L"探索和反馈", int(f.X + 40 + 42 * f.s), int(f.Y + 40 * f.s), int(120 * f.s), int(30 * f.s),
                float(16 * f.s), text, kSegoe, 0.95f);
    Card(t, f, f.X + f.A + 40 * f.s, f.B, f.X + f.A + 60 * f.s, RGB(45, 137, 239), f.X + f.A + 85 * f.s, L"快速功能");
    QuickButton(t, f, 0, kQuickFill, kQuickBorder);
    QuickButton(t, f, 1, kQuickFill, kQuickBorder);
    Card(t, f, ThirdCardLeft(f), ThirdCardWidth(f), f.X + f.A + f.B + 80 * f.s, RGB(232, 77, 61),
         f.X + f.A + f.B + 104 * f.s, L"支持创作");
    // The panel is cx / 5 wide whatever the card's width, so the clip keeps it within the third
    // card.
    DrawInRoundedClipAt(window, t, float(ThirdCardLeft(f)), float(f.Y + 20 * f.s), float(ThirdCardWidth(f)),
                        float(f.H - 40 * f.s), 12.0f,
                        [&](HWND, ID2D1RenderTarget* clipped, int, int, int, int) {
                            PaintThanksBanner(banner, f.fs, clipped);
                        });
}

void PaintThanksBanner(pv::HomeBanner& banner, int fs, ID2D1RenderTarget* t) {
    const Frame f = FrameOf(banner);
    const double left = f.X + f.A + f.B;
    // The size grows with the text: fs = 12 at scale 1 gives a height of 126. cx / 5 is an integer
    // division, so 1003 gives 200. The hover look and the click area use the same expressions.
    DrawRoundRectD2D(t, pv::PaletteTone30(), float(left + 80 * f.s), float(f.Y + 75 * f.s), float(banner.cx / 5),
                     float(10.5 * fs * f.s), float(12 * f.s), 1.0f, 0.0f, pv::PaletteTone30(), 0.0f, false);
    DrawTextSemiboldD2D(t, L"\x2764感谢所有小伙伴~", float(left + 100 * f.s), float(f.Y + 81 * f.s), float(150 * f.s),
                        float(30 * f.s), float(fs * f.s), RGB(255, 115, 119), 0.85f);
    // Bar k sits at (k fs + 95 + 4 k) s below the banner's top.
    struct Bar {
        int k;
        COLORREF colour;
        float opacity;
    };
    // With fs = 12 at scale 1 the bars sit at 111, 127 and 143, a step of fs + 4.
    for (const Bar& bar : {Bar{1, RGB(248, 216, 0), 0.75f}, Bar{2, RGB(45, 137, 239), 0.55f},
                           Bar{3, RGB(255, 115, 119), 0.65f}}) {
        DrawRoundRectD2D(t, bar.colour, float(left + 100 * f.s), float(f.Y + (bar.k * fs + 95 + 4 * bar.k) * f.s),
                         float(30 * f.s), float(8 * f.s), float(2 * f.s), bar.opacity, 0.0f, bar.colour, 0.0f, false);
    }
    // Drawn after the bars, so the text lies over them where they meet.
    DrawTextD2D(t, gSponsorText.c_str(), int(left + 104 * f.s), int(f.Y + 103 * f.s), int(150 * f.s), int(30 * f.s),
                float(fs * f.s), pv::PaletteText(), kSegoe, 0.95f);
}

// The hover painters reuse the idle drawing with other colours, so the look lands exactly on its
// tile.
void PaintDocsTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* t) { LinkButton(t, FrameOf(banner), 0, 25, 20); }
void PaintFeedbackTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* t) { LinkButton(t, FrameOf(banner), 1, 25, 20); }
void PaintFocusTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* t) {
    QuickButton(t, FrameOf(banner), 0, RGB(133, 117, 225), RGB(138, 122, 230));
}
void PaintNewNoteTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* t) {
    QuickButton(t, FrameOf(banner), 1, RGB(133, 117, 225), RGB(138, 122, 230));
}
// The rectangle repeats the panel's in PaintThanksBanner; change both together, and the matching
// area in HandleMouse.
void PaintSupportTileHover(pv::HomeBanner& banner, int fs, ID2D1RenderTarget* t) {
    const Frame f = FrameOf(banner);
    DrawRoundRectD2D(t, kQuickBorder, float(f.X + f.A + f.B + 80 * f.s), float(f.Y + 75 * f.s), float(banner.cx / 5),
                     float(10.5 * fs * f.s), float(12 * f.s), 1.0f, float(2 * f.s), kQuickBorder, 1.0f, true);
}

namespace pv {

void HomeBanner::Draw(HWND w, HDC onDc) {
    DrawD2DOnLayer(w, onDc, [this](HWND painted, ID2D1RenderTarget* target) { PaintDashboard(*this, painted, target); });
}

void HomeBanner::AttachAndDraw(HWND w, HDC onDc, Kestrix::KestrixControl*) {
    // HandleMouse tests the cursor against this window, so attach the banner before passing it
    // mouse events. Draw alone does not store it.
    window = w;
    Draw(w, onDc);
}

// Returns 0 when the cursor is over one of the five areas, clicked or not, and -1 otherwise. The
// first area that matches ends the search.
int HomeBanner::HandleMouse() {
    const Frame f = FrameOf(*this);
    // A rectangle in client pixels with the action for a click and the painter for the hover look.
    struct Area {
        double x, y, w, h;
        std::function<void()> click;
        std::function<void(ID2D1RenderTarget*)> hover;
    };
    // Copied to a local so that the panel's click lambda can hold the handle itself instead of the
    // banner.
    HWND w = window;
    const int fs = f.fs;
    // Offsets are those of LinkButton, QuickButton and the thanks panel. At scale 1.25 with X =
    // 100, the first area starts at 150.
    const Area areas[] = {
        {f.X + 40 * f.s, f.Y + 80 * f.s, f.B, 40 * f.s,
         [] { RunAsMainWindow(pv::DocumentationAddress(L"/docs/pavolet/manual.html")); },
         [this](ID2D1RenderTarget* t) { PaintDocsTileHover(*this, t); }},
        {f.X + 40 * f.s, f.Y + 130 * f.s, f.B, 40 * f.s, [] { RunAsMainWindow(pv::FeedbackFormAddress()); },
         [this](ID2D1RenderTarget* t) { PaintFeedbackTileHover(*this, t); }},
        {f.X + f.A + 60 * f.s, f.Y + 75 * f.s, 100 * f.s, 30 * f.s, [] { RunAsMainWindow(L"Pavolet.OpenSpace:"); },
         [this](ID2D1RenderTarget* t) { PaintFocusTileHover(*this, t); }},
        {f.X + f.A + 60 * f.s, f.Y + 115 * f.s, 100 * f.s, 30 * f.s,
         [] { RunAsMainWindow(L"Pavolet.action:NewStickyNote"); },
         [this](ID2D1RenderTarget* t) { PaintNewNoteTileHover(*this, t); }},
        {f.X + f.A + f.B + 80 * f.s, f.Y + 75 * f.s, double(cx / 5), double(int(10.5 * fs * f.s)),
         [w] {
             // Set before the panel opens, so it is already 1 when OpenCreatorsPanel runs.
             gCreatorsShowSponsors = 1;
             OpenCreatorsPanel(w);
         },
         [this, fs](ID2D1RenderTarget* t) { PaintSupportTileHover(*this, fs, t); }},
    };
    for (const Area& area : areas) {
        // The casts cut off fractions, so an area can differ from its drawn tile by less than a
        // pixel.
        if (!IsCursorOver(w, int(area.x), int(area.y), int(area.w), int(area.h))) continue;
        if (gMouseClicked == 1) {
            // Cleared before the action runs, so one click is not taken a second time if the
            // action leads back to mouse handling.
            gMouseClicked = 0;
            area.click();
        }
        // The flag lets the look be drawn once per hover instead of at each mouse event. It is not
        // reset here, so the program must clear it before another tile can light up.
        if (gMouseHovered == 0) {
            DrawHover(w, area.hover);
            gMouseHovered = 1;
        }
        return 0;
    }
    // On a miss both flags are left as they were, for other controls to use.
    return -1;
}

}  // namespace pv
