/*
 * Paints the first-run page and answers its mouse. Each paint steps the pulse and hands it with
 * the cursor to gFrame, which rebuilds its cached foreground when its key changes, mixes a fresh
 * blurred background into the same page-sized pixels and is then copied to the DC. The foreground
 * painters run while that cache is built, not at every frame. The mouse handler changes gOobeTab,
 * which is part of the key, and repeats the rectangles the painters use, so a layout change
 * belongs in both places.
 */
#include "shell/pages/oobe_page.h"

#include <d2d1.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"
#include "shell/pages/oobe_blobs.h"
#include "shell/pages/oobe_pulse.h"
#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/bilinear_stretch.h"
#include "ui/drawing/captured_layer.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/gauss_blur_filter.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/window_animations.h"

int gOobeTab = 0;
int gOobePulse = 0;
int gOobePulseFalling = 0;

namespace {

constexpr COLORREF kInk = 0x141414;
constexpr COLORREF kCardFace = 0xE2E2E2;

const wchar_t kAgreementTitle[] = L"使用协议";
const wchar_t kAgreementText[] =
    L"欢迎使用 Pavolet.\n"
    L"本软件免费提供, 供个人在自己的电脑上使用.\n"
    L"组件、便签与设置只保存在本机的用户数据文件夹中.\n"
    L"请勿将本软件用于任何违法用途;\n"
    L"因使用本软件而产生的后果由使用者自行承担.\n"
    L"继续使用即表示您已阅读并同意以上条款.\n"
    L"\n"
    L"Copyright (C) 2025 Pavolet 项目组.\n"
    L"保留所有权利.";
const wchar_t kChangeLogTitle[] = L"更新内容 | ";
const wchar_t kVersionText[] = L"v1.0.1 - Total Build 1017";
const wchar_t kChangeLogText[] =
    L"您已成功更新到最新版本.\n本版本将带来稳定性的提升和新的体验.\n+新的箱子容器体验\n+新的右键菜单\n+全新的外观\n+"
    L"修复了部分bug";

// Lengths on the page are given at 96 DPI.
int S(double length) { return pv::Scaled(length); }

struct ClientSize {
    int w;
    int h;
};

ClientSize ClientOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

// The panel goes onto a layer of its own and is blended on, so the blurred page around
// it never depends on what the render target does with the pixels it did not draw.
void PaintWelcomePanel(HWND window, HDC dc, ClientSize size) {
    pv::MemoryCanvas layer(dc, size.w, size.h, pv::MemoryCanvas::Kind::kDib32);
    if (!layer.Ok()) return;
    DrawWithDcTarget(window, layer.Dc(), PaintOobeWelcome);
    // The layer's own alpha decides the mix, with its colours premultiplied as AlphaBlend expects;
    // the constant 255 adds no further fading. Pixels the panel did not touch must hold alpha 0 to
    // let the target show.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, size.w, size.h, layer.Dc(), 0, 0, size.w, size.h, blend);
}

void PaintAgreementTab(HDC dc, ClientSize size) {
    DrawTextAlignedWithFont(dc, S(80), S(140), S(300), S(30), kAgreementTitle, S(18), L"Microsoft YaHei UI Black", 0,
                            0x232323);
    // With S(80) on the left, taking S(160) off the width leaves the same margin on the right. At
    // scale 1 the box ends at 180 + h - 320 = h - 140, 20 pixels above the start button.
    DrawTextAlignedWithFont(dc, S(80), S(180), size.w - S(160), size.h - S(320), kAgreementText, S(18), L"Segoe UI",
                            4, kInk);
}

void PaintChangeLogTab(HDC dc, ClientSize size) {
    DrawTextAlignedWithFont(dc, S(80), S(140), S(100), S(30), kChangeLogTitle, S(18), L"Microsoft YaHei UI Black", 0,
                            0x232323);
    DrawTextAlignedWithFont(dc, S(150), S(140), S(350), S(30), kVersionText, S(18), L"Microsoft YaHei UI Black", 0,
                            0x232323);
    DrawTextAlignedWithFont(dc, S(80), S(180), size.w - S(160), size.h - S(320), kChangeLogText, S(18), L"Segoe UI",
                            4, kInk);
}

// One of the start tab's link cards: its face, glyph and label.
void DrawLinkCard(ID2D1RenderTarget* target, int x, int width, const wchar_t* glyph, COLORREF glyphColour,
                  const wchar_t* label, int labelWidth) {
    const float s = static_cast<float>(gDpiScale);
    DrawRoundRectD2D(target, kCardFace, x, S(350), width, S(45), 8 * s, 1.0f, 0.0f, kCardFace, 0.0f, false);
    DrawTextD2D(target, glyph, x + S(10), S(362), S(40), S(40), 22 * s, glyphColour, L"Font Awesome 6 Free", 1.0f);
    DrawTextD2D(target, label, x + S(40), S(362), labelWidth, S(40), 16 * s, kInk, L"Segoe UI", 1.0f);
}

void PaintStartTab(ID2D1RenderTarget* target, ClientSize size) {
    const float s = static_cast<float>(gDpiScale);
    DrawTextD2D(target, L"欢迎回到这里!", S(80), S(140), S(300), S(40), 36 * s, 0x232323, L"Microsoft YaHei UI Black",
                1.0f);
    DrawRoundRectD2D(target, kCardFace, S(80), S(210), size.w - S(160), S(45), 8 * s, 1.0f, 0.0f, kCardFace, 0.0f,
                     false);
    DrawTextD2D(target, L"\xF14E", S(90), S(222), size.w - S(180), S(40), 22 * s, kInk, L"Font Awesome 6 Free", 1.0f);
    DrawTextD2D(target, L"初来乍到？不用担心！点击这里查看教程。", S(125), S(222), size.w - S(180), S(40), 16 * s, kInk,
                L"Microsoft YaHei UI", 1.0f);
    DrawTextD2D(target, L"记得查看下面的链接~ \n您的支持将会作为项目的经费哦!", S(80), S(280), S(400), S(40), 18 * s,
                kInk, L"Microsoft YaHei UI Black", 1.0f);
    // The link table in HandleOobeMouse repeats the rectangles of these cards and of the wide one
    // above, so they must move together. Colours are COLORREF with blue in the high byte: 0x7773FF
    // is red 255, green 115, blue 119.
    DrawLinkCard(target, S(80), S(120), L"\xF08A", 0x7773FF, L"立即发电", 140);
    DrawLinkCard(target, S(230), S(120), L"\xF27B", 0xEF892D, L"官方文档", 140);
}

// Tests for a waiting click and uses it up in one go, so one click starts at most one action.
// Callers check the hover first, which leaves a click outside their control untouched.
bool TakeClick() {
    if (gMouseClicked != 1) return false;
    gMouseClicked = 0;
    return true;
}

// A failed open does nothing further.
void OpenLink(HWND window, const std::wstring& address) {
    if (gShellOpen) gShellOpen(window, L"open", address.c_str(), nullptr, SW_SHOW);
}

struct LinkCard {
    int x, y, width, height;
    std::wstring address;
};

// The page drawn fast: the welcome panel, tabs, button, close mark and outline are
// captured once as a layer (again when the tab, the size, the scale or the palette
// changes), and each frame computes only the blurred background at the shrunk size,
// stretches it over the pixels the layer lets through and puts the layer over them.
// The pixels the layer hides keep their values from one frame to the next.
class OobeFrame {
public:
    // Builds what Draw needs and returns false if a canvas or the veil cannot be made. Draw and Dc
    // use page_ unchecked, so they may run only after this returned true.
    bool Prepare(HWND window, HDC dc, ClientSize size) {
        const Key key{gOobeTab, size.w, size.h, gDpiScale, pv::PaletteText()};
        // A failed build leaves key_ set but page_ null, so testing page_ as well makes the next
        // frame try again.
        if (page_ && key == key_) return true;
        key_ = key;
        page_.reset();
        auto page = std::make_unique<pv::MemoryCanvas>(dc, size.w, size.h, pv::MemoryCanvas::Kind::kDib32);
        pv::MemoryCanvas black(dc, size.w, size.h, pv::MemoryCanvas::Kind::kDib32);
        pv::MemoryCanvas white(dc, size.w, size.h, pv::MemoryCanvas::Kind::kDib32);
        if (!page->Ok() || !black.Ok() || !white.Ok() || !CaptureVeil(dc)) return false;
        // The same foreground over black and over white shows how much background each pixel lets
        // through: equal results mean it is hidden, while 0 on one and 255 on the other fits a
        // pixel that was not painted.
        FillClientRect(window, black.Dc(), 0x000000);
        FillClientRect(window, white.Dc(), 0xFFFFFF);
        PaintOobeForeground(window, black.Dc());
        PaintOobeForeground(window, white.Dc());
        // GDI may batch its drawing, so it must be flushed before the canvases' pixels are read
        // directly.
        GdiFlush();
        layer_.Capture(black.Pixels(), white.Pixels(), size.w, size.h);
        // The page starts with the layer's pixels, because Draw writes only inside the runs and
        // the hidden columns would otherwise stay unset.
        std::copy(layer_.OverBlack(), layer_.OverBlack() + std::size_t(size.w) * size.h, page->Pixels());
        // Whole division drops the remainder: 1000 x 700 shrinks to 62 x 43. A side under 16 gives
        // 0, and Background then uses the plain fill.
        small_ = {size.w / pv::kOobeShrink, size.h / pv::kOobeShrink};
        smallPixels_.assign(std::size_t(small_.w) * small_.h, 0);
        stretch_ = std::make_unique<pv::BilinearStretch>(small_.w, small_.h, size.w, size.h);
        blur_.Init(6 * gDpiScale);
        // Set last, so a non-null page_ means the caches above belong to key_.
        page_ = std::move(page);
        return true;
    }

    void Draw(int pulse, POINT cursor) {
        const int w = key_.w, h = key_.h;
        std::uint32_t* pixels = page_->Pixels();
        const auto blobs = pv::OobeBlobs(pulse, cursor.x, cursor.y, gDpiScale);
        if (small_.w > 0 && small_.h > 0) {
            pv::SampleOobeBackground(blobs, small_.w, small_.h, smallPixels_.data());
            auto* bytes = reinterpret_cast<std::uint8_t*>(smallPixels_.data());
            blur_.Filter(bytes, bytes, small_.w, small_.h, 32);
            // The veil blends a constant colour, so it goes on before the stretch: the
            // same picture within rounding, at a 256th of the pixels.
            for (std::uint32_t& p : smallPixels_) p = Veiled(p);
            // First half of the stretch, done once a frame. Background finishes it from along_ for
            // the rows and columns it is asked for, so this must come before the row loop.
            stretch_->Along(smallPixels_.data(), small_.w, along_);
        }
        // Rows whose runs match are filled together; the columns the layer hides keep
        // the layer's pixels from the capture.
        for (int y = 0; y < h;) {
            // If rows 100 to 139 have equal runs, y is 100 and last ends at 140, and one
            // Background call per run covers all 40 rows.
            const auto& runs = layer_.Runs(y);
            int last = y + 1;
            while (last < h && layer_.Runs(last) == runs) ++last;
            for (const auto& run : runs) {
                Background(pixels, y, last, run.first, run.end);
                // A run that is not partly covered is finished by the background. A partly covered
                // one gets the layer blended over pixels that were just rewritten, so the blend
                // does not add up over frames.
                if (!run.partly) continue;
                for (int row = y; row < last; ++row) layer_.ComposeOver(pixels + std::size_t(row) * w, row, run);
            }
            y = last;
        }
    }

    HDC Dc() const { return page_->Dc(); }

private:
    // Whatever PaintOobeForeground, the blur or the stretch depends on must be here, or a change
    // would keep showing the old picture. The text colour is in it for the close mark.
    struct Key {
        int tab, w, h;
        double scale;
        COLORREF text;
        bool operator==(const Key&) const = default;
    };

    // The blurred background over rows first..end - 1, columns left..right - 1; the plain
    // fill where the page is too small to shrink.
    void Background(std::uint32_t* pixels, int first, int end, int left, int right) {
        const int w = key_.w;
        if (small_.w > 0 && small_.h > 0) {
            stretch_->RowsFromAlong(along_, pixels, w, first, end, left, right);
            return;
        }
        // COLORREF keeps red in the low byte and the canvas keeps blue there, so the two are
        // swapped: 0xF6F0F0 becomes 0xF0F0F6 before the veil.
        const std::uint32_t fill =
            Veiled(GetRValue(pv::kOobeFill) << 16 | GetGValue(pv::kOobeFill) << 8 | GetBValue(pv::kOobeFill));
        for (int y = first; y < end; ++y)
            std::fill(pixels + std::size_t(y) * w + left, pixels + std::size_t(y) * w + right, fill);
    }

    std::uint32_t Veiled(std::uint32_t p) const {
        return veil_[0][p & 0xFF] | std::uint32_t(veil_[1][(p >> 8) & 0xFF]) << 8 |
               std::uint32_t(veil_[2][(p >> 16) & 0xFF]) << 16;
    }

    // The veil over every level of each channel, as the system blends it.
    bool CaptureVeil(HDC dc) {
        pv::MemoryCanvas ramp(dc, 256, 1, pv::MemoryCanvas::Kind::kDib32);
        if (!ramp.Ok()) return false;
        // Pixel v is the grey with all three channels at v; 200, for example, gives 0xC8C8C8. One
        // fill over these 256 pixels then yields the blended result for every level, and byte c of
        // pixel v becomes veil_[c][v].
        for (std::uint32_t v = 0; v < 256; ++v) ramp.Pixels()[v] = v | v << 8 | v << 16;
        FillRectAlpha(ramp.Dc(), 0, 0, 256, 1, 100, 0xAEAEAE);
        GdiFlush();
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v) veil_[c][v] = static_cast<std::uint8_t>(ramp.Pixels()[v] >> (8 * c));
        return true;
    }

    Key key_{};
    std::unique_ptr<pv::MemoryCanvas> page_;
    pv::CapturedLayer layer_;
    std::array<std::array<std::uint8_t, 256>, 3> veil_{};
    ClientSize small_{};
    std::vector<std::uint32_t> smallPixels_;
    std::unique_ptr<pv::BilinearStretch> stretch_;
    pv::BilinearStretch::AlongRows along_;
    Kestrix::Panel::CGaussBlurFilter<double> blur_;
};

OobeFrame gFrame;

}  // namespace

// Prepare calls this twice, over black and over white, so it must draw the same things whatever is
// already in the DC. The panel goes first because the tab text and the button lie on it.
void PaintOobeForeground(HWND window, HDC dc) {
    const ClientSize size = ClientOf(window);
    PaintWelcomePanel(window, dc, size);
    if (gOobeTab == 1) PaintAgreementTab(dc, size);
    if (gOobeTab == 2) PaintChangeLogTab(dc, size);
    DrawFilledButton(dc, size.w - S(280), size.h - S(120), S(200), S(40), kCardFace, L"开始使用", S(18), kInk);
    // The close mark is 40 pixels at any scale, and the mouse handler tests the same unscaled
    // square.
    DrawCrossMark(dc, size.w - 40, 0, 40, 40, 12, pv::PaletteText());
    DrawRectOutline(dc, 0, 0, size.w, size.h, 1, kInk);
}

void DrawOobeFrame(HWND window, HDC dc, int pulse, POINT cursor) {
    const ClientSize size = ClientOf(window);
    if (size.w <= 0 || size.h <= 0) return;
    if (!gFrame.Prepare(window, dc, size)) return;
    gFrame.Draw(pulse, cursor);
    BitBlt(dc, 0, 0, size.w, size.h, gFrame.Dc(), 0, 0, SRCCOPY);
}

void PaintOobePage(HWND window, HDC dc) {
    pv::StepOobePulse(gOobePulse, gOobePulseFalling);
    DrawOobeFrame(window, dc, gOobePulse, CursorInClient(window));
}

void PaintOobeWelcome(HWND window, ID2D1RenderTarget* target) {
    const ClientSize size = ClientOf(window);
    const float s = static_cast<float>(gDpiScale);
    // Painted first and 10 units further right and down than the face of the same size, so it
    // shows as a shadow along the right and bottom edges.
    DrawRoundRectD2D(target, 0xA9A9A9, S(50), S(50), size.w - S(80), size.h - S(80), 12 * s, 0.75f, 0.0f, 0xA9A9A9,
                     0.0f, false);
    DrawRoundRectD2D(target, 0xF4F4F4, S(40), S(40), size.w - S(80), size.h - S(80), 12 * s, 1.0f, 0.0f, 0xF4F4F4,
                     0.0f, false);
    DrawTextD2D(target, L"开始          协议          日志", S(80), S(80), S(320), S(24), 18 * s, kInk, L"Segoe UI",
                1.0f);
    // The tab names are one string spaced out with blanks, and this marker moves 86 units per tab:
    // 75, 161, 247. The hover boxes in HandleOobeMouse use the same steps, so label, marker and
    // hover change together.
    DrawRoundRectD2D(target, 0xFA8E9E, S(gOobeTab * 86 + 75), S(115), S(50), S(5), 2 * s, 1.0f, 0.0f, 0xFA8E9E, 0.0f,
                     false);
    if (gOobeTab == 0) PaintStartTab(target, size);
}

int HandleOobeMouse(HWND window) {
    const ClientSize size = ClientOf(window);
    int result = -1;
    if (gOobeTab == 0) {
        const LinkCard cards[] = {
            {S(80), S(210), size.w - S(160), S(45), pv::DocumentationAddress(L"/oobe/pavolet/")},
            {S(80), S(350), S(120), S(45), pv::SupportPageAddress()},
            {S(230), S(350), S(120), S(45), pv::DocumentationAddress(L"/")},
        };
        for (const LinkCard& card : cards) {
            if (!IsCursorOver(window, card.x, card.y, card.width, card.height)) continue;
            result = 0;
            if (TakeClick()) OpenLink(window, card.address);
        }
    }
    // Hovering a tab is enough to show it.
    for (int i = 0; i < 3; ++i) {
        if (!IsCursorOver(window, S(75 + 86 * i), S(80), S(50), S(40))) continue;
        // A changed tab no longer matches the cached key, so the next frame rebuilds the
        // foreground; nothing is invalidated here because the timer keeps the page repainting.
        gOobeTab = i;
        result = 0;
    }
    if (IsCursorOver(window, size.w - 40, 0, 40, 40)) {
        result = 0;
        if (TakeClick()) {
            RollUpMainWindow();
            ShowWindow(window, SW_HIDE);
            gMainShown = 0;
        }
    }
    if (IsCursorOver(window, size.w - S(280), size.h - S(120), S(200), S(40))) {
        result = 0;
        if (TakeClick()) {
            // Stopped before the switch, so this cannot end a timer that the switch starts.
            KillTimer(window, pv::kTimerRepaint);
            pv::SwitchPage(pv::kPageInit);
            InvalidateRect(window, nullptr, TRUE);
        }
    }
    return result;
}

namespace {

// The page paints itself when no switch is pending: its frame goes straight onto the
// window, without a page-sized buffer made and copied at every frame.
void PaintOobeWindow(HWND window, HDC dc) {
    if (pv::IsPageSwitchPending()) {
        PaintPageWithTransition(window, dc, PaintOobePage, 2, 2);
        return;
    }
    PaintOobePage(window, dc);
    // The direct path skips PaintPageWithTransition, so the state is cleared here.
    gTransitionState = 0;
}

}  // namespace

void RegisterOobePage() {
    RegisterPage({pv::kPageOobe, PaintOobeWindow, 2, 2, true});
    RegisterPageMouseHandler(pv::kPageOobe, [](HWND window, LPARAM) { return HandleOobeMouse(window); });
}
