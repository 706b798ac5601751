/*
 * Works the content manager of the note in slot 2 with real clicks, menus and file dialogs. Link
 * and hover choices collect in gComMgrBuffer, entry 0 for the link and entry 1 for the hover, and
 * reach the note and its file only through "确定"; the cross drops them. Lock, hover card and status
 * description skip the buffer and are saved at once. The tests wait on the manager's global state
 * after each click, because its controls are rebuilt when it paints.
 */
#include "widgets/content-manager/content_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../notes/note_action_test_util.h"
#include "support/open_dialog_driver.h"
#include "markup/kxs_escape.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/util/codepage.h"
#include "ui/util/file_writer.h"
#include "ui/drawing/palette.h"
#include "ui/util/data_paths.h"
#include "ui/windows/input_box.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_record.h"

namespace {

using notetest::AsUser;
using notetest::PumpUntil;

// Gives nullptr once the manager is closed, which the tests use to wait for its end.
HWND Manager() { return FindWindowW(kComMgrClass, kComMgrTitle); }

// The texts come in the order of the control list, so index 1 is the caption of the current tab. A
// control without text counts as an empty string.
std::vector<std::wstring> ControlTexts() {
    std::vector<std::wstring> texts;
    for (const Kestrix::KestrixControl& c : gComMgrControls.controls) texts.push_back(c.text ? c.text : L"");
    return texts;
}

class ContentManagerTest : public notetest::NoteActionFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the hooks set below would otherwise be open to its
        // own setup.
        NoteActionFixture::SetUp();
        UpdateThemePalette();
        ASSERT_TRUE(CreateDrawingFactories());
        ConnectContentManager();
        // Says yes to the password question, so a test is not held up by it.
        gNoteActionHooks.askClosePassword = [](HWND) { return true; };
        // Notes which slots are asked to reload, which is how the tests see that "确定" has taken
        // effect.
        gStickyNoteHooks.readInnerCardHeader = [this](int slot) { reloads.push_back(slot); };
        StickyNoteRecord note = At(300, 300, 200, 120);
        note.launch = L"C:\\start.exe";
        note.hover = L"Pavolet.none";  // no hover text pop-up over the clicks
        Restore({{2, note}});
    }
    void TearDown() override {
        // Windows left by a failed test are removed before the base fixture takes down what they
        // use.
        if (HWND m = Manager()) DestroyWindow(m);
        for (HWND w : notetest::WindowsOfClass(L"Pavolet.editctl")) DestroyWindow(w);
        NoteActionFixture::TearDown();
    }

    // A real click on the note's bar's "交互"; the manager once it has painted.
    HWND OpenByInteraction() {
        // The click lands at 400 + 83 and 380 + 26, so the cursor is at 483, 406 when the manager
        // opens.
        HWND bar = ClickActionBarTile(400, 380, 83, 26);
        HWND manager = nullptr;
        // Visible is not enough: the control list is global and may still belong to an earlier
        // manager until this one has painted.
        EXPECT_TRUE(PumpUntil([&] { return (manager = Manager()) && IsWindowVisible(manager) && gComMgrControls.window == manager; }));

        // The bar may still be open and would stay on the screen during the clicks that follow.
        if (bar && IsWindow(bar)) DestroyWindow(bar);
        EXPECT_TRUE(pvtest::PumpPosted());
        return manager;
    }
    // Takes client coordinates of the manager, so callers need not know where it opened.
    void ClickManager(int x, int y) {
        POINT p{x, y};
        ClientToScreen(Manager(), &p);
        EXPECT_TRUE(ClickHandled(p.x, p.y));
    }
    void SelectTab(int tab) {
        // The tabs lie 50 pixels apart: 0 at y 117, 1 at 167 and 2 at 217.
        ClickManager(88, 117 + 50 * tab);
        // The tab number alone does not show that the controls are rebuilt, so the caption is
        // awaited too. The size check keeps index 1 valid while the list is being filled.
        ASSERT_TRUE(PumpUntil([&] { return gComMgrTab == tab && ControlTexts().size() > 1 && ControlTexts()[1] ==
                                                                   (tab == 0 ? L"(链接设置)" : tab == 1 ? L"(悬停设置)" : L"(自定义)"); }));
    }
    // Opens a menu by its button, then clicks one of its rows; `path` answers a file dialog
    // the row opens (empty: cancelled).
    void ChooseRow(POINT button, int row, std::optional<std::wstring> path = std::nullopt) {
        ClickManager(button.x, button.y);
        HWND menu = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (menu = FindWindowW(L"Pavolet.iContainerctl", nullptr)) && IsWindowVisible(menu); }));
        RECT r{};
        GetWindowRect(menu, &r);
        // No path means that no dialog is expected and no driver is started; that differs from an
        // empty path, which cancels one.
        std::optional<pvtest::DialogDriver> dialog;
        // Started before the row is clicked, so that it is ready when the dialog opens.
        if (path) dialog.emplace(*path);
        // Row 1 is hit 19 pixels below the menu's top and row 2 at 55, in steps of 36.
        AsUser([&] { pvtest::ClickScreen(r.left + 40, r.top + 36 * row - 17); });
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(menu); }, 10000));
        if (dialog) {
            AsUser([&] { dialog->Join(); });
            // Read only after the join, when the driver has finished with its results.
            lastDialogOwner = dialog->owner_;
            lastDialogFilter = dialog->firstFilter_;
        }
        ASSERT_TRUE(pvtest::PumpPosted());
    }
    // Makes a one-byte file, so that the file dialog has something real to accept.
    std::wstring File(const wchar_t* name) {
        const std::wstring path = std::wstring(gDataPaths.componentsDir) + L"\\" + name;
        pvtest::WriteBytes(path, "x");
        return path;
    }

    std::vector<int> reloads;
    // These two keep the values of the last dialog; a row chosen without a path leaves them
    // unchanged.
    HWND lastDialogOwner = nullptr;
    std::wstring lastDialogFilter;
};

// Button positions in the manager's client area. The first two serve both the link and the hover
// tab, where the same spots open different menus; the last two belong to the custom tab.
const POINT kEffects{210, 155}, kSecond{330, 155}, kStatusMenu{240, 155}, kEditFile{380, 155};

TEST_F(ContentManagerTest, OpensAtTheCursorWithEachTabsControls) {
    HWND manager = OpenByInteraction();
    ASSERT_NE(manager, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(manager);
    // The window opens 100 pixels left of and above the cursor at 483, 406, so its corner is at
    // 383, 306.
    EXPECT_EQ(info.rect.left, 483 - 100);
    EXPECT_EQ(info.rect.top, 406 - 100);
    EXPECT_EQ(info.rect.right - info.rect.left, 640);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 480);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(gComMgrTab, 0);
    // The manager points into the global note table, so it works on the note itself and not on a
    // copy.
    EXPECT_EQ(gComMgrRecord, &gStickyNotes[2]);
    EXPECT_EQ(gComMgrBuffer, (std::vector<std::wstring>{L"C:\\start.exe", L"Pavolet.none"}));

    using Texts = std::vector<std::wstring>;
    // These four controls close the list on all three tabs; just the head in front of them
    // changes.
    const Texts tail{L"链接", L"悬停", L"自定义", L"确定"};
    auto with = [&](Texts head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    EXPECT_EQ(ControlTexts(), with({L"组件内容管理器", L"(链接设置)", L"×", L"C:\\start.exe", L"快速命令", L"互动效果器", L"启动器"}));
    const Kestrix::KestrixControl& confirm = gComMgrControls.controls.back();
    // The button spans 520 to 620 and 430 to 460. The confirm test clicks its middle, 570, 445.
    EXPECT_EQ((std::vector<int>{confirm.x, confirm.y, confirm.cx, confirm.cy}), (std::vector<int>{520, 430, 100, 30}));
    SelectTab(1);
    EXPECT_EQ(ControlTexts(), with({L"组件内容管理器", L"(悬停设置)", L"×", L"Pavolet.none", L"快速命令", L"互动效果器", L"悬停卡片"}));
    SelectTab(2);
    EXPECT_EQ(ControlTexts(), with({L"组件内容管理器", L"(自定义)", L"×", L"状态描述[请在主页查看教程]", L"更改状态描述", L"编辑文件"}));

    // Its strip, veil, divider and frame on the screen, once the painted window has reached it.
    struct Pixel {
        // Each point is polled, because the screen can lag behind the window's painting.
        int x, y;
        COLORREF colour;
    } const pixels[] = {{300, 2, RGB(0x6C, 0x5C, 0xC8)},
                        {0, 300, RGB(0x14, 0x14, 0x14)},
                        {639, 300, RGB(0x14, 0x14, 0x14)},
                        {149, 300, pv::PaletteText()}};
    for (const Pixel& p : pixels)
        EXPECT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(manager, p.x, p.y) == p.colour; }))
            << p.x << "," << p.y << " " << std::hex << pvtest::ClientPixel(manager, p.x, p.y);
}

TEST_F(ContentManagerTest, EveryMenuItemWritesTheCurrentTabsEntryAndConfirmWritesBoth) {
    ASSERT_NE(OpenByInteraction(), nullptr);
    const std::wstring tool = File(L"tool.exe"), sea = File(L"sea.bmp");
    // The cases run in order and build on one another: each states both entries afterwards, so it
    // also proves that the other tab's entry was left alone. A cancelled dialog repeats the values
    // of the case before it.
    struct Case {
        const char* name;
        int tab;
        POINT button;
        int row;
        std::optional<std::wstring> path;
        std::wstring link, hover;  // both entries afterwards
    } cases[] = {
        {"heart on the link tab", 0, kEffects, 3, {}, L"Pavolet.emitter:Love", L"Pavolet.none"},
        {"clear", 0, kSecond, 1, {}, L"NULL", L"Pavolet.none"},
        {"program", 0, kSecond, 2, tool, tool, L"Pavolet.none"},
        {"program cancelled", 0, kSecond, 2, L"", tool, L"Pavolet.none"},
        {"wallpaper", 0, kSecond, 3, sea, L"Pavolet.setwp:" + sea, L"Pavolet.none"},
        {"wallpaper cancelled", 0, kSecond, 3, L"", L"Pavolet.setwp:" + sea, L"Pavolet.none"},
        {"focus space", 0, kSecond, 4, {}, L"Pavolet.OpenSpace", L"Pavolet.none"},
        {"bin", 0, kSecond, 5, {}, L"Pavolet.cmd:Bin", L"Pavolet.none"},
        {"bubbles on the hover tab", 1, kEffects, 2, {}, L"Pavolet.cmd:Bin", L"Pavolet.emitter:Bubbles"},
        {"spread", 1, kEffects, 4, {}, L"Pavolet.cmd:Bin", L"Pavolet.emitter:Express"},
        {"fade", 1, kEffects, 5, {}, L"Pavolet.cmd:Bin", L"Pavolet.dohover:"},
        {"effect cleared", 1, kEffects, 1, {}, L"Pavolet.cmd:Bin", L"NULL"},
        {"bubbles back", 1, kEffects, 2, {}, L"Pavolet.cmd:Bin", L"Pavolet.emitter:Bubbles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab is changed just when the case needs another one, so the manager stays open and
        // the buffer carries on from case to case.
        if (gComMgrTab != c.tab) SelectTab(c.tab);
        ChooseRow(c.button, c.row, c.path);
        EXPECT_EQ(gComMgrBuffer[0], c.link);
        EXPECT_EQ(gComMgrBuffer[1], c.hover);
        if (c.path) {
            EXPECT_EQ(lastDialogOwner, Manager());
            // Both rows with a dialog are told apart by its filter: row 2 takes programs, row 3
            // any file.
            EXPECT_EQ(lastDialogFilter, c.row == 2 ? L"应用入口 (*.exe,*.kxs,*.lnk)" : L"添加文件 (*.*)");
        }
    }
    EXPECT_EQ(gStickyNotes[2].launch, L"C:\\start.exe");  // nothing reaches the note before "确定"
    EXPECT_EQ(gStickyNotes[2].hover, L"Pavolet.none");

    const std::string before = notetest::ReadNoteFile();
    // Emptied so that the reload awaited below can come only from "确定".
    reloads.clear();
    ClickManager(570, 445);
    ASSERT_TRUE(PumpUntil([&] { return !Manager() && !reloads.empty(); }));
    EXPECT_EQ(reloads, std::vector<int>{2});
    EXPECT_EQ(gStickyNotes[2].launch, L"Pavolet.cmd:Bin");
    EXPECT_EQ(gStickyNotes[2].hover, L"Pavolet.emitter:Bubbles");
    const std::string after = notetest::ReadNoteFile();
    EXPECT_NE(after, before);
    // The two entries stand next to each other in the file, hover before launch, so one search
    // covers both.
    EXPECT_NE(after.find("hover(\"Pavolet.emitter:Bubbles\"),launch(\"Pavolet.cmd:Bin\")"), std::string::npos) << after;
}

TEST_F(ContentManagerTest, DirectChangesAreSavedAtOnceAndTheCrossDropsTheEntries) {
    ASSERT_NE(OpenByInteraction(), nullptr);
    const std::wstring card = File(L"card.lnk"), desc = File(L"desc.kxs");
    // Leaves an unconfirmed link entry behind, which the cross must drop further down although
    // other changes are saved meanwhile.
    ChooseRow(kEffects, 3);
    ASSERT_EQ(gComMgrBuffer[0], L"Pavolet.emitter:Love");

    // "组件锁" opens the lock menu; "启用密码" locks and saves at once.
    ChooseRow(kSecond, 6);
    HWND lockMenu = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (lockMenu = FindWindowW(L"Pavolet.iContainerctl", nullptr)) && IsWindowVisible(lockMenu); }));
    EXPECT_EQ(gComMgrBuffer[0], L"Pavolet.emitter:Love");
    RECT r{};
    GetWindowRect(lockMenu, &r);
    // The lock menu has the same window class as the manager's own menus, so its height helps to
    // tell it apart.
    EXPECT_EQ(r.bottom - r.top, 90);
    AsUser([&] { pvtest::ClickScreen(r.left + 40, r.top + 36 - 17); });
    // A locked note has enable 2; unlocking at the end of the test brings it back to 1.
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].enable == 2; }));
    EXPECT_NE(notetest::ReadNoteFile().find("enable(2)"), std::string::npos);

    SelectTab(1);
    ChooseRow(kSecond, 2, card);
    EXPECT_EQ(gStickyNotes[2].QuickLaunchCards, card);
    // This dialog belongs to the note, whereas those for the link entries belong to the manager.
    EXPECT_EQ(lastDialogOwner, Note(2));
    // An empty path cancels the dialog, and the card stored before has to survive that.
    ChooseRow(kSecond, 2, L"");
    EXPECT_EQ(gStickyNotes[2].QuickLaunchCards, card);
    SelectTab(2);
    ChooseRow(kStatusMenu, 2, desc);
    EXPECT_EQ(gStickyNotes[2].StatusDescription, desc);
    ClickManager(kEditFile.x, kEditFile.y);
    ASSERT_TRUE(PumpUntil([&] { return shellCalls.size() == 1; }));
    EXPECT_EQ(shellCalls[0].file, desc);

    // The close mark lies 22 pixels in from the right edge of the 640 pixel wide window.
    ClickManager(640 - 22, 20);
    ASSERT_TRUE(PumpUntil([&] { return !Manager(); }));
    // The effect chosen at the start never reached the note, even though the lock, card and
    // description did.
    EXPECT_EQ(gStickyNotes[2].launch, L"C:\\start.exe");
    const std::string file = notetest::ReadNoteFile();
    auto cp936 = [](const std::wstring& text) { return pv::EncodeCp936Crlf(text); };
    EXPECT_NE(file.find("launch(\"C:\\start.exe\")"), std::string::npos) << file;
    // The path is escaped for blanks, hashes and quotes and then encoded, in the same order as in
    // the file, or a folder name with a blank would not be found.
    EXPECT_NE(file.find(cp936(L"QuickLaunchCards(\"" + pv::EscapeKxsText(card, pv::kKxsEscapeBlank | pv::kKxsEscapeHash | pv::kKxsEscapeQuote) + L"\")")), std::string::npos) << file;
    EXPECT_NE(file.find("enable(2)"), std::string::npos);

    // The next opening (through the bar's hook) takes the entries from the note again;
    // clearing and unlocking.
    OpenComponentManager(Note(2), 2);
    // The list's window is compared too, since the global list may still be that of the manager
    // just closed.
    ASSERT_TRUE(PumpUntil([&] { return Manager() && gComMgrControls.window == Manager(); }));
    EXPECT_EQ(gComMgrBuffer, (std::vector<std::wstring>{L"C:\\start.exe", L"Pavolet.none"}));
    SelectTab(2);
    ChooseRow(kStatusMenu, 1);
    EXPECT_EQ(gStickyNotes[2].StatusDescription, L"NULL");
    ClickManager(kEditFile.x, kEditFile.y);
    SelectTab(1);
    ChooseRow(kSecond, 1);
    EXPECT_EQ(gStickyNotes[2].QuickLaunchCards, L"NULL");
    // Counted after another menu has been worked through, which gives a wrongly started program
    // time to show up.
    EXPECT_EQ(shellCalls.size(), 1u);  // "编辑文件" opens nothing for "NULL"
    SelectTab(0);
    ChooseRow(kSecond, 6);
    ASSERT_TRUE(PumpUntil([&] { return (lockMenu = FindWindowW(L"Pavolet.iContainerctl", nullptr)) && IsWindowVisible(lockMenu); }));
    GetWindowRect(lockMenu, &r);
    // 72 - 17 = 55 pixels down is the second row, the one that unlocks.
    AsUser([&] { pvtest::ClickScreen(r.left + 40, r.top + 72 - 17); });
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].enable == 1; }));
    EXPECT_NE(notetest::ReadNoteFile().find("StatusDescription(\"NULL\"),PathPt(\"NULL\"),iScale(1.000000),enable(1)"),
              std::string::npos);
}

TEST_F(ContentManagerTest, TheEntryBoxChangesTheEntryUnlessCancelled) {
    ASSERT_NE(OpenByInteraction(), nullptr);
    auto answer = [](std::wstring text) {
        // The text is copied into the thread, because the parameter is gone as soon as the lambda
        // returns.
        return std::thread([text] {
            HWND box = nullptr;
            pvtest::WaitFor([&] { return (box = FindWindowW(L"Pavolet.editctl", L"Pavolet_hEdit_legacy")) && IsWindowVisible(box); });
            if (!box) return;
            // Once the box's thread takes sent messages again, the box is placed and waits.
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
            RECT r{};
            GetClientRect(box, &r);
            if (text.empty()) {
                pvtest::ClickClient(box, r.right - 22, 17);  // the close mark
                return;
            }
            HWND edit = GetDlgItem(box, kEditControlId);
            // Selects the old text so that the posted WM_CLEAR removes it. The characters are
            // posted after it and handled in that order, so nothing of the old entry remains.
            SendMessageW(edit, EM_SETSEL, 0, -1);
            PostMessageW(edit, WM_CLEAR, 0, 0);
            for (wchar_t ch : text) PostMessageW(edit, WM_CHAR, ch, 1);
            // The characters may still be waiting in the queue, so confirming before the text is
            // complete would store only part of it.
            pvtest::WaitFor([&] {
                wchar_t typed[256] = {};
                GetWindowTextW(edit, typed, 256);
                return text == typed;
            });
            pvtest::ClickClient(box, r.right - 70, r.bottom - 28);
        });
    };
    // The second case types nothing and closes the box, so it must still find the value of the
    // first. The third works on the hover tab and leaves the link entry as it is.
    for (const auto& [tab, typed, expected] : {std::tuple{0, std::wstring(L"D:\\新 工具.exe"), std::wstring(L"D:\\新 工具.exe")},
                                               std::tuple{0, std::wstring(), std::wstring(L"D:\\新 工具.exe")},
                                               std::tuple{1, std::wstring(L"悬停文字"), std::wstring(L"悬停文字")}}) {
        if (gComMgrTab != tab) SelectTab(tab);
        // Started before the click that opens the box, so that it is already looking for it.
        std::thread user = answer(typed);
        ClickManager(320, 67);
        AsUser([&] { user.join(); });
        // Waits for the box to be gone as well as for the value: in the cancelled case the value
        // is right from the start and would prove nothing by itself.
        EXPECT_TRUE(PumpUntil([&] { return !FindWindowW(L"Pavolet.editctl", L"Pavolet_hEdit_legacy") &&
                                           gComMgrBuffer[tab] == expected; }, 10000))
            << tab << " " << typed.size();
    }
    EXPECT_EQ(gComMgrBuffer[0], L"D:\\新 工具.exe");
    // Without "确定" the typed text stays in the buffer and the note keeps its old link.
    EXPECT_EQ(gStickyNotes[2].launch, L"C:\\start.exe");
}

}  // namespace
