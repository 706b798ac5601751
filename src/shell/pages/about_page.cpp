/*
 * Shows a credits page over a blurred copy of the window and answers the mouse on it. The first
 * paint takes that copy from the window itself, so it has to run while the earlier page is still
 * on screen. AboutRowButtons works out the link buttons for both the painter and the mouse
 * handler, while the return button and the version text repeat the same numbers in both places and
 * must be changed together. A click arrives as gMouseClicked == 1, and the branch that acts on it
 * sets it back to 0.
 */
#include "shell/pages/about_page.h"

#include <string>

#include "shell/main_window.h"
#include "shell/mouse_dispatch.h"
#include "shell/shell_open.h"
#include "shell/title_bar.h"
#include "shell/web_hosts.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/gauss_blur_filter.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

namespace {

// The credits' addresses, built from the hosts kept in one place.
const std::wstring kAuthorCodePage = pv::CodeHostingAddress(L"/pavolet-team");
const std::wstring kAuthorDonationPage = pv::SupportPageAddress();
const std::wstring kProjectSite = pv::ProjectSiteAddress();
const std::wstring kInterfaceGroupPage = pv::CodeHostingAddress(L"/pavolet-team/interface");
const std::wstring kTestGroupPage = pv::CodeHostingAddress(L"/pavolet-team/testing");
const std::wstring kDocsGroupPage = pv::CodeHostingAddress(L"/pavolet-team/docs");

const wchar_t kVersionText[] = L"v1.0.1 - Total Build 1017";
const wchar_t kSignature[] = L"- Pavolet 工作室 -";
const wchar_t kDonationLabel[] = L"捐助";

constexpr COLORREF kLight = 0xF4F4F4;

}  // namespace

// The rows hold raw pointers into the address strings above, so those strings must be defined
// earlier in this source and stay unmodified while the table is in use.
std::array<AboutEntry, kAboutRowCount> gAboutEntries = {{
    {L"Pavolet 项目组", 0, L"", 1, kAuthorCodePage.c_str(), 1, kAuthorDonationPage.c_str(), 0, L"", 1},
    {L"贡献者", 1, L"感谢所有默默付出的人~", 0, L"", 0, L"", 1, kProjectSite.c_str(), 1},
    {L"界面小组", 1, L"画出了每一个按钮和图标", 1, kInterfaceGroupPage.c_str(), 0, L"", 0, L"", 0},
    {L"测试小组", 1, L"在各种电脑上找出了问题", 1, kTestGroupPage.c_str(), 0, L"", 0, L"", 0},
    {L"文档小组", 1, L"写下了教程与说明", 1, kDocsGroupPage.c_str(), 0, L"", 0, L"", 0},
    {L"废弃测试项目", 1, L"占位符（划掉", 0, L"", 0, L"", 0, L"", 0},
}};

HBITMAP gAboutBackdrop = nullptr;
int gAboutBackdropWidth = 0;
int gAboutBackdropHeight = 0;
BYTE gAboutBackdropValid = 0;
int gAboutVersionClicks = 0;

namespace pv {

// Absent buttons take no room. With a title offset of 40, row 0 has y0 = 120 and its two buttons
// at (280, 152) and (380, 152); row 1 has a subtitle and just its third link, which therefore
// stands at (520, 192).
std::array<AboutButton, 3> AboutRowButtons(int row, int titleOffset, int& count) {
    std::array<AboutButton, 3> buttons{};
    count = 0;
    // A row outside the table gives a count of 0, so a caller's loop over the buttons does not
    // run.
    if (row < 0 || row >= kAboutRowCount) return buttons;
    const AboutEntry& e = gAboutEntries[row];
    const int y0 = titleOffset + 40 + 40 * (row + 1);
    int x = e.hasSubtitle ? 520 : 280;
    auto add = [&](int present, const wchar_t* address, const wchar_t* label, COLORREF colour) {
        if (!present) return;
        buttons[count++] = {x, y0 + 32, address, label, colour};
        x += 100;
    };
    add(e.hasLink1, e.link1, L"Github", 0xFFA658);
    add(e.hasLink2, e.link2, kDonationLabel, 0xDB6182);
    add(e.hasLink3, e.link3, L"转到页面", 0xC67200);
    return buttons;
}

}  // namespace pv

namespace {

// The window's current content, blurred once and kept for the rest of the run.
void TakeBackdrop(HWND window, int w, int h) {
    // An empty client area, like a failed bitmap below, leaves gAboutBackdropValid at 0, so the
    // next paint tries again.
    if (w <= 0 || h <= 0) return;
    pv::WindowDc windowDc(window);
    std::uint32_t* pixels = nullptr;
    pv::GdiBitmap bitmap(pv::CreateDib32(windowDc.Get(), w, h, &pixels));
    if (!bitmap) return;
    {
        // This block ends the bitmap's selection before the filter works on its pixels; a bitmap
        // can be selected into one DC at a time, and PaintBackdrop selects it into another later.
        pv::MemoryDc copy(windowDc.Get());
        pv::SelectedObject use(copy.Get(), bitmap.Get());
        BitBlt(copy.Get(), 0, 0, w, h, windowDc.Get(), 0, 0, SRCCOPY);
    }
    // GDI may still hold the copy in its batch; the flush puts the pixels in memory before the
    // filter reads them directly.
    GdiFlush();
    Kestrix::Panel::CGaussBlurFilter<double> filter;
    filter.multithread = 1;
    filter.threadCount = 4;
    filter.Init(3.5);
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
    filter.Filter(bytes, bytes, w, h, 32);
    if (gAboutBackdrop) DeleteObject(gAboutBackdrop);
    // Ownership moves to the global here, otherwise the wrapper would delete the bitmap on return.
    gAboutBackdrop = bitmap.Release();
    gAboutBackdropWidth = w;
    gAboutBackdropHeight = h;
    gAboutBackdropValid = 1;
}

void PaintBackdrop(HWND window, HDC dc, int w, int h) {
    if (!gAboutBackdropValid) TakeBackdrop(window, w, h);
    if (!gAboutBackdrop) return;
    pv::MemoryDc source(dc);
    pv::SelectedObject use(source.Get(), gAboutBackdrop);
    // The picture keeps the size the window had when it was taken, so it is stretched to the
    // present one. HALFTONE requires the brush origin to be set again after the mode.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, w, h, source.Get(), 0, 0, gAboutBackdropWidth, gAboutBackdropHeight, SRCCOPY);
}

void PaintRow(HDC dc, int row, int titleOffset) {
    const AboutEntry& e = gAboutEntries[row];
    const int y0 = titleOffset + 40 + 40 * (row + 1);
    DrawTextAlignedWithFont(dc, 40, y0, 420, 80, e.title, 20, L"Segoe UI", 0, kLight);
    if (e.hasSubtitle) DrawTextAlignedWithFont(dc, 280, y0, 420, 80, e.subtitle, 20, L"Segoe UI", 0, pv::PaletteTone30());
    int count = 0;
    const auto buttons = pv::AboutRowButtons(row, titleOffset, count);
    for (int i = 0; i < count; ++i)
        DrawTranslucentButton(dc, buttons[i].x, buttons[i].y, 80, 22, buttons[i].colour, buttons[i].label);
}

bool PointIn(HWND window, LPARAM lParam, int x, int y, int cx, int cy) {
    RECT unused{};
    return IsMessagePointInRect(window, x, y, cx, cy, &unused, lParam) == 1;
}

}  // namespace

void PaintAboutPage(HWND window, HDC dc) {
    if (!pv::IsPageSwitchPending()) {
        PaintDoubleBuffered(window, dc, PaintAboutPageContent);
    } else {
        PaintWithThreadedTransition(window, dc, PaintAboutPageContent);
        // Done after the transition has run, since from here on the two variables name the same
        // page.
        gPreviousPage = gCurrentPage;
    }
    gTransitionState = 0;
}

void PaintAboutPageContent(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    const int t = gTitleOffset;
    PaintBackdrop(window, dc, w, h);
    FillRectAlpha(dc, 0, 0, w, h, 180, 0x332A25);
    FillRectAlpha(dc, 0, h - 150, w, 150, 50, 0x150C07);
    // This band lies behind row 0: it spans t + 105 to t + 140, and the buttons of that row span t
    // + 112 to t + 134.
    FillRectAlpha(dc, 30, t + 105, w - 60, 35, 50, pv::PaletteText());
    DrawTextAlignedWithFont(dc, 40, t + 20, 420, 80, L"关于 Pavolet", 40, L"Segoe UI", 0, kLight);
    for (int row = 0; row < kAboutRowCount; ++row)
        if (gAboutEntries[row].visible) PaintRow(dc, row, t);
    DrawTextAlignedWithFont(dc, w / 2 - 230, h - 120, 460, 40, kVersionText, 30, L"Segoe UI", 0, pv::PaletteTone30());
    DrawTextAlignedWithFont(dc, w / 2 - 150, h - 80, 270, 42, kSignature, 30, L"Segoe UI", 0, pv::PaletteTone30());
    DrawTranslucentButton(dc, w - 160, h - 80, 140, 40, 0x9CBC1A, L"返回");
}

int HandleAboutMouse(HWND window, LPARAM lParam, const RECT& client) {
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (PointIn(window, lParam, w - 160, h - 80, 140, 40) && gMouseClicked == 1) {
        gMouseClicked = 0;
        pv::SwitchPage(pv::kPageInit);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    // Hidden rows are skipped as in the painter, so a button that is not drawn cannot be clicked.
    // A row's height on the page comes from its number, so revealing rows moves none of the
    // others.
    for (int row = 0; row < kAboutRowCount; ++row) {
        if (!gAboutEntries[row].visible) continue;
        int count = 0;
        const auto buttons = pv::AboutRowButtons(row, gTitleOffset, count);
        for (int i = 0; i < count; ++i) {
            if (!PointIn(window, lParam, buttons[i].x, buttons[i].y, 80, 22)) continue;
            if (gMouseClicked == 1) {
                gMouseClicked = 0;
                if (gShellOpen) gShellOpen(gMainWindow, L"open", buttons[i].address, nullptr, SW_SHOW);
            }
            // The cursor on a button ends the search even without a click; buttons are 80 wide and
            // 100 apart, so no other one in the row can match.
            return 0;
        }
    }
    if (PointIn(window, lParam, w / 2 - 230, h - 120, 460, 40) && gMouseClicked == 1) {
        gMouseClicked = 0;
        // The count is not reset here, so the five clicks may be spread over several visits, and
        // further clicks just set the same flags again.
        if (++gAboutVersionClicks >= 5)
            for (AboutEntry& e : gAboutEntries) e.visible = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    return 0;
}

void RegisterAboutPage() {
    RegisterPage({pv::kPageAbout, PaintAboutPage, 0, 0, true});
    RegisterPageMouseHandler(pv::kPageAbout, [](HWND window, LPARAM point) {
        RECT client{};
        GetClientRect(window, &client);
        return HandleAboutMouse(window, point, client);
    });
}
