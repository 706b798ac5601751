#include "shell/pages/oobe_page.h"

#include <d2d1.h>

#include <string>

#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"
#include "shell/pages/oobe_pulse.h"
#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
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

// A RoundRect with a 2-pixel pen and a brush of one colour.
void DrawBlob(HDC dc, int x, int y, int side, int ellipse, COLORREF colour) {
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
    pv::GdiBrush brush(CreateSolidBrush(colour));
    pv::SelectedObject usePen(dc, pen.Get());
    pv::SelectedObject useBrush(dc, brush.Get());
    RoundRect(dc, x, y, x + side, y + side, ellipse, ellipse);
}

void FillSquare(HDC dc, int x, int y, int side, COLORREF colour) {
    pv::GdiBrush brush(CreateSolidBrush(colour));
    RECT area{x, y, x + side, y + side};
    FillRect(dc, &area, brush.Get());
}

void PaintBlobs(HWND window, HDC dc, int p) {
    DrawBlob(dc, S(600 - p), S(100 - p), S(p + 80), S(100), 0xF5D096);
    DrawBlob(dc, S(500 - p), 0, S(p + 210), S(100), 0xFDC3A7);
    DrawBlob(dc, S(800), S(360 - p), S(p + 190), S(190), 0xFBC2A5);
    DrawBlob(dc, S(200 - p), S(270), S(p + 200), S(100), 0xFBC2A5);
    FillSquare(dc, S(300), S(310 - p), S(p + 300), 0xD87F9E);
    const POINT cursor = CursorInClient(window);
    DrawBlob(dc, cursor.x - 65, cursor.y - 65, S(130), S(190), 0xFFFFFF);
}

// Shrinks the whole page 16 times, blurs it and stretches it back.
void BlurWholePage(HDC dc, ClientSize size) {
    HBITMAP blurred = BlurAreaToBitmapSigma(dc, 0, 0, size.w, size.h, 16, true, true, 6 * gDpiScale);
    if (!blurred) return;
    pv::MemoryDc source(dc);
    pv::SelectedObject use(source.Get(), blurred);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, size.w, size.h, source.Get(), 0, 0, size.w / 16, size.h / 16, SRCCOPY);
}

// The panel goes onto a layer of its own and is blended on, so the blurred page around
// it never depends on what the render target does with the pixels it did not draw.
void PaintWelcomePanel(HWND window, HDC dc, ClientSize size) {
    pv::MemoryCanvas layer(dc, size.w, size.h, pv::MemoryCanvas::Kind::kDib32);
    if (!layer.Ok()) return;
    DrawWithDcTarget(window, layer.Dc(), PaintOobeWelcome);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 0, 0, size.w, size.h, layer.Dc(), 0, 0, size.w, size.h, blend);
}

void PaintAgreementTab(HDC dc, ClientSize size) {
    DrawTextAlignedWithFont(dc, S(80), S(140), S(300), S(30), kAgreementTitle, S(18), L"Microsoft YaHei UI Black", 0,
                            0x232323);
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
    DrawLinkCard(target, S(80), S(120), L"\xF08A", 0x7773FF, L"立即发电", 140);
    DrawLinkCard(target, S(230), S(120), L"\xF27B", 0xEF892D, L"官方文档", 140);
}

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

}  // namespace

void PaintOobePage(HWND window, HDC dc) {
    const ClientSize size = ClientOf(window);
    pv::StepOobePulse(gOobePulse, gOobePulseFalling);
    FillClientRect(window, dc, 0xF6F0F0);
    PaintBlobs(window, dc, gOobePulse);
    BlurWholePage(dc, size);
    FillRectAlpha(dc, 0, 0, size.w, size.h, 100, 0xAEAEAE);
    PaintWelcomePanel(window, dc, size);
    if (gOobeTab == 1) PaintAgreementTab(dc, size);
    if (gOobeTab == 2) PaintChangeLogTab(dc, size);
    DrawFilledButton(dc, size.w - S(280), size.h - S(120), S(200), S(40), kCardFace, L"开始使用", S(18), kInk);
    DrawCrossMark(dc, size.w - 40, 0, 40, 40, 12, pv::PaletteText());
    DrawRectOutline(dc, 0, 0, size.w, size.h, 1, kInk);
}

void PaintOobeWelcome(HWND window, ID2D1RenderTarget* target) {
    const ClientSize size = ClientOf(window);
    const float s = static_cast<float>(gDpiScale);
    DrawRoundRectD2D(target, 0xA9A9A9, S(50), S(50), size.w - S(80), size.h - S(80), 12 * s, 0.75f, 0.0f, 0xA9A9A9,
                     0.0f, false);
    DrawRoundRectD2D(target, 0xF4F4F4, S(40), S(40), size.w - S(80), size.h - S(80), 12 * s, 1.0f, 0.0f, 0xF4F4F4,
                     0.0f, false);
    DrawTextD2D(target, L"开始          协议          日志", S(80), S(80), S(320), S(24), 18 * s, kInk, L"Segoe UI",
                1.0f);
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
            KillTimer(window, pv::kTimerRepaint);
            pv::SwitchPage(pv::kPageInit);
            InvalidateRect(window, nullptr, TRUE);
        }
    }
    return result;
}

void RegisterOobePage() {
    RegisterPage({pv::kPageOobe, PaintOobePage, 2, 2, false});
    RegisterPageMouseHandler(pv::kPageOobe, [](HWND window, LPARAM) { return HandleOobeMouse(window); });
}
