/*
 * Drives the score board inside the test process and checks its window, its file, its menus and
 * its timers. The fixture gives each test its own folder, feeds the board memory, battery and
 * processor readings from plain fields, and records the text it draws through an observer. Tests
 * open the board with LoadScoreBoard, act on it with real mouse input or hand-fired timer ticks,
 * then compare the saved file byte for byte. The board lives in globals such as gBoardRows and
 * gScoreBoardSettings, so setup resets them and teardown puts the replaced hooks back. Mouse input
 * reaches the board through this thread's message queue, so a test must pump messages before it
 * looks at the result.
 */
#include "mcwidgets/scoreboard/scoreboard_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chest_test_util.h"
#include "mcwidgets/scoreboard/scoreboard_file.h"
#include "mcwidgets/scoreboard/scoreboard_hooks.h"
#include "shell/launch_router.h"
#include "shell/pages/gallery_tabs.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/util/cpu_usage.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "widgets/focus/task_block.h"

using chesttest::ReadFile;
using chesttest::Utf8;
using chesttest::WriteFile;
using popuptest::PumpUntil;

namespace {

namespace fs = std::filesystem;

// The orient and wid values are fixed at 200, which is what the board writes on loading, whatever
// the file held before. InitLine(350, 1, 0) gives
// "InitObject{y(350),orient(200),enable(1),wid(200),zindex(0)}" and a CRLF.
std::string InitLine(int y, int enable, int zindex) {
    return "InitObject{y(" + std::to_string(y) + "),orient(200),enable(" + std::to_string(enable) + "),wid(200),zindex(" +
           std::to_string(zindex) + ")}\r\n";
}

// The text goes in without escaping, so a caller with quotes in a name must pass them already
// escaped, as the prepared-file test does.
std::string RowLine(const std::wstring& text, int kind) {
    return "OriObject{name(\"" + Utf8(text) + "\"),type(" + std::to_string(kind) + ")}\r\n";
}

const std::wstring kTitle = L"计分板", kMemory = L"内存使用率", kHint1 = L"尝试右键编辑/新建!",
                   kHint2 = L"拖动可以进行排序~", kHint3 = L"↓试着使用待办事项↓";

// Joins the row lines in list order, which is also the order the file must keep.
std::string Rows(const std::vector<std::pair<std::wstring, int>>& rows) {
    std::string out;
    for (const auto& [text, kind] : rows) out += RowLine(text, kind);
    return out;
}

std::string DefaultRows() { return Rows({{kTitle, 0}, {kMemory, 1}, {kHint1, 0}, {kHint2, 0}, {kHint3, 0}}); }

// Delivers the timer's tick as the timer would.
void Tick(HWND hwnd, UINT_PTR id) { ASSERT_TRUE(pvtest::FireTimer(hwnd, id)); }

// Saves the hook tables that the board's connection and the tests change, and restores them
// afterwards. The readings come from its fields and the drawn texts go to its list, so a test sets
// a number, fires a tick and looks at what was drawn.
class ScoreBoardTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        chesttest::UseChestFolder(L"board-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        gDpiScale = 1.0;
        // The tables are saved before ConnectScoreBoard runs, so teardown brings back the state
        // from before the connection.
        savedHandlers_ = gLaunchHandlers;
        savedGallery_ = gGalleryHooks;
        savedReadings_ = gBoardReadings;
        ConnectScoreBoard();
        // The readings are replaced after the connection, so these lambdas are the ones in force.
        // They read the fields at each call, which lets a test change a value between two ticks.
        gBoardReadings.memoryPercent = [this] { return memory; };
        gBoardReadings.batteryPercent = [this] { return battery; };
        gBoardReadings.cpuPercent = [this] { return cpu; };
        gBoardTextObserver = [this](const BoardTextDrawn& text) { drawn.push_back(text); };
        gScoreBoardSettings = ScoreBoardSettings();
        gBoardRows.clear();
        InitFocusSpaceTaskBlock();
        main_ = chesttest::MakeStandInMainWindow();
        // The cursor is parked in the far corner so that no row starts out highlighted by it.
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        // A menu left open by a failed test is closed first, then the board, and the main window
        // last.
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        if (HWND board = FindScoreBoardWindow()) DestroyWindow(board);
        DestroyWindow(main_);
        gLaunchHandlers = savedHandlers_;
        gGalleryHooks = savedGallery_;
        // The readings and the observer capture this fixture, so they must be gone before it is
        // destroyed.
        gBoardReadings = savedReadings_;
        gCurrentTaskTickerHook = nullptr;
        gBoardTextObserver = nullptr;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    static std::wstring Path() { return ScoreBoardFilePath(); }

    // Without a board GetWindowRect fails and the rectangle stays all zero, so callers need an
    // open board for useful points.
    static RECT BoardRect() {
        RECT r{};
        GetWindowRect(FindScoreBoardWindow(), &r);
        return r;
    }
    // Screen point in row `i` at x offset dx.
    static POINT RowPoint(int i, int dx = 60, int dy = 10) {
        const RECT r = BoardRect();
        // Rows are 20 pixels high from the window's top. RowPoint(3, 60, 15) is 3 * 20 + 15 = 75
        // pixels down, and an index past the last row gives a point below the list.
        return {r.left + dx, r.top + 20 * i + dy};
    }
    static HWND OpenMenuOnRow(int i) {
        // An earlier menu is destroyed first, since otherwise the wait below would be met at once
        // by the old window. The result is null when no menu shows within three seconds.
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        const POINT p = RowPoint(i);
        pvtest::ClickScreen(p.x, p.y, true);
        if (!PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }, 3000)) return nullptr;
        return gPopupMenuWindow;
    }
    // A real click on the menu's row (1-based).
    static void ClickMenuRow(int row) {
        RECT menu{};
        GetWindowRect(gPopupMenuWindow, &menu);
        // Menu rows are 36 pixels apart and the click lands near the middle of one: row 1 at 19
        // pixels from the top, row 4 at 127.
        pvtest::ClickScreen(menu.left + 40, menu.top + 36 * row - 17);
    }

    // The last text row i drew: its own text (white) or its value.
    const BoardTextDrawn* LastDrawn(int i, bool own) const {
        // Searches from the newest entry back, so it finds the latest drawing even when earlier
        // ones are still recorded. The pointer leads into the vector and is invalid after the next
        // drawing or a clear.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->index == i && (it->colour == 0xFFFFFF) == own) return &*it;
        return nullptr;
    }

    // The starting memory and battery values lie in the green range, so a red value in a test
    // comes from a number that test set.
    int memory = 50, battery = 50, cpu = 0;
    std::vector<BoardTextDrawn> drawn;

private:
    LaunchHandlers savedHandlers_;
    GalleryHooks savedGallery_;
    BoardReadings savedReadings_;
    HWND main_ = nullptr;
};

// Answers the input box from a second thread: the typed text and "确定", or its close mark.
std::unique_ptr<popuptest::UserThread> AnswerInputBox(const wchar_t* typed, std::atomic<bool>& answered) {
    // Cleared before the thread starts, so one flag can serve several boxes in a test. The flag is
    // held by reference and must outlive the thread, hence the Join in the callers.
    answered = false;
    return std::make_unique<popuptest::UserThread>([typed, &answered] {
        // The thread is started before the menu row is clicked and waits here until the box
        // exists.
        HWND box = popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
        RECT c{};
        GetClientRect(box, &c);
        if (typed) {
            // Setting the text from this thread sends a message to the box's own thread and waits
            // for it, so the test must be pumping messages meanwhile.
            SetWindowTextW(GetDlgItem(box, kEditControlId), typed);
            pvtest::ClickClient(box, c.right - 70, c.bottom - 28);
        } else {
            pvtest::ClickClient(box, c.right - 22, 17);
        }
        // Set last, after the click has been sent. Callers also wait for gEditDialog to become
        // null, which tells them the box itself has closed.
        answered = true;
    });
}

TEST_F(ScoreBoardTest, AForcedOpenWithoutAFileWritesTheDefaultRowsAtTheRightEdge) {
    // Set before the board opens, so that its first drawing already shows the red value.
    memory = 85;
    ASSERT_EQ(LoadScoreBoard(1), 0);
    HWND board = FindScoreBoardWindow();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(ReadFile(Path()), InitLine(200, 1, 2) + DefaultRows());

    const RECT r = BoardRect();
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 400);
    const LONG_PTR ex = GetWindowLongPtrW(board, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(IsWindowVisible(board));

    // The ticker is the board's hidden child.
    HWND ticker = FindWindowExW(board, nullptr, kFocusTickerClass, kFocusTickerTitle);
    // FindWindowExW looks among the board's children, while FindWindowW covers top-level windows.
    // A ticker created as a top-level window is thus found here and fails at the parent check
    // below, not as missing.
    if (!ticker) ticker = FindWindowW(kFocusTickerClass, kFocusTickerTitle);
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(GetAncestor(ticker, GA_PARENT), board);
    EXPECT_FALSE(IsWindowVisible(ticker));

    // The title centred in white, the memory load in red at 85, in green once it is 50;
    // Chinese texts in "Unifont", values in "Mojang".
    const BoardTextDrawn* title = LastDrawn(0, true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, kTitle);
    EXPECT_EQ(title->family, L"Unifont");
    EXPECT_TRUE(title->centred);
    EXPECT_EQ(title->x, 2);
    EXPECT_EQ(title->y, 2);
    const BoardTextDrawn* load = LastDrawn(1, false);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->text, L"85%");
    EXPECT_EQ(load->colour, kBoardRed);
    EXPECT_EQ(load->family, L"Mojang");
    EXPECT_EQ(load->x, 152);
    // Row 1 starts at 20, and its text sits 2 pixels below that, as the title's does in row 0.
    EXPECT_EQ(load->y, 22);
    EXPECT_EQ(LastDrawn(2, false), nullptr);  // a plain row has no value
    memory = 50;
    // Clearing the record makes sure that what LastDrawn finds next was drawn by this tick.
    drawn.clear();
    Tick(board, kScoreBoardRedrawTimer);
    ASSERT_NE(LastDrawn(1, false), nullptr);
    EXPECT_EQ(LastDrawn(1, false)->text, L"50%");
    EXPECT_EQ(LastDrawn(1, false)->colour, kBoardGreen);
    drawn.clear();
    Tick(board, kScoreBoardRedrawTimer);
    EXPECT_TRUE(drawn.empty());  // nothing changed: no redraw
    // The task row under the list: "--" without a task.
    memory = 51;
    // The changed memory value brings a redraw that includes the task row. With five rows in the
    // list, indexes 0 to 4, the task row is index 5.
    Tick(board, kScoreBoardRedrawTimer);
    ASSERT_NE(LastDrawn(5, false), nullptr);
    EXPECT_EQ(LastDrawn(5, false)->text, L"--");
    EXPECT_EQ(LastDrawn(5, true)->text, L"空闲");

    // The row under the cursor is lighter.
    auto rowPixel = [&](int i) { return pvtest::ScreenPixel(r.left + 190, r.top + 20 * i + 10); };
    EXPECT_EQ(rowPixel(2), 0u);
    const POINT over = RowPoint(2, 190);
    pvtest::SetCursorAndSettle(over.x, over.y);
    // The highlight comes with the board's own handling of the cursor, so the pixel is polled
    // while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return rowPixel(2) != 0; }, 3000));
    EXPECT_EQ(GetRValue(rowPixel(2)), GetGValue(rowPixel(2)));
    EXPECT_GE(GetRValue(rowPixel(2)), 0x20);
    EXPECT_EQ(rowPixel(3), 0u);
    pvtest::SetCursorAndSettle(1, 1);
    EXPECT_TRUE(PumpUntil([&] { return rowPixel(2) == 0; }, 3000));

    // A second opening only moves it: back to the right edge, one window.
    ASSERT_EQ(LoadScoreBoard(1), 0);
    EXPECT_EQ(FindScoreBoardWindow(), board);
    EXPECT_EQ(BoardRect().right, GetSystemMetrics(SM_CXSCREEN));
    // The repeated opening puts the board at 300, not at the 200 of the first one, and it must not
    // load the rows a second time.
    EXPECT_EQ(BoardRect().top, 300);
    EXPECT_EQ(gBoardRows.size(), 5u);

    // The ticker goes with the board.
    DestroyWindow(board);
    // Destroying a window destroys its children too, so the ticker's handle is no longer valid.
    EXPECT_FALSE(IsWindow(ticker));
}

TEST_F(ScoreBoardTest, APreparedFileComesBackAtItsHeightAndIsRewrittenExactly) {
    // In the file the second name reads say \"hi\" with backslashes. Loading removes them, as the
    // check on gBoardRows shows, and writing puts them back.
    const std::string rows = Rows({{L"Title", 0}, {L"say \\\"hi\\\"", 2}, {L"电量", 3}});
    // The orient(7) and wid(90) given here do not survive: the rewritten line has 200 for both.
    // The height 350 and zindex(0) are kept, and the latter means no topmost style.
    WriteFile(Path(), "InitObject{y(350),orient(7),enable(1),wid(90),zindex(0)}\r\n" + rows);
    ASSERT_EQ(LoadScoreBoard(0), 0);
    HWND board = FindScoreBoardWindow();
    ASSERT_NE(board, nullptr);
    const RECT r = BoardRect();
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.top, 350);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_FALSE(GetWindowLongPtrW(board, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ReadFile(Path()), InitLine(350, 1, 0) + rows);
    EXPECT_EQ(gBoardRows[1]->text, L"say \"hi\"");
    DestroyWindow(board);

    // Disabled, or no InitObject first: no window, nothing written.
    const std::string kept[] = {
        InitLine(350, 0, 2) + Rows({{L"a", 0}}),
        Rows({{L"a", 0}}) + InitLine(350, 1, 2),
    };
    for (const std::string& bytes : kept) {
        WriteFile(Path(), bytes);
        // An unforced load respects enable(0), and it gives up when a row comes before the
        // InitObject line.
        EXPECT_EQ(LoadScoreBoard(0), -1);
        EXPECT_EQ(FindScoreBoardWindow(), nullptr);
        EXPECT_EQ(ReadFile(Path()), bytes);
    }

    // A file cut short is kept aside; the rows read whole come back.
    const std::string cut = InitLine(250, 1, 2) + RowLine(L"kept", 0) + "OriObject{name(\"half";
    // The text ends inside the last row's name, so that row is dropped from the rewritten file
    // while the complete row before it stays.
    WriteFile(Path(), cut);
    EXPECT_EQ(LoadScoreBoard(0), 0);
    EXPECT_EQ(ReadFile(Path()), InitLine(250, 1, 2) + RowLine(L"kept", 0));
    // One notice about the damaged file is expected, and it is closed here so that it does not
    // stay on screen.
    EXPECT_EQ(pvtest::CloseOwnNotices(L""), 1);
    int aside = 0;
    // The copy is recognised by ".bad-" in its name and by holding exactly the cut bytes, so
    // nothing of the damaged file is lost.
    for (const auto& entry : fs::directory_iterator(gDataPaths.componentsDir))
        if (entry.path().filename().wstring().find(L".bad-") != std::wstring::npos &&
            ReadFile(entry.path().wstring()) == cut)
            ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(ScoreBoardTest, ARealDragReordersAndSavesAndAPlainClickMovesNoRow) {
    ASSERT_EQ(LoadScoreBoard(1), 0);
    const std::string before = ReadFile(Path());
    // A click without movement reorders nothing.
    const POINT row3 = RowPoint(3, 60, 15);
    pvtest::ClickScreen(row3.x, row3.y);
    // The press is recorded at 75, the click's distance from the board's top, and dragging back at
    // zero shows that the release was handled too. Waiting for both makes the file check below
    // meaningful.
    EXPECT_TRUE(PumpUntil([] { return gBoardRows[3]->pressY == 75 && !gBoardRows[3]->dragging; }, 3000));
    EXPECT_EQ(ReadFile(Path()), before);

    // The third row dragged to the upper half of the second swaps with it.
    const POINT from = RowPoint(2), to = RowPoint(1, 60, 5);
    pvtest::DragScreen(from.x, from.y, to.x, to.y, 5);
    EXPECT_TRUE(PumpUntil([&] { return ReadFile(Path()) != before; }, 3000));
    EXPECT_EQ(ReadFile(Path()),
              InitLine(200, 1, 2) + Rows({{kTitle, 0}, {kHint1, 0}, {kMemory, 1}, {kHint2, 0}, {kHint3, 0}}));
    EXPECT_EQ(gBoardRows[2]->dragging, 0);

    // Over the title row or below the last row: only the drag ends.
    const std::string swapped = ReadFile(Path());
    // The first target is 4 pixels down, within the title. The second is 190 pixels down, past the
    // five rows and the task row, which end at 120.
    for (const POINT target : {RowPoint(0, 60, 4), RowPoint(9)}) {
        const POINT start = RowPoint(4);
        // Reset so that the 90 awaited below, 4 * 20 + 10, comes from this pass and not from the
        // one before.
        gBoardRows[4]->pressY = 0;
        pvtest::DragScreen(start.x, start.y, target.x, target.y, 5);
        // Pressed there, and released.
        EXPECT_TRUE(PumpUntil([] { return gBoardRows[4]->pressY == 90 && !gBoardRows[4]->dragging; }, 3000));
        EXPECT_EQ(ReadFile(Path()), swapped);
    }
}

// The steps build on each other: each one starts from the rows and the file that the previous step
// left, so their order matters.
TEST_F(ScoreBoardTest, RowMenusKindMenuAndCloseActOnTheirRow) {
    ASSERT_EQ(LoadScoreBoard(1), 0);
    HWND board = FindScoreBoardWindow();

    // A plain row's menu; "ℹ️ 信息映射" then "CPU" makes it a processor row.
    ASSERT_NE(OpenMenuOnRow(2), nullptr);
    // The menu's item texts count from 1, the same numbers that ClickMenuRow takes.
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L" +   新建");
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L" -    删除");
    EXPECT_STREQ(gPopupMenu.itemTexts[3], L"📄 编辑文本");
    EXPECT_STREQ(gPopupMenu.itemTexts[4], L"ℹ️ 信息映射");
    EXPECT_STREQ(gPopupMenu.itemTexts[5], L"✨ 专注空间");
    EXPECT_EQ(gPopupMenu.height, 200);
    EXPECT_EQ(gPopupMenu.width, 200);
    EXPECT_EQ(gPopupMenu.closeMode, kMenuShadowed);
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardCpuTimer));
    ClickMenuRow(4);
    // The kind menu uses the same globals as the row menu it replaces, so its width of 150 against
    // 200 tells that the new one is up.
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow) && gPopupMenu.width == 150; }));
    EXPECT_STREQ(gPopupMenu.itemTexts[3], L"CPU");
    ClickMenuRow(3);
    ASSERT_TRUE(PumpUntil([] { return gBoardRows[2]->kind == kBoardRowCpu; }));
    EXPECT_EQ(ReadFile(Path()),
              InitLine(200, 1, 2) + Rows({{kTitle, 0}, {kMemory, 1}, {kHint1, 2}, {kHint2, 0}, {kHint3, 0}}));
    EXPECT_EQ(gCpuSamplerFirstUse, 0);
    // The processor timer starts with the first processor row. It was off before the kind was
    // changed.
    EXPECT_TRUE(ScoreBoardTimerRunning(kScoreBoardCpuTimer));
    cpu = 91;
    // This tick takes the reading, stores it in gBoardCpuPercent and redraws the row, without
    // waiting for the redraw timer.
    Tick(board, kScoreBoardCpuTimer);
    EXPECT_EQ(gBoardCpuPercent, 91);
    ASSERT_NE(LastDrawn(2, false), nullptr);
    EXPECT_EQ(LastDrawn(2, false)->text, L"91%");
    EXPECT_EQ(LastDrawn(2, false)->colour, kBoardRed);

    // "📄 编辑文本" takes the typed text.
    ASSERT_NE(OpenMenuOnRow(3), nullptr);
    std::atomic<bool> answered{false};
    auto user = AnswerInputBox(L"新的 text", answered);
    ClickMenuRow(3);
    ASSERT_TRUE(PumpUntil([&] { return answered && gEditDialog == nullptr; }, 8000));
    user->Join();
    EXPECT_EQ(gBoardRows[3]->text, L"新的 text");
    EXPECT_NE(ReadFile(Path()).find(RowLine(L"新的 text", 0)), std::string::npos);

    // " -    删除" takes the processor row out; its timer stops.
    ASSERT_NE(OpenMenuOnRow(2), nullptr);
    ClickMenuRow(2);
    ASSERT_TRUE(PumpUntil([] { return gBoardRows.size() == 4; }));
    EXPECT_EQ(ReadFile(Path()),
              InitLine(200, 1, 2) + Rows({{kTitle, 0}, {kMemory, 1}, {L"新的 text", 0}, {kHint3, 0}}));
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardCpuTimer));

    // The task row's menu has one row.
    ASSERT_NE(OpenMenuOnRow(4), nullptr);
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"✨ 编辑待办");
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L"");
    EXPECT_EQ(gPopupMenu.height, 45);

    // The title row: "    置底" drops it, "× 关闭" closes it for the next start.
    ASSERT_NE(OpenMenuOnRow(0), nullptr);
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"    置顶");
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L"    置底");
    EXPECT_STREQ(gPopupMenu.itemTexts[3], L"    编辑标题");
    EXPECT_STREQ(gPopupMenu.itemTexts[4], L"    新建");
    EXPECT_STREQ(gPopupMenu.itemTexts[5], L"× 关闭");
    EXPECT_EQ(gPopupMenu.height, 185);
    ClickMenuRow(2);
    ASSERT_TRUE(PumpUntil([&] { return !(GetWindowLongPtrW(board, GWL_EXSTYLE) & WS_EX_TOPMOST); }));
    // Dropping the board is saved as zindex(0). The comparison covers just the first line, since
    // the rows are not affected.
    EXPECT_EQ(ReadFile(Path()).substr(0, InitLine(200, 1, 0).size()), InitLine(200, 1, 0));
    ASSERT_NE(OpenMenuOnRow(0), nullptr);
    ClickMenuRow(5);
    ASSERT_TRUE(PumpUntil([] { return FindScoreBoardWindow() == nullptr; }));
    // Closing saves enable(0) but keeps the rows, which is why the unforced load below returns -1
    // and opens nothing.
    const std::string closed = InitLine(200, 0, 0) + Rows({{kTitle, 0}, {kMemory, 1}, {L"新的 text", 0}, {kHint3, 0}});
    EXPECT_EQ(ReadFile(Path()), closed);
    EXPECT_EQ(LoadScoreBoard(0), -1);
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardRedrawTimer));

    // The gallery's entry shows it again, each row once, and it comes back next time.
    gGalleryHooks.loadScoreBoard(1);
    ASSERT_NE(FindScoreBoardWindow(), nullptr);
    EXPECT_EQ(gBoardRows.size(), 4u);
    // A forced load ignores enable(0) and writes 1 back, while zindex stays 0. Both first lines
    // have the same length, so the substr leaves exactly the row lines.
    EXPECT_EQ(ReadFile(Path()), InitLine(200, 1, 0) + closed.substr(InitLine(200, 0, 0).size()));
    // The launch door keeps it on top.
    gLaunchHandlers.showScoreboardOnTop();
    EXPECT_TRUE(GetWindowLongPtrW(FindScoreBoardWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ReadFile(Path()).substr(0, InitLine(200, 1, 2).size()), InitLine(200, 1, 2));
}

TEST_F(ScoreBoardTest, ANewRowGoesRightAfterItsRowAndACancelledOneNowhere) {
    ASSERT_EQ(LoadScoreBoard(1), 0);
    std::atomic<bool> answered{false};
    ASSERT_NE(OpenMenuOnRow(1), nullptr);
    auto user = AnswerInputBox(L"新行", answered);
    ClickMenuRow(1);  // " +   新建"
    ASSERT_TRUE(PumpUntil([&] { return answered && gEditDialog == nullptr; }, 8000));
    user->Join();
    EXPECT_EQ(gBoardRows.size(), 6u);
    // The new row lands at index 2, right after the memory row whose menu was used, and is saved
    // as a plain row of type 0.
    const std::string added =
        InitLine(200, 1, 2) + Rows({{kTitle, 0}, {kMemory, 1}, {L"新行", 0}, {kHint1, 0}, {kHint2, 0}, {kHint3, 0}});
    EXPECT_EQ(ReadFile(Path()), added);

    ASSERT_NE(OpenMenuOnRow(0), nullptr);
    // A null text makes the thread click the close mark, which must leave both the rows and the
    // file as they were.
    user = AnswerInputBox(nullptr, answered);
    ClickMenuRow(4);  // "    新建"
    ASSERT_TRUE(PumpUntil([&] { return answered && gEditDialog == nullptr; }, 8000));
    user->Join();
    EXPECT_EQ(gBoardRows.size(), 6u);
    EXPECT_EQ(ReadFile(Path()), added);
}

TEST_F(ScoreBoardTest, TimersRunOnlyWhileSeenAndNeededAndTheTaskRowFollowsTheTicker) {
    WriteFile(Path(), InitLine(200, 1, 2) + Rows({{L"Title", 0}, {L"plain", 0}}));
    ASSERT_EQ(LoadScoreBoard(0), 0);
    HWND board = FindScoreBoardWindow();
    ASSERT_NE(board, nullptr);
    // Neither row shows a live value, so neither timer has work to do.
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardRedrawTimer));
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardCpuTimer));

    // The current task reaches the row through the ticker's second.
    ASSERT_TRUE(gCurrentTaskTickerHook);
    // The task is placed directly in the shared block and the hook is called by hand, as the
    // ticker would call it.
    gTaskBlock.remainingSeconds = 90;
    gTaskBlock.text = L" 写代码";
    gCurrentTaskTickerHook();
    ASSERT_NE(LastDrawn(2, false), nullptr);
    // The display drops the seconds: 90 seconds are 0 hours and 1 minute, and 3660 seconds further
    // down are 1 hour and 1 minute. The leading space of the task's text is not drawn.
    EXPECT_EQ(LastDrawn(2, false)->text, L"00h01m");
    EXPECT_EQ(LastDrawn(2, false)->colour, kBoardRed);
    EXPECT_EQ(LastDrawn(2, false)->x, 200 - 5 * 16);
    EXPECT_EQ(LastDrawn(2, true)->text, L"写代码");
    gTaskBlock.remainingSeconds = 3660;
    gCurrentTaskTickerHook();
    EXPECT_EQ(LastDrawn(2, false)->text, L"01h01m");
    EXPECT_EQ(LastDrawn(2, false)->colour, kBoardGreen);
    const std::size_t count = drawn.size();
    gCurrentTaskTickerHook();
    EXPECT_EQ(drawn.size(), count);  // the same task: no redraw

    // A battery row needs timer 14, but not while the board is hidden.
    gBoardRows[1]->kind = kBoardRowBattery;
    // The kind was changed behind the board's back, so the timers have to be brought in line
    // explicitly.
    SyncScoreBoardTimers(board);
    EXPECT_TRUE(ScoreBoardTimerRunning(kScoreBoardRedrawTimer));
    battery = 19;
    Tick(board, kScoreBoardRedrawTimer);
    ASSERT_NE(LastDrawn(1, false), nullptr);
    EXPECT_EQ(LastDrawn(1, false)->text, L"19 %");
    EXPECT_EQ(LastDrawn(1, false)->colour, kBoardRed);
    // The Latin text "plain" is drawn in "Mojang", unlike the Chinese rows.
    EXPECT_EQ(LastDrawn(1, true)->family, L"Mojang");
    ShowWindow(board, SW_HIDE);
    // Hiding and showing need no call to SyncScoreBoardTimers: the board adjusts its timers on the
    // visibility change itself.
    EXPECT_FALSE(ScoreBoardTimerRunning(kScoreBoardRedrawTimer));
    ShowWindow(board, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(ScoreBoardTimerRunning(kScoreBoardRedrawTimer));
}

}  // namespace
