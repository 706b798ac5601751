/*
 * Shows the credits in a child window that covers the main window's client area, with the
 * sponsors' list below the cards when gCreatorsShowSponsors is 1. That flag has to be set before
 * OpenCreatorsPanel, which uses it to decide on the download, and the painter reads it again. The
 * window is created anew at each opening, while its TarnelWindow object and controls are made once
 * and reused. Horizontal mouse movement invalidates the window, and the paint that follows reads
 * the cursor and shifts the cards.
 */
#include "shell/pages/creators_panel.h"

#include <array>
#include <memory>

#include "shell/launch_router.h"
#include "shell/sponsors.h"
#include "shell/title_bar_buttons.h"
#include "shell/web_hosts.h"
#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_label.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/tarnel_window.h"

BYTE gCreatorsShowSponsors = 0;
// The object outlives its window, so a non-null pointer does not mean that the panel is open;
// CreatorsPanelWindow tells.
TarnelWindow* gCreatorsWindow = nullptr;

namespace {

using Kestrix::tarnel::TarnelButton;
using Kestrix::tarnel::TarnelText;

// An entry's position in the table decides its place on the page: the first four form the upper
// row, the last four the lower. A line break in the role splits it over two lines.
struct Contributor {
    COLORREF accent;
    const wchar_t* name;
    const wchar_t* role;
};

// The project's own credits, as on the about page.
constexpr std::array<Contributor, 8> kContributors = {{
    {0xFB8BA3, L"Pavolet 项目组", L"项目发起与维护\n主程序与组件"},
    {0xFBB158, L"界面小组", L"按钮、图标与动画\n主窗口的每一页"},
    {0x388DF0, L"测试小组", L"在各种电脑上找出问题\n从旧系统到新系统"},
    {0xFFD982, L"文档小组", L"教程与说明\n组件文档的写法"},
    {0x4E5FEB, L"组件小组", L"便签、日历与时钟\n专注空间"},
    {0xD5C675, L"我的世界小组", L"箱子、快捷栏与床\n计分板"},
    {0xB67527, L"脚本小组", L"脚本宿主与接口\n示例脚本"},
    {0x5CA6EB, L"贡献者", L"感谢所有默默付出的人~\n以及每一位赞助者"},
}};

constexpr wchar_t kSponsorsFooter[] = L"© Pavolet 工作室 · 感谢所有开发者与赞助者的支持!";
constexpr wchar_t kDevelopersFooter[] = L"© Pavolet 工作室 · 本页列出了本程序的开发者";

// Shared with the panel, which is handed the same objects at each paint rather than new ones.
struct CreatorsControls {
    std::shared_ptr<TarnelButton> back = Kestrix::tarnel::MakeTarnelButton();
    std::shared_ptr<TarnelButton> support = Kestrix::tarnel::MakeTarnelButton();
    std::shared_ptr<TarnelText> sponsorList = std::make_shared<TarnelText>();
};
CreatorsControls* gCreatorsControls = nullptr;  // made with the window, kept for the run

void OpenSupportPage() {
    // Kept in a named local so that the pointer from c_str() stays valid until the launch call
    // returns.
    const std::wstring address = pv::SupportPageAddress();
    LaunchRequest request;
    request.command = address.c_str();
    // The panel's parent is the main window. With no panel open both calls give null.
    request.hwnd = GetParent(CreatorsPanelWindow());
    RunLaunchCommand(request);
}

void PaintCreatorsPageCallback(HWND window, ID2D1RenderTarget* target) { PaintCreatorsPage(window, target); }

int gLastParallaxX = -1;  // the cursor's client x of the last paint

// The tarnel window's own handling, and a repaint when the cursor moves the cards.
LRESULT HandleCreatorsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = gCreatorsWindow->HandleMessage(window, message, wParam, lParam);
    // The cards follow the horizontal position alone, so purely vertical movement costs no
    // repaint. The cast keeps negative positions negative.
    if (message == WM_MOUSEMOVE && static_cast<short>(LOWORD(lParam)) != gLastParallaxX)
        InvalidateRect(window, nullptr, FALSE);
    return result;
}

}  // namespace

void ConnectCreatorsPanel() {
    gTitleBarHooks.openCreatorsPanel = [](HWND window) {
        // The title bar's way in is the developers' view, so the flag a sponsors' view may have
        // left at 1 is cleared first.
        gCreatorsShowSponsors = 0;
        OpenCreatorsPanel(window);
    };
}

HWND CreatorsPanelWindow() {
    // The stored handle can outlast its window, for instance after the back button closed it,
    // hence the IsWindow test.
    if (!gCreatorsWindow || !gCreatorsWindow->hwnd || !IsWindow(gCreatorsWindow->hwnd)) return nullptr;
    return gCreatorsWindow->hwnd;
}

void RefreshCreatorsPanel() {
    // With no panel open this does nothing, so callers need not check first.
    if (HWND panel = CreatorsPanelWindow()) InvalidateRect(panel, nullptr, FALSE);
}

void OpenCreatorsPanel(HWND mainWindow) {
    // Both objects are made together and kept, which lets the painter use them without a null
    // check.
    if (!gCreatorsWindow) {
        gCreatorsWindow = new TarnelWindow;
        gCreatorsControls = new CreatorsControls;
    }
    // One panel at a time: a second opening replaces the first.
    if (HWND open = CreatorsPanelWindow()) DestroyWindow(open);
    // The thread gets the main window, since the new panel does not exist yet.
    if (gCreatorsShowSponsors == 1) StartDetachedThread(FetchAllSponsorsThread, mainWindow);
    RECT client{};
    GetClientRect(mainWindow, &client);
    TarnelWindow& panel = *gCreatorsWindow;
    panel.Init(0, 0, client.right, client.bottom, kCreatorsClassName, L"Creators");
    // Registered before Create, because a window already receives messages while it is being
    // created.
    gTarnelHandlers[kCreatorsClassName] = HandleCreatorsMessage;
    panel.hInstance = GetModuleHandleW(nullptr);
    panel.paintFunction = PaintCreatorsPageCallback;
    panel.frameMode = 1;
    panel.notifyMainWindow = 0;
    // Shown without activation, so the main window keeps the focus.
    panel.showCommand = SW_SHOWNOACTIVATE;
    if (panel.Create() != 1 || !panel.hwnd) return;
    // A child window, so that it moves, shows and clips with the main window.
    const LONG_PTR style = GetWindowLongPtrW(panel.hwnd, GWL_STYLE);
    // SetParent does not change styles, so WS_POPUP is exchanged for WS_CHILD beforehand.
    SetWindowLongPtrW(panel.hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    SetParent(panel.hwnd, mainWindow);
    // Position 0, 0 now counts from the main window's client corner. SWP_FRAMECHANGED makes the
    // new style take effect on the frame.
    SetWindowPos(panel.hwnd, HWND_TOP, 0, 0, client.right, client.bottom, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    RedrawWindow(panel.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// All inner measures follow from h. A card 130 high gets an accent bar of about 43, a name in size
// 18.3 and a role text in size 13 that starts 68 below the top edge.
void PaintContributorCard(ID2D1RenderTarget* target, COLORREF accent, int x, int y, int w, int h, const wchar_t* name,
                          const wchar_t* role) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    DrawRoundRectD2D(target, pv::PaletteTone30(), fx, fy, static_cast<float>(w), static_cast<float>(h), 20, 1.0f, 0,
                     0, 0, false);
    DrawRoundRectD2D(target, accent, fx + 10, fy + 10, static_cast<float>(w - 20), h / 3.0f, 20, 1.0f, 0, 0, 0,
                     false);
    // The fixed size for low cards keeps the font size above zero: at a height of 75 the formula
    // would give 0.
    const float nameSize = h / 3 < 28 ? 2.0f : h / 3.0f - 25;
    DrawTextSemiboldD2D(target, name, fx + 20, fy + 20, static_cast<float>(w - 20), h / 3.0f, nameSize,
                        pv::PaletteText(), 1.0f);
    const float roleSize = h < 30 ? 2.0f : h / 10.0f;
    DrawTextWeightD2D(target, role, x + 20, y + h / 3 + 25, w - 20, h / 3, roleSize, pv::PaletteText(), L"Segoe UI",
                      0.85f, 400);
}

void PaintCreatorsPage(HWND window, ID2D1RenderTarget* target) {
    RECT client{};
    GetClientRect(window, &client);
    // A scale that is not yet set counts as 1, which avoids a division by zero.
    const double s = gDpiScale > 0 ? gDpiScale : 1.0;
    const int width = static_cast<int>(client.right / s), height = static_cast<int>(client.bottom / s);
    FillRectD2D(target, pv::PaletteColor(), 0, 0, static_cast<float>(width), static_cast<float>(height), 1.0f);

    TarnelWindow& host = *gCreatorsWindow;
    host.panel->Attach(window, target);
    CreatorsControls& controls = *gCreatorsControls;
    // The close is posted, not carried out here, so the click handler finishes before the window
    // goes away.
    controls.back->Set(25, 40, 100, 40, L"返回", pv::PaletteTone10(), 15, pv::PaletteText(),
                       [window] { PostMessageW(window, WM_CLOSE, 0, 0); });
    host.panel->Add(controls.back);

    POINT cursor{};
    // The cursor is asked for directly because paints also come without a mouse message, as from
    // RefreshCreatorsPanel.
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    gLastParallaxX = cursor.x;
    // At a scale of 1, a client width of 1100 and the cursor at 600, this is 200 - 50 + 550 - 350
    // = 350. Three pixels of cursor movement shift the upper row by one, and the lower row moves a
    // tenth faster.
    const double base = (cursor.x / 3.0) / s - 50 * s + (client.right / 2.0) / s - 350 * s;
    const double second = 1.1 * base;
    // Each offset leaves a gap of 25 after the card before it: the first ends at -30 + 260 = 230
    // and the next starts at 255.
    const struct {
        double offset;
        int width;
        bool firstRow;
    } places[8] = {{-30, 260, true}, {255, 220, true}, {500, 240, true}, {765, 220, true},
                   {20, 220, false}, {265, 240, false}, {530, 220, false}, {775, 220, false}};
    // The index also runs over places, so a ninth contributor would need a ninth place. The rows
    // start at 105 and 260, which with cards 130 high leaves 25 between them.
    for (size_t i = 0; i < kContributors.size(); ++i) {
        const auto& place = places[i];
        const int x = static_cast<int>((place.firstRow ? base : second) + place.offset);
        PaintContributorCard(target, kContributors[i].accent, x, place.firstRow ? 105 : 260, place.width, 130,
                             kContributors[i].name, kContributors[i].role);
    }

    const wchar_t* footer = kDevelopersFooter;
    if (gCreatorsShowSponsors == 1) {
        controls.support->Set(140, 40, 100, 40, L"支持一下", 0xC85C6C, 15, pv::PaletteText(), OpenSupportPage);
        host.panel->Add(controls.support);
        // The list from its top edge down to the footer.
        TarnelText& list = *controls.sponsorList;
        // Taken again at each paint, so a text that arrives later appears with the next repaint.
        list.caption = gAllSponsorsText;
        list.color = pv::PaletteText();
        list.fontSize = 15.0f;
        list.textX = 25;
        list.textWidth = width - 50;
        // On a page 700 high the list is 220 high and textY is 410 - 110 + 10 = 310.
        list.textHeight = height - 70 - 410;
        list.textY = 410 - list.textHeight / 2 + 10;
        host.panel->Add(controls.sponsorList);
        footer = kSponsorsFooter;
    }
    // The two footer lines are 24 high and start 60 and 36 above the bottom, so they meet without
    // overlapping.
    DrawTextFontD2D(target, footer, 0, static_cast<float>(height - 60), static_cast<float>(width), 24, 16,
                    pv::PaletteText(), L"Segoe UI", 0.8f, 1);
    DrawTextFontD2D(target, kCreatorsVersionText, 0, static_cast<float>(height - 36), static_cast<float>(width), 24,
                    16, pv::PaletteText(), L"Segoe UI", 0.8f, 1);
}
