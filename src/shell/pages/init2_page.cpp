/*
 * Paints a Direct2D home page and keeps the notifications added while the program runs. Each paint
 * resets the container and the two filing lists, draws the slate, sorts the fixed and the added
 * notifications into bars and blocks, then places and draws them, bars above blocks. A click on a
 * bar can put a new bar at the front of the shared list or switch back to the "Init" page, and
 * then asks for a repaint. The layout step relies on the container, target, client width and grid
 * that the same paint has set beforehand.
 */
#include "shell/pages/init2_page.h"

#include "shell/mouse_dispatch.h"
#include "shell/pages/tip_panel.h"
#include "ui/app_window.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/drawing/palette.h"
#include "ui/util/text_util.h"
#include "ui/windows/input_box.h"
#include "ui/windows/page_table.h"
#include "ui/windows/page_transitions.h"

KestrixControlContainer gInit2Container;
// Borrowed from the paint in progress; each paint sets it anew before a control is drawn.
ID2D1RenderTarget* gInit2Target = nullptr;
std::vector<std::shared_ptr<NewUINotification>> gInit2Notifications;
Init2GridLayout Init2Grid;

namespace {

constexpr wchar_t kNotificationTitle[] = L"通知";
constexpr wchar_t kNestedText[] = L"是一条通知里的通知w";

struct Init2Page {
    SortSlate slate;
    std::vector<std::shared_ptr<NewUINotification>> fixed;  // welcome, demo, four blocks
    // Raw pointers into fixed and gInit2Notifications, which own the objects; both lists are
    // emptied at the start of every paint.
    std::vector<NewUINotification*> bars;                   // filed for the current paint
    std::vector<NewUINotification*> blocks;
    HWND window = nullptr;
    int clientWidth = 0;
};

Init2Page& Page() {
    static Init2Page page;
    return page;
}

void Repaint(HWND window, BOOL erase) {
    if (window) InvalidateRect(window, nullptr, erase);
}

// A bar whose click adds another of its kind.
std::shared_ptr<NewUINotification> NestedBar(const std::wstring& text, HWND window) {
    // The lambda calls NestedBar only when clicked, so each click makes one more bar instead of
    // recursing without end.
    return std::make_shared<NewUINotification>(kNotificationTitle, text, [window] {
        auto inner = NestedBar(kNestedText, window);
        inner->Enter();
        gInit2Notifications.insert(gInit2Notifications.begin(), inner);
        Repaint(window, FALSE);
    });
}

// Leaving the page mid-hover: no paint of it will bring the frames to rest, so they give
// their shares of gAnimationCount back now.
void SettleAnimations() {
    Init2Page& p = Page();
    pv::tarnel::StopAnimation(p.slate.frame, p.slate.animating);
    for (auto& n : p.fixed) pv::tarnel::StopAnimation(n->frame, n->animating);
    for (auto& n : gInit2Notifications) {
        pv::tarnel::StopAnimation(n->frame, n->animating);
        // Ends the slide as well, so a bar cut off midway stands at its resting place on the next
        // visit.
        n->entering = 0;
    }
}

void MakeFixedNotifications(HWND window) {
    auto& fixed = Page().fixed;
    // Made once; later paints reuse the same objects and with them their hover frames.
    if (!fixed.empty()) return;
    fixed.push_back(std::make_shared<NewUINotification>(L"欢迎!", L"您可以点击这里回到旧版界面~", [] {
        SettleAnimations();
        gPreviousPage = gCurrentPage;
        gCurrentPage = pv::kPageInit;
        Repaint(gMainWindow, TRUE);
    }));
    fixed.push_back(std::make_shared<NewUINotification>(
        L"QwQ", L"我是newUINotification控件!\n您可以点这里新建一个通知~", [] { AddDemoNotification(gMainWindow); }));
    for (int i = 0; i < 4; ++i)
        fixed.push_back(std::make_shared<NewUINotification>(NotificationBlock{
            [] { MessageBoxW(nullptr, L"", L"", MB_OK); }, Init2RectCallback, L"QwQ", L"QwQ"}));
    (void)window;
}

}  // namespace

void Init2RectCallback(HWND, ID2D1RenderTarget* target, int x, int y, int width, int height) {
    FillRectD2D(target, 0xD19884, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                static_cast<float>(height), 1.0f);
}

void PlaceSortSlateInGrid(Kestrix::KestrixControl* control) { gInit2Container.PlaceInGrid(control); }

void FileNotification(NewUINotification* notification) {
    if (!notification) return;
    if (notification->style == L"bar")
        Page().bars.push_back(notification);
    else
        Page().blocks.push_back(notification);
}

void LayoutNotifications() {
    Init2Page& p = Page();
    const int w = p.clientWidth;
    const int n = static_cast<int>(p.bars.size());
    for (int i = 0; i < n; ++i) {
        NewUINotification* bar = p.bars[i];
        bar->cardX = 115;
        // 75 pixels of bar and 20 of gap: the third bar, i = 2, starts at 270.
        bar->cardY = 80 + 95 * i;
        bar->cardWidth = w - 140;
        bar->cardHeight = 75;
        bar->AttachAndDraw(gInit2Container.window, gInit2Target);
        gInit2Container.controlRefs.push_back(bar);
    }
    // With two bars b0 is 190, so the blocks start at 190 + 80 = 270, 20 pixels below the second
    // bar's end at 250. Without bars they start at 80.
    const int b0 = n > 0 ? 80 + 95 * (n - 1) + 15 : 0;
    const Init2GridLayout& g = Init2Grid;
    for (int k = 0; k < static_cast<int>(p.blocks.size()); ++k) {
        NewUINotification* block = p.blocks[k];
        // Blocks fill row by row: with 3 columns, k = 4 falls in column 1 of row 1. columns starts
        // at 1 and Init2GridFor does not bring it lower, so the division is defined.
        const int c = k % g.columns, r = k / g.columns;
        block->cardX = 115 + (g.cellWidth + 25) * c;
        block->cardY = (260 + 25) * r + 80 + b0;
        block->cardWidth = g.cellWidth;
        block->cardHeight = 260;
        block->AttachAndDraw(gInit2Container.window, gInit2Target);
        gInit2Container.controlRefs.push_back(block);
    }
}

void PaintInit2Page(HWND window, ID2D1RenderTarget* target) {
    Init2Page& p = Page();
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // No DC is given, because the controls of this page draw on the Direct2D target.
    gInit2Container.Reset(window, nullptr);
    gInit2Target = target;
    p.window = window;
    p.clientWidth = w;
    p.bars.clear();
    p.blocks.clear();

    FillRectD2D(target, pv::PaletteColor(), 0, 0, static_cast<float>(w), static_cast<float>(h), 1.0f);
    p.slate.slateX = 25;
    p.slate.slateY = 25;
    p.slate.slateWidth = 55;
    p.slate.slateHeight = h - 50;
    PlaceSortSlateInGrid(&p.slate);
    p.slate.AttachAndDraw(window, target);
    gInit2Container.controlRefs.push_back(&p.slate);
    DrawTextWeightD2D(target, L"主页", 115, 25, 100, 30, 24, pv::PaletteText(), L"Segoe UI", 1.0f, 400);

    // The old column count goes back in, since widths beyond the last limit keep it.
    Init2Grid = Init2GridFor(w, Init2Grid.columns);
    MakeFixedNotifications(window);
    // The fixed ones are filed first, so added bars come below the welcome and demo bars, the
    // newest uppermost among them.
    for (auto& fixed : p.fixed) FileNotification(fixed.get());
    for (std::size_t i = 0; i < gInit2Notifications.size(); ++i) {
        gInit2Notifications[i]->index = static_cast<int>(i);
        FileNotification(gInit2Notifications[i].get());
    }
    LayoutNotifications();
}

void AddNotificationFromAnswer(HWND window, const std::wstring& answer) {
    if (CountLines(answer.c_str()) > 2) {
        ShowTipPanel(window, kInit2TipTitle, kInit2TooManyLines);
        return;
    }
    const std::wstring text = answer.empty() || answer == kEditDialogCancelled ? L" " : answer;
    auto bar = NestedBar(text, window);
    bar->Enter();
    gInit2Notifications.insert(gInit2Notifications.begin(), bar);
    Repaint(window, FALSE);
}

void AddDemoNotification(HWND window) {
    ShowEditDialog(window, nullptr, 0, 1, L"这是一个通知w", 0, 0, 0);
    // Null is tested first, because building a std::wstring from a null pointer is undefined
    // behaviour.
    const bool cancelled = !gEditDialogResult || std::wstring(gEditDialogResult) == kEditDialogCancelled;
    std::wstring answer = cancelled ? std::wstring(kEditDialogCancelled) : gEditDialogText;
    // The multi-line box answers with CR LF line ends.
    ReplaceAll(answer, L"\r\n", L"\n");
    AddNotificationFromAnswer(window, answer);
}

void RegisterInit2Page() {
    // The DC goes unused; DrawWithHwndTarget supplies the render target that PaintInit2Page draws
    // on.
    RegisterPage({pv::kPageInit2, [](HWND hwnd, HDC) { DrawWithHwndTarget(hwnd, PaintInit2Page); }, 0, 0, true});
    RegisterPageMouseHandler(pv::kPageInit2, [](HWND, LPARAM) { return gInit2Container.Dispatch(); });
}
