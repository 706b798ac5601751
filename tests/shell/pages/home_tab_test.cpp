/*
 * Runs the real home tab on a main window inside the test process and checks painted pixels,
 * clicks made with the real cursor, and the storage file. Show prepares the data folder, the
 * blocks and the window, and must come before the position helpers, which work from the client
 * size it records. Banner points come from the fixture, row points from EntryOrigin, where entry 0
 * is the "新建" tile and block i is entry i + 1. The tab keeps its state in globals, so TearDown
 * closes leftover windows and resets what the next test would otherwise inherit.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "shell/launch_router.h"
#include "shell/pages/creators_panel.h"
#include "shell/pages/home_banner.h"
#include "shell/pages/home_block_store.h"
#include "shell/pages/home_test_util.h"
#include "shell/pages/tip_panel.h"
#include "shell/web_hosts.h"
#include "ui/dpi_scale.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/popup_menu.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/placement_overlay.h"

using hometest::AnswerInputBox;
using hometest::Click;
using hometest::ClickUntil;
using hometest::EntryOrigin;
using pagetest::Near;
using popuptest::UserThread;

namespace {

constexpr COLORREF kGrey = RGB(50, 50, 50);
// 3289650 is 0x323232, the same colour as kGrey; 13130860 is 0xC85C6C, which as a COLORREF means
// RGB(108, 92, 200). The two blocks thus cover the dark and the light colouring.
const std::wstring kTwoBlocks =
    L",HomeStickers(<unnamed_object>{Block0(<unnamed_object>{Name(\"a\"),Cover(\"MC!\"),"
    L"Event(\"https://example.test/tile\"),Color(\"3289650\")}),Block1(<unnamed_object>{Name(\"b\"),Cover(\"\"),"
    L"Event(\"NULL\"),Color(\"13130860\")})})";

// Other processes on the desktop can own a window of the same class and title, so the search goes
// on from each hit until one belongs to this process. Returns null if there is none.
HWND FindOwn(const wchar_t* className, const wchar_t* title) {
    for (HWND w = FindWindowW(className, title); w; w = FindWindowExW(nullptr, w, className, title)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

class HomeTab : public testing::Test {
protected:
    // The points in these tests are plain pixels, which match the layout only at scale 1.
    void SetUp() override { gDpiScale = 1.0; }
    void TearDown() override {
        // The global can still hold the handle of a menu that is already gone, so IsWindow is
        // asked as well.
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        if (HWND overlay = FindOwn(kPlacementClass, kPlacementTitle)) DestroyWindow(overlay);
        if (gMessagePopup) DestroyWindow(gMessagePopup);
        // A test's handler captures a local counter by reference, so it must not outlive the test.
        gLaunchHandlers.openFocusSpace = nullptr;
        if (HWND panel = CreatorsPanelWindow()) DestroyWindow(panel);
        gCreatorsShowSponsors = 0;
        // Takes back the loopback host that a test may have set.
        pv::gWebHostSettings = pv::WebHostSettings{};
        gLiveNoteCount = 0;
        // main is null if the test ended before Show; Rest sends messages to the window and
        // repaints it, so it comes before the window is hidden.
        if (main) hometest::Rest(main);
        hometest::ClearBlocks();
        gLocalStorage.root.reset();
        RegisterTab(1, nullptr);
        pagetest::HideMainWindow();
    }
    void Show(const std::wstring& items) {
        // The test's own name goes into the name of its temporary data folder, which keeps the
        // stored blocks of different tests apart. The names are plain ASCII, so widening char by
        // char is enough.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        main = hometest::ShowHomeTab(std::wstring(name.begin(), name.end()), items);
        size = hometest::Client(main);
    }
    COLORREF Pixel(int x, int y) const { return pvtest::ClientPixel(main, x, y); }
    // Needed after a test changes globals behind the page's back: marks the page dirty, forces a
    // paint at once and waits until the window has settled.
    void Repaint() {
        gPageDirty = 1;
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pagetest::Settle(main);
    }
    // The banner's frame: X, Y, A, B, Ht.
    int X() const { return 60; }
    int Y() const { return gTitleOffset + 50; }
    // The same thirds and quarters as in DashboardMeasures: a client width of 1150 leaves 1089, so
    // A is 363 and B is 272.
    int A() const { return (size.cx - 61) / 3; }
    int B() const { return (size.cx - 61) / 4; }
    int Ht() const { return pv::HomeBannerHeight(size.cy); }
    // The editor's buttons.
    POINT Confirm() const { return {size.cx - 380 + 70, std::max<int>(size.cy, 570) - 140 + 20}; }
    POINT CloseButton() const { return {size.cx - 550 + 70, std::max<int>(size.cy, 570) - 140 + 20}; }

    HWND main = nullptr;
    SIZE size{};
};

TEST_F(HomeTab, DashboardTilesAndPageButtonInTheirPlacesAndColours) {
    Show(kTwoBlocks);
    ASSERT_EQ(gHomeBlocks.size(), 2u);
    // The dark pass runs on the palette as it stands, the light pass on changed base colours.
    // Expectations built from palette functions are computed anew in each pass, while the fixed
    // RGB values must hold in both.
    for (bool light : {false, true}) {
        SCOPED_TRACE(light);
        if (light) {
            gThemePalette.colorR = 241, gThemePalette.colorG = 242, gThemePalette.colorB = 244;
            // The palette functions used below are expected to follow the new base colours, so the
            // update comes before the repaint.
            UpdateThemePalette();
            Repaint();
        }
        EXPECT_TRUE(Near(Pixel(X() + 30, Y() + Ht() - 30), pv::PaletteTone10(), 4)) << std::hex << Pixel(X() + 30, Y() + Ht() - 30);
        EXPECT_TRUE(Near(Pixel(X() + 50, Y() + 50), RGB(38, 212, 110), 12)) << std::hex << Pixel(X() + 50, Y() + 50);
        EXPECT_TRUE(Near(Pixel(X() + A() + 70, Y() + 50), RGB(45, 137, 239), 12));
        EXPECT_TRUE(Near(Pixel(X() + A() + 64, Y() + 90), 0xC85C6C, 8)) << std::hex << Pixel(X() + A() + 64, Y() + 90);
        EXPECT_TRUE(Near(Pixel(X() + A() + 64, Y() + 130), 0xC85C6C, 8));
        // Around the dashboard and the row the page keeps its own colour.
        for (POINT p : {POINT{300, 400}, POINT{100, Y() + Ht() + 10}, POINT{size.cx - 20, size.cy - 20}})
            EXPECT_TRUE(Near(Pixel(p.x, p.y), pv::PaletteColor(), 2)) << p.x << "," << p.y << " " << std::hex << Pixel(p.x, p.y);
        // The thanks box inside card 3.
        EXPECT_TRUE(Near(Pixel(X() + A() + B() + 85, Y() + 140), pv::PaletteTone30(), 4));

        // The "新建" tile takes its colour from the theme, unlike the stored blocks, whose colours
        // stay the same in both passes.
        const pv::HomeBlockColours tile = pv::HomeBlockColoursFor(pv::PaletteTone30());
        const POINT t = EntryOrigin(main, 0);
        EXPECT_TRUE(Near(Pixel(t.x + 15, t.y + 70), tile.body, 4)) << std::hex << Pixel(t.x + 15, t.y + 70);
        EXPECT_TRUE(Near(Pixel(t.x + 70, t.y + 132), tile.strip, 4)) << std::hex << Pixel(t.x + 70, t.y + 132);
        const POINT g = EntryOrigin(main, 1);
        // Entries stand 170 apart.
        EXPECT_EQ(g.x, t.x + 170);
        // Block a lightened is (90, 90, 92), sum 272, below 468: the body keeps the stored grey
        // and the strip gets the lighter tone.
        EXPECT_TRUE(Near(Pixel(g.x + 15, g.y + 70), kGrey, 4)) << std::hex << Pixel(g.x + 15, g.y + 70);
        EXPECT_TRUE(Near(Pixel(g.x + 70, g.y + 132), RGB(90, 90, 92), 4));
        const POINT r = EntryOrigin(main, 2);
        // Block b lightened is (148, 132, 242), sum 522: here the body is the lighter tone and the
        // strip the stored colour.
        EXPECT_TRUE(Near(Pixel(r.x + 15, r.y + 70), RGB(148, 132, 242), 4)) << std::hex << Pixel(r.x + 15, r.y + 70);
        EXPECT_TRUE(Near(Pixel(r.x + 70, r.y + 132), 0xC85C6C, 4));
        // One page: button 1 at the centre + 10.
        EXPECT_TRUE(Near(Pixel(size.cx / 2 + 10 + 8, size.cy - 60 + 30), pv::PaletteTone30(), 6))
            << std::hex << Pixel(size.cx / 2 + 18, size.cy - 30);
    }
    // TearDown does not touch the palette, so the default one is put back here.
    gThemePalette = ThemePalette{};
    UpdateThemePalette();
}

TEST_F(HomeTab, HoverLooksFollowTheRealCursor) {
    Show(kTwoBlocks);
    const int fx = X() + A() + 64, fy = Y() + 90;
    ASSERT_TRUE(Near(Pixel(fx, fy), 0xC85C6C, 8));
    pvtest::MoveCursorToClient(main, fx, fy);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(fx, fy));
    // The hovered tile is 25 lighter in each channel: (108, 92, 200) becomes (133, 117, 225). The
    // look is waited for instead of being read straight after the message.
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(fx, fy), RGB(133, 117, 225), 8); }, 3000))
        << std::hex << Pixel(fx, fy);
    hometest::Rest(main);
    EXPECT_TRUE(Near(Pixel(fx, fy), 0xC85C6C, 8));

    const POINT g = EntryOrigin(main, 1);
    const COLORREF before = Pixel(g.x + 15, g.y + 70);
    pvtest::MoveCursorToClient(main, g.x + 15, g.y + 70);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(g.x + 15, g.y + 70));
    // Only a clear change is asked for, not an exact hover colour; the tolerance of 6 keeps small
    // drawing differences from counting.
    EXPECT_TRUE(pagetest::PumpUntil([&] { return !Near(Pixel(g.x + 15, g.y + 70), before, 6); }, 3000));
    // The message's point is not what counts: off the block no look is drawn.
    hometest::Rest(main);
    SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(g.x + 15, g.y + 70));
    ASSERT_TRUE(pagetest::Settle(main));
    EXPECT_TRUE(Near(Pixel(g.x + 15, g.y + 70), before, 4));
}

TEST_F(HomeTab, ClicksReachTheRouterTheShellAndTheHooks) {
    Show(kTwoBlocks);
    pagetest::RecordedShell shell;
    int focus = 0;
    gLaunchHandlers.openFocusSpace = [&] { ++focus; };
    // The panel's fetch of every sponsor goes to a closed loopback port.
    pv::gWebHostSettings.apiHost = L"http://127.0.0.1:9";

    // The condition is an exact count and the list only grows, so a click that started two calls
    // would leave it false and fail the test. The same goes for the counts below.
    ASSERT_TRUE(ClickUntil(main, X() + 50, Y() + 100, [&] { return shell.calls.size() == 1; }));
    EXPECT_EQ(shell.calls[0].file, pv::DocumentationAddress(L"/docs/pavolet/manual.html"));
    EXPECT_EQ(shell.calls[0].owner, main);
    ASSERT_TRUE(ClickUntil(main, X() + 50, Y() + 150, [&] { return shell.calls.size() == 2; }));
    EXPECT_EQ(shell.calls[1].file, pv::FeedbackFormAddress());
    ASSERT_TRUE(ClickUntil(main, X() + A() + 70, Y() + 90, [&] { return focus == 1; }));
    // The thanks box: the contributors panel over the main window, with every sponsor.
    ASSERT_TRUE(ClickUntil(main, X() + A() + B() + 90, Y() + 120, [&] { return CreatorsPanelWindow() != nullptr; }));
    EXPECT_EQ(gCreatorsShowSponsors, 1);
    EXPECT_EQ(GetParent(CreatorsPanelWindow()), main);
    // The panel lies over the main window and would be in the way of the next click.
    DestroyWindow(CreatorsPanelWindow());
    ASSERT_TRUE(pagetest::Settle(main));
    // A block runs its event; "新建" runs none.
    const POINT g = EntryOrigin(main, 1);
    ASSERT_TRUE(ClickUntil(main, g.x + 30, g.y + 30, [&] { return shell.calls.size() == 3; }));
    EXPECT_EQ(shell.calls[2].file, L"https://example.test/tile");
    EXPECT_EQ(shell.calls[2].owner, main);
    // Still 1: neither the panel nor the block's address went through the focus handler.
    EXPECT_EQ(focus, 1);
}

TEST_F(HomeTab, NewNoteTileOpensTheOverlayOrTellsTheLimit) {
    Show(L"");
    const int nx = X() + A() + 70, ny = Y() + 130;
    // Below the limit the router asks the placement overlay for a paper note.
    gLiveNoteCount = 0;
    // Cleared first, so a non-null kind can only come from the click below.
    gPlacementRequest.kind = nullptr;
    ASSERT_TRUE(ClickUntil(main, nx, ny, [] { return gPlacementRequest.kind != nullptr; }));
    EXPECT_STREQ(gPlacementRequest.kind, L"PAPER1");
    EXPECT_STREQ(gPlacementRequest.target, L"NULL");
    EXPECT_EQ(gMessagePopup, nullptr);
    // Closing this overlay also gives the search after the second click its meaning: an overlay
    // found then would be a new one.
    if (HWND overlay = FindOwn(kPlacementClass, kPlacementTitle)) DestroyWindow(overlay);
    ASSERT_TRUE(pagetest::Settle(main));

    // With 31 live notes the same tile must show the message and open no overlay.
    gLiveNoteCount = 31;
    ASSERT_TRUE(ClickUntil(main, nx, ny, [] { return gMessagePopup != nullptr; }));
    EXPECT_EQ(FindOwn(kPlacementClass, kPlacementTitle), nullptr);
    EXPECT_EQ(pvtest::Describe(gMessagePopup).title, L"到达创建上限了哦!");
    DestroyWindow(gMessagePopup);
    // The tab goes on: the tile still opens the editor.
    const POINT t = EntryOrigin(main, 0);
    EXPECT_TRUE(ClickUntil(main, t.x + 30, t.y + 30, [] { return gBlockEditorOpen == 1; }));
}

TEST_F(HomeTab, EditorCreatesABlockFirstAndKeepsCancelledFields) {
    Show(kTwoBlocks);
    const POINT t = EntryOrigin(main, 0);
    ASSERT_TRUE(ClickUntil(main, t.x + 30, t.y + 30, [] { return gBlockEditorOpen == 1; }));
    // While the editor is open the blocks take no click.
    const POINT g = EntryOrigin(main, 1);
    {
        pagetest::RecordedShell shell;
        // A single Click, since there is no result to wait for; ClickUntil would need a condition
        // that becomes true.
        Click(main, g.x + 30, g.y + 30);
        EXPECT_TRUE(shell.calls.empty());
    }
    // Answers one editor field. The answering thread starts before the click and waits for the
    // input box, because this thread is busy with the click and its messages while the box is
    // open. The y picks the field: 210 the name, 270 the cover, 390 the event. No answer means the
    // box is cancelled.
    auto field = [&](int y, std::optional<std::wstring> answer) {
        UserThread user([answer] { AnswerInputBox(answer); });
        Click(main, 310, y);
        user.Join();
        pagetest::Settle(main);
    };
    field(210, L"名字 \"q\" \\ \U0001F600");
    EXPECT_EQ(gBlockEditorName, L"名字 \"q\" \\ \U0001F600");
    field(210, std::nullopt);  // cancelled: kept
    EXPECT_EQ(gBlockEditorName, L"名字 \"q\" \\ \U0001F600");
    field(270, L"123456789");  // nine: the tip, nothing taken
    EXPECT_EQ(gBlockEditorCover, L"");
    EXPECT_TRUE(pagetest::PumpUntil([] { return gTipText && std::wstring(gTipText) == L"最多输入8个字符~"; }));
    EXPECT_STREQ(gTipTitle, L"提示");
    CloseTipPanel();
    // The tip takes the place of the page, so the test waits for "Init" to return before it clicks
    // into the editor again.
    pagetest::PumpUntil([] { return pv::IsCurrentPage(pv::kPageInit); });
    ASSERT_TRUE(pv::IsCurrentPage(pv::kPageInit));
    field(270, L"12345678");
    EXPECT_EQ(gBlockEditorCover, L"12345678");
    field(390, L"https://example.test/new");
    EXPECT_EQ(gBlockEditorEvent, L"https://example.test/new");
    {
        // The colour field at y 330 opens the system dialog, which needs its own answering thread
        // for the same reason as the input box.
        UserThread user([this] { hometest::AnswerColourDialog(main, RGB(10, 20, 30)); });
        Click(main, 310, 330);
        user.Join();
    }
    EXPECT_EQ(gBlockEditorStyle.fillColor, RGB(10, 20, 30));
    {
        UserThread user([this] { hometest::AnswerColourDialog(main, std::nullopt); });
        Click(main, 310, 330);
        user.Join();
    }
    EXPECT_EQ(gBlockEditorStyle.fillColor, RGB(10, 20, 30));  // the dialog's remembered colour
    ASSERT_TRUE(pagetest::Settle(main));
    const POINT c = Confirm();
    ASSERT_TRUE(ClickUntil(main, c.x, c.y, [] { return gBlockEditorOpen == 0; }));
    // The new block goes in at index 0 and moves a and b one place back.
    ASSERT_EQ(gHomeBlocks.size(), 3u);
    EXPECT_EQ(gHomeBlocks[0]->name, L"名字 \"q\" \\ \U0001F600");
    EXPECT_EQ(gHomeBlocks[0]->cover, L"12345678");
    EXPECT_EQ(gHomeBlocks[0]->colour, RGB(10, 20, 30));
    EXPECT_EQ(gHomeBlocks[1]->name, L"a");
    // Stored first as Block0, the older ones after; read back they are the same.
    const std::wstring file = hometest::ReadStorage();
    EXPECT_NE(file.find(L"Block0(<unnamed_object>{Name(\""), std::wstring::npos);
    EXPECT_LT(file.find(L"Block1(<unnamed_object>{Name(\"a\")"), file.find(L"Block2(<unnamed_object>{Name(\"b\")"));
    // The editor starts empty again, keeping the last event.
    EXPECT_EQ(gBlockEditorName, L"");
    EXPECT_EQ(gBlockEditorEvent, L"https://example.test/new");
    // All four fields are copied into plain strings, because ClearBlocks retires the block objects
    // before the file is read again.
    std::vector<std::wstring> before;
    for (auto* b : gHomeBlocks) before.push_back(b->name + L"|" + b->cover + L"|" + b->event + L"|" + std::to_wstring(b->colour));
    hometest::ClearBlocks();
    LoadHomeBlocks();
    std::vector<std::wstring> after;
    for (auto* b : gHomeBlocks) after.push_back(b->name + L"|" + b->cover + L"|" + b->event + L"|" + std::to_wstring(b->colour));
    EXPECT_EQ(after, before);
}

TEST_F(HomeTab, MenuEditsInPlaceAndDeletesDownToNoItem) {
    Show(kTwoBlocks);
    const POINT t = EntryOrigin(main, 0);
    Click(main, t.x + 30, t.y + 30, true);
    ASSERT_TRUE(pagetest::Settle(main));
    EXPECT_TRUE(!gPopupMenuWindow || !IsWindow(gPopupMenuWindow));  // none on "新建"
    const POINT g = EntryOrigin(main, 1);
    ASSERT_TRUE(ClickUntil(main, g.x + 30, g.y + 30, [] { return gPopupMenuWindow && IsWindow(gPopupMenuWindow); }, true));
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"编辑");
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L"删除");
    EXPECT_EQ(gPopupMenu.closeMode, kMenuShadowed);
    // The callback is copied out, the menu closed and the copy called directly, so the test does
    // not depend on where the menu places its items.
    const auto edit = gPopupMenu.itemCallbacks[1];
    DestroyWindow(gPopupMenuWindow);
    edit();
    pagetest::PumpUntil([] { return gBlockEditorOpen == 1; });
    ASSERT_TRUE(pagetest::Settle(main));  // the editor's paint defines its fields
    ASSERT_EQ(gBlockEditorOpen, 1);
    // The index counts blocks, not drawn entries: block a is entry 1 in the row but index 0 here.
    // ClearBlocks resets it to -1.
    EXPECT_EQ(gEditedBlockIndex, 0);
    EXPECT_EQ(gBlockEditorName, L"a");
    EXPECT_EQ(gBlockEditorStyle.fillColor, kGrey);
    {
        UserThread user([] { AnswerInputBox(L"renamed"); });
        Click(main, 310, 210);
        user.Join();
    }
    const POINT c = Confirm();
    ASSERT_TRUE(ClickUntil(main, c.x, c.y, [] { return gBlockEditorOpen == 0; }));
    // Still two blocks, with the cover untouched: confirming an edit changes the block in its
    // place, where a new one would have been put in front.
    ASSERT_EQ(gHomeBlocks.size(), 2u);
    EXPECT_EQ(gHomeBlocks[0]->name, L"renamed");
    EXPECT_EQ(gHomeBlocks[0]->cover, L"MC!");
    EXPECT_EQ(gHomeBlocks[1]->name, L"b");
    EXPECT_NE(hometest::ReadStorage().find(L"Block0(<unnamed_object>{Name(\"renamed\")"), std::wstring::npos);

    // Removes the first block twice, leaving 1 and then 0. Entry 1 is the first block each time,
    // but its place has to be computed again.
    for (int left = 1; left >= 0; --left) {
        Repaint();
        const POINT b = EntryOrigin(main, 1);  // the row centres again after each deletion
        ASSERT_TRUE(
            ClickUntil(main, b.x + 30, b.y + 30, [] { return gPopupMenuWindow && IsWindow(gPopupMenuWindow); }, true));
        const auto remove = gPopupMenu.itemCallbacks[2];
        DestroyWindow(gPopupMenuWindow);
        remove();
        EXPECT_EQ(gHomeBlocks.size(), static_cast<std::size_t>(left));
    }
    // After the last deletion the whole item is gone from the file, not just its entries.
    EXPECT_EQ(hometest::ReadStorage().find(L"HomeStickers"), std::wstring::npos);
}

TEST_F(HomeTab, PageButtonsShowTheirEntriesAndDeletionsKeepARow) {
    std::wstring items = L",HomeStickers(<unnamed_object>{";
    // Six blocks and the "新建" tile make seven entries, so five columns need two pages. Only n5 is
    // grey, which lets a single pixel tell that page 2 is drawn.
    for (int i = 0; i < 6; ++i)
        items += (i ? L"," : L"") + std::wstring(L"Block") + std::to_wstring(i) + L"(<unnamed_object>{Name(\"n" +
                 std::to_wstring(i) + L"\"),Color(\"" + std::to_wstring(i == 5 ? 0x323232 : 0xC85C6C) + L"\")})";
    Show(items + L"})");
    const pv::HomeRowLayout row = pv::HomeRowLayoutFor(size.cx, 7, 1);
    // The rest of the test counts on five columns, so a window of another width stops it here
    // instead of failing later on a wrong pixel.
    ASSERT_EQ(row.columns, 5);
    ASSERT_EQ(row.pageCount, 2);
    const int bx = pv::HomePageButtonX(size.cx / 2, 45, 2, 2);
    ASSERT_TRUE(ClickUntil(main, bx + 20, size.cy - 60 + 20, [] { return gHomeBlockPage == 2; }));
    ASSERT_TRUE(pagetest::Settle(main));
    // Page 2: entries 5 and 6 (blocks n4 and n5), n5 grey.
    const POINT last = EntryOrigin(main, 6);
    EXPECT_TRUE(pagetest::PumpUntil([&] { return Near(Pixel(last.x + 15, last.y + 70), kGrey, 4); }));
    // Index 5 goes before index 4, since removing 4 first would shift the later block down and
    // leave index 5 out of range.
    DeleteHomeBlock(gHomeBlocks[5]);
    DeleteHomeBlock(gHomeBlocks[4]);
    Repaint();
    // The page was 2 before the deletions and must have been brought back into range by the
    // repaint.
    EXPECT_EQ(gHomeBlockPage, 1);  // five entries fit one page
    const POINT first = EntryOrigin(main, 0);
    EXPECT_TRUE(Near(Pixel(first.x + 15, first.y + 70), pv::HomeBlockColoursFor(pv::PaletteTone30()).body, 4));
}

TEST_F(HomeTab, StoredTextsComeBackExactlyAndBadEntriesGetDefaults) {
    const std::vector<pv::HomeBlockRecord> tricky = {
        {L"便签\"引号\"", L"\\\\盘", L"C:\\Users\\a b\\x.kxs", 0xC85C6C},
        {L"two\nlines", L"caf\u00E9", L"\U0001F600 Pavolet.OpenSpace:", 0},
    };
    auto tree = ParseObjectTree(L"Manifest{Version(0),VersionText(\"t\")}");
    pv::PutHomeBlocksInTree(*tree, tricky);
    std::wstring text = tree->Serialize();
    // Put in before the closing brace of the manifest as a second HomeStickers item. X is no
    // object and is skipped; Y has a number as its name and a colour that is no decimal, so only
    // its cover survives. With the two good records that makes three blocks.
    text.insert(text.size() - 1, L",HomeStickers(<unnamed_object>{X(5),Y(<unnamed_object>{Name(7),Cover(\"c\"),Color(\"x\")})})");
    // Comes before the file is written, because Show selects the temporary data folder; with empty
    // items it writes no file itself.
    Show(L"");
    pvtest::WriteBytes(hometest::StoragePath(), pv::WideToUtf8(text));
    hometest::ClearBlocks();
    LoadHomeBlocks();
    ASSERT_EQ(gHomeBlocks.size(), 3u);
    for (std::size_t i = 0; i < tricky.size(); ++i) {
        EXPECT_EQ(gHomeBlocks[i]->name, tricky[i].name);
        EXPECT_EQ(gHomeBlocks[i]->cover, tricky[i].cover);
        EXPECT_EQ(gHomeBlocks[i]->event, tricky[i].event);
        EXPECT_EQ(gHomeBlocks[i]->colour, tricky[i].colour);
    }
    EXPECT_EQ(gHomeBlocks[2]->cover, L"c");
    EXPECT_EQ(gHomeBlocks[2]->colour, 0xC85C6Cu);
    // Saved again, the first two entries are written as they were read.
    ASSERT_TRUE(SaveHomeBlocks());
    const std::size_t from = text.find(L"Block0(");
    // Cuts out the text from Block0 up to the end of Block1. The 2 drops the brace and bracket
    // that close the first item, since the saved file has a third block following there.
    const std::wstring written = text.substr(from, text.find(L",HomeStickers(<unnamed_object>{X(") - 2 - from);
    EXPECT_NE(hometest::ReadStorage().find(written), std::wstring::npos) << pv::WideToUtf8(written);

    // No root: no blocks, no crash.
    pvtest::WriteBytes(hometest::StoragePath(), "Manifest{");
    hometest::ClearBlocks();
    LoadHomeBlocks();
    EXPECT_TRUE(gHomeBlocks.empty());
}

TEST_F(HomeTab, AFailedSaveKeepsTheBlocksAndSaysSo) {
    Show(kTwoBlocks);
    const std::wstring path = hometest::StoragePath();
    const std::string before = pvtest::ReadBytes(path);
    // Held open without sharing, the file can be neither read nor replaced.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DeleteHomeBlock(gHomeBlocks[0]);
    // Closed before the comparison, as the share mode of 0 would keep this test's own read out
    // too.
    CloseHandle(held);
    // The block is gone from memory although the file still has it: a failed save does not undo
    // the deletion.
    ASSERT_EQ(gHomeBlocks.size(), 1u);
    EXPECT_EQ(gHomeBlocks[0]->name, L"b");
    EXPECT_EQ(pvtest::ReadBytes(path), before);
    ASSERT_NE(gMessagePopup, nullptr);
    EXPECT_NE(pvtest::Describe(gMessagePopup).title.find(L"缓存失败啦"), std::wstring::npos)
        << pvtest::MessageBoxText(gMessagePopup);
}

}  // namespace
