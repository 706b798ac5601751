/*
 * Fills two tabs of the gallery with cards whose entries create widgets or open further menus.
 * RegisterGalleryTabs enters a painter and a mouse handler for each tab; the painter makes its
 * cards on first use, then lays them out again in the tab's container at each paint. The mouse
 * handler is given that same container, so it works on what the last paint placed there. Entries
 * run through std::function callbacks, two of them through gGalleryHooks.
 */
#include "shell/pages/gallery_tabs.h"

#include "shell/launch_router.h"
#include "shell/pages/category_page.h"
#include "shell/pages/gallery_layout.h"
#include "shell/pages/init_page.h"
#include "shell/pages/sponsor_card.h"
#include "shell/settings.h"
#include "shell/title_bar.h"
#include "ui/util/hooks.h"
#include "widgets/calendars/calendar_window.h"
#include "widgets/notes/note_creation.h"
#include "widgets/placement/placement_overlay.h"

// One container per tab, so painting one tab leaves the other's controls alone.
KestrixControlContainer gTimeTabControls;
KestrixControlContainer gCommonTabControls;
// Null until MakeTimeCards or MakeCommonCards runs; nothing here deletes the cards, so the
// containers may keep plain pointers to them.
CubeGrid* gCalendarCard = nullptr;
CubeGrid* gTimeCard = nullptr;
CubeGrid* gNoteCard = nullptr;
CubeGrid* gMinecraftCard = nullptr;
GalleryHooks gGalleryHooks;

namespace {

// The hook is read when the entry is clicked, not when the card is made, so it may be set after
// the first paint. The 0 is there because entries return int.
int ShowHotbarEntry() {
    pv::CallHook("showHotbar", gGalleryHooks.showHotbar);
    return 0;
}

int LoadScoreBoardEntry() {
    // The 1 asks for the scoreboard to be loaded shown.
    pv::CallHook("loadScoreBoard", gGalleryHooks.loadScoreBoard, 1);
    return 0;
}

int MinecraftListEntry() {
    ShowMinecraftWidgetList();
    return 0;
}

struct Entry {
    const wchar_t* text;
    std::function<int()> run;
};

ListPanelDescriptor EntriesOf(std::initializer_list<Entry> entries) {
    ListPanelDescriptor items;
    // Rows are numbered from 1 and slot 0 is left as it was. The lists in use hold one to six
    // entries, and their order is the row order.
    int i = 1;
    for (const Entry& e : entries) {
        items.itemTexts[i] = e.text;
        items.itemCallbacks[i] = e.run;
        ++i;
    }
    return items;
}

// The null checks make repeated paints reuse the cards. Both calendar entries call
// CreateNewCalendar and differ in its argument alone.
void MakeTimeCards() {
    if (!gCalendarCard)
        gCalendarCard = new CubeGrid(PaintCalendarPreview, L"日历本", L"提供基本日期功能~",
                                     EntriesOf({{L"渐变日历本", [] { return CreateNewCalendar(nullptr); }},
                                                {L"磨砂日历本", [] { return CreateNewCalendar(L"Limpid"); }}}));
    if (!gTimeCard)
        gTimeCard = new CubeGrid(PaintTimePreview, L"时间", L"是时间显示!\n未来还可能更新喔~",
                                 EntriesOf({{L"时间组件", PlaceNewClock}}));
}

void MakeCommonCards() {
    if (!gNoteCard)
        gNoteCard = new CubeGrid(PaintNotePreview, L"便签纸", L"不仅仅是便签纸~\n是不可少的交互核心!",
                                 EntriesOf({{L"新建便签纸", RequestNewCardPaper1},
                                            {L"新建文本贴纸",
                                             [] {
                                                 ShowTextStickerMenu();
                                                 return 0;
                                             }},
                                            {L"更多选项", [] {
                                                 ShowPaperNoteMenu();
                                                 return 0;
                                             }}}));
    if (!gMinecraftCard)
        gMinecraftCard = new CubeGrid(PaintMinecraftPreview, L"Minecraft组件", L"与Minecraft\n相关的主题组件.",
                                      EntriesOf({{L"箱子(更多)",
                                                  [] {
                                                      ShowChestCardMenu();
                                                      return 0;
                                                  }},
                                                 {L"桌面物品栏", ShowHotbarEntry},
                                                 {L"桌面计分板", LoadScoreBoardEntry},
                                                 {L"工作台点击域", RequestNewCardMcCrafting},
                                                 {L"更多选项", MinecraftListEntry}}));
}

// Both cards must exist already, as they are dereferenced without a check.
void PaintGalleryTab(HWND window, HDC dc, int tab, KestrixControlContainer& container, CubeGrid* first,
                     CubeGrid* second) {
    RECT client{};
    GetClientRect(window, &client);
    // Read anew at each paint, so a resized window gets its new card size at once.
    const pv::GalleryCardSize size = pv::GalleryCardSizeFor(client.right - client.left, client.bottom - client.top);
    // The reset comes before any placing, because PlaceInGrid works from the layout given here.
    container.ResetWithLayout(window, dc, 1, 110, gTitleOffset + 50, size.width, size.height, 40);
    for (CubeGrid* card : {first, second}) {
        // The card gets its place in the grid before it draws; then it joins controlRefs.
        container.PlaceInGrid(card);
        card->AttachAndDraw(container.window, container.dc, nullptr);
        container.controlRefs.push_back(card);
    }
    // The sponsor card comes after the two fixed ones. With gRandomSlot at 7 it joins tab 2, with
    // 9 tab 3, and with 4 neither.
    if (pv::SponsorCardOnTab(tab, gRandomSlot)) AddSponsorCard(window, container);
    // Painted last so that an open category page covers the cards.
    if (gCategoryOpen) PaintCategoryPage(window, dc);
}

}  // namespace

void PaintTimeTab(HWND window, HDC dc) {
    // Must run first: the card pointers are passed by value in the next call.
    MakeTimeCards();
    PaintGalleryTab(window, dc, 2, gTimeTabControls, gCalendarCard, gTimeCard);
}

void PaintCommonTab(HWND window, HDC dc) {
    MakeCommonCards();
    PaintGalleryTab(window, dc, 3, gCommonTabControls, gNoteCard, gMinecraftCard);
}

int PlaceNewClock() {
    OpenClockPlacementOverlay();
    return 0;
}

void ShowMinecraftWidgetList() {
    // The descriptor is built afresh on each call, so no list is kept between openings.
    ShowListPanel(EntriesOf({{L"箱子点击域", RequestNewCardMcChest},
                             {L"桌面物品栏", ShowHotbarEntry},
                             {L"告示牌", RequestNewCardMc},
                             {L"按钮", RequestNewCardMcButton},
                             {L"床点击域", RequestNewCardMcBed},
                             {L"工作台", RequestNewCardMcCrafting}}));
}

void RegisterGalleryTabs() {
    // The handlers ignore the window and point they receive and pass on just the tab's container.
    RegisterTab(2, PaintTimeTab, [](HWND, LPARAM) { return DispatchGalleryTabMouse(gTimeTabControls); });
    RegisterTab(3, PaintCommonTab, [](HWND, LPARAM) { return DispatchGalleryTabMouse(gCommonTabControls); });
    gLaunchHandlers.showMinecraftWidgetList = ShowMinecraftWidgetList;
}
