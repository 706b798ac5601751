/*
 * Drives the real chest window through the launch router and checks its pixels, its state globals,
 * the recorded shell calls and sounds, and the bytes it saves. A typical test writes a chest file,
 * opens the chest with a card's launch string, clicks slots or posts keys, pumps messages until
 * the effect shows, then closes the chest and compares the file. Window and test share one thread,
 * so posted input is handled only while the test pumps. Slot contents, drag state and slide state
 * live in globals, so the fixture sets up folder, settings and hooks for each test and puts the
 * hooks back afterwards.
 */
#include "mcwidgets/chest/chest_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chest_test_util.h"
#include "mcwidgets/chest/chest_inventory.h"
#include "mcwidgets/minecraft_hooks.h"
#include "shell/launch_router.h"
#include "shell/settings.h"
#include "shell/shell_open.h"
#include "support/harness/harness.h"
#include "ui/app_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_pump.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/popup_test_util.h"
#include "widgets/notes/note_record.h"

using chesttest::MainFile;
using chesttest::ReadFile;
using chesttest::WriteFile;
using popuptest::PumpUntil;

namespace {

namespace fs = std::filesystem;

constexpr COLORREF kFace = 0xC6C6C6;
constexpr COLORREF kSlotFill = 0x8B8B8B;
// COLORREF keeps its bytes as 0x00BBGGRR. The two greys read the same in either order, but this
// one is red 6C, green A8 and blue 3C, so a hovered slot is green.
constexpr COLORREF kSlotHover = 0x3CA86C;

const std::wstring kNotepad = L"C:\\windows\\notepad.exe";
const std::wstring kRegedit = L"C:\\windows\\regedit.exe";

// One recorded call of the shell hook. A null parameters pointer is stored as an empty string, so
// hasParameters is what tells "no parameters passed" from "an empty string passed".
struct ShellCall {
    std::wstring verb, file, parameters;
    bool hasParameters = false;
};

int ScreenW() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenH() { return GetSystemMetrics(SM_CYSCREEN); }

// The panel's origin and a slot's top-left corner at rest, worked out here from the layout.
POINT Origin(double s) { return {static_cast<int>(ScreenW() / 2 - 265 * s), static_cast<int>(ScreenH() / 2 - 250 * s)}; }
// Slots count from 1, nine to a row, so slot 30 is row 3, column 2: at scale 1 its corner lies 110
// + 19 = 129 right of the origin and 249 below it. The row tops are listed because the spacing is
// uneven: 54 between rows of a block, more between blocks.
POINT SlotCorner(int slot, double s) {
    static const int rows[] = {54, 108, 162, 249, 303, 357, 427};
    const POINT o = Origin(s);
    const int row = (slot - 1) / 9, column = (slot - 1) % 9;
    // The column offset is cut to whole pixels before the margin is added, which matters for
    // fractional scales: at 1.5, column 1 gives 82 + 28.5, cut to 110, where a single cut at the
    // end would give 111.
    return {static_cast<int>(o.x + static_cast<int>(55 * column * s) + 19 * s), o.y + static_cast<int>(rows[row] * s)};
}
// A slot is 54 units wide and high, so its centre is 27 units in from the corner, scaled and cut
// the same way.
POINT SlotCentre(int slot, double s) {
    const POINT c = SlotCorner(slot, s);
    return {c.x + static_cast<int>(27 * s), c.y + static_cast<int>(27 * s)};
}

// Reads the screen itself, not the window's own buffer, and pumps meanwhile, because the window
// can only repaint while this thread handles messages. Gives up after ten seconds and returns
// false.
bool PixelBecomes(int x, int y, COLORREF colour) {
    return PumpUntil([&] { return pvtest::ScreenPixel(x, y) == colour; }, 10000);
}

class ChestWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        chesttest::UseChestFolder(L"window-" + std::wstring(name.begin(), name.end()));
        gInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(CreateDrawingFactories());
        UpdateThemePalette();
        // Kept before ConnectMinecraftWidgets runs, so that TearDown can restore the handlers as
        // they stood before this test connected its own.
        savedHandlers_ = gLaunchHandlers;
        ConnectMinecraftWidgets();
        gShellOpen = [this](HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                            int) -> INT_PTR {
            shell.push_back({verb, file, parameters ? parameters : L"", parameters != nullptr});
            // ShellExecute reports success with a value above 32, so 42 makes the chest see a
            // launch that worked.
            return 42;
        };
        gChestPlaySound = [this](const wchar_t* sound) { sounds.push_back(sound); };
        main_ = chesttest::MakeStandInMainWindow();
        gMainWindow = main_;
        UseSettings(1.0, false);
        // Parks the pointer in the screen's corner, away from the panel, so that no slot starts
        // out drawn in its hover colour.
        pvtest::SetCursorAndSettle(1, 1);
    }
    void TearDown() override {
        // The windows go first, while the hooks still point to the recorders: anything the chest
        // does on its way out is then recorded instead of reaching the shell or the speakers.
        if (HWND chest = FindChestWindow()) DestroyWindow(chest);
        if (HWND settings = FindWindowW(kChestSettingsClass, kChestSettingsTitle)) DestroyWindow(settings);
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) DestroyWindow(gPopupMenuWindow);
        gChestEditMode = 0;
        DestroyWindow(main_);
        gMainWindow = nullptr;
        // The recorders capture this fixture, so they must be replaced before it is destroyed; a
        // later call through them would use a dead object.
        gShellOpen = ShellExecuteOpen;
        gChestPlaySound = PlayChestResourceSound;
        gLaunchHandlers = savedHandlers_;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // The settings each opening reads.
    void UseSettings(double scale, bool effects) {
        // Sets the globals first and then writes the file from them, so memory and file agree when
        // the next opening reads the settings.
        gMcWidgetScale = scale;
        gMcWidgetEffects = effects;
        ASSERT_TRUE(WriteSettingsFile());
    }

    // The chest card's launch string through the router.
    HWND OpenByCard(const wchar_t* subKind = L"NULL", const wchar_t* data = L"NULL") {
        const StickyNoteRecord card = MakeStickyNoteOfKind(L"MC_CHEST", subKind, data);
        // The request only points into the card's launch string, so the card has to outlive the
        // RunLaunchCommand call. The returned handle is null when the request closed an open chest
        // or was refused.
        LaunchRequest request{card.launch.c_str(), nullptr};
        RunLaunchCommand(request);
        return FindChestWindow();
    }
    // Opened without effects: at rest at once, the face drawn.
    HWND OpenAtRest(double s = 1.0) {
        // The parameter s does not set the scale; it only says where to look, so it must match the
        // last UseSettings. The probed point, 15 units in, lies on the face just left of the first
        // slot column, which starts at 19. Callers check the handle again, since a failed EXPECT
        // here does not stop the test.
        HWND chest = OpenByCard();
        EXPECT_NE(chest, nullptr);
        const POINT o = Origin(s);
        EXPECT_TRUE(PixelBecomes(o.x + static_cast<int>(15 * s), o.y + static_cast<int>(100 * s), kFace));
        return chest;
    }
    bool WaitClosed() { return PumpUntil([] { return FindChestWindow() == nullptr; }, 10000); }
    void ClickSlot(HWND chest, int slot, bool right) {
        // The chest covers the screen from 0,0 without a frame, so its client coordinates equal
        // screen coordinates and the slot centre can be used unchanged. The scale comes from the
        // live global, so the slots must be laid out for that same scale.
        const POINT c = SlotCentre(slot, gMcWidgetScale);
        pvtest::ClickClient(chest, c.x, c.y, right);
    }
    // Sends the slide's ticks ourselves, the real timer stopped.
    void Tick(HWND chest, int count) {
        KillTimer(chest, kChestSlideTimer);
        // The last tick of a closing slide destroys the window, so the handle is checked before
        // each message.
        for (int i = 0; i < count && IsWindow(chest); ++i) SendMessageW(chest, WM_TIMER, kChestSlideTimer, 0);
    }

    std::vector<ShellCall> shell;
    std::vector<std::wstring> sounds;

private:
    LaunchHandlers savedHandlers_;
    HWND main_ = nullptr;
};

// Finds the chest right after the router returns and compares its styles and its rectangle, which
// must be the whole primary screen.
TEST_F(ChestWindowTest, OpensFullScreenTopmostAndLayeredWithoutALoopOfItsOwn) {
    HWND chest = OpenByCard();
    // The router's call has returned while the chest is open: it runs no loop of its own.
    ASSERT_NE(chest, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(chest);
    EXPECT_EQ(info.className, kChestWindowClass);
    EXPECT_EQ(info.title, kChestWindowTitle);
    EXPECT_EQ(info.rect.left, 0);
    EXPECT_EQ(info.rect.top, 0);
    EXPECT_EQ(info.rect.right, ScreenW());
    EXPECT_EQ(info.rect.bottom, ScreenH());
    EXPECT_TRUE(info.style & WS_POPUP);
    EXPECT_FALSE(info.style & WS_CAPTION);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(info.visible);
    PostMessageW(chest, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitClosed());
    // A closed chest keeps nothing: no slots, no icons.
    EXPECT_TRUE(gChestSlots.empty());
}

TEST_F(ChestWindowTest, FaceFrameAndSlotsAreDrawnAtTheScale) {
    for (double s : {1.0, 2.0}) {
        SCOPED_TRACE(s);
        // Settings go in before the opening, and the chest is closed at the end of each round;
        // otherwise the next request would close the open chest instead of opening one at the new
        // scale.
        UseSettings(s, false);
        HWND chest = OpenAtRest(s);
        ASSERT_NE(chest, nullptr);
        const POINT o = Origin(s);
        auto at = [&](double x, double y) {
            return pvtest::ScreenPixel(o.x + static_cast<int>(x * s), o.y + static_cast<int>(y * s));
        };
        EXPECT_EQ(at(15, 100), kFace);
        EXPECT_EQ(at(515, 480), kFace);
        EXPECT_EQ(at(6, 100), 0xFFFFFFu);    // left light edge
        EXPECT_EQ(at(100, 6), 0xFFFFFFu);    // top light edge
        EXPECT_EQ(at(522, 100), 0x555555u);  // right shade
        EXPECT_EQ(at(100, 492), 0x555555u);  // bottom shade
        EXPECT_EQ(at(2, 100), 0x000000u);    // outline
        EXPECT_EQ(at(100, 2), 0x000000u);
        EXPECT_EQ(at(527, 100), 0x000000u);
        // Slots 1, 28 and 63: the grey fill, the dark top-left edge and the light bottom-right edge.
        for (int slot : {1, 28, 63}) {
            SCOPED_TRACE(slot);
            const POINT c = SlotCorner(slot, s);
            // 54 pixels at scale 1 and 108 at scale 2, while columns are 55 and 110 apart. That
            // leaves a gap of one or two pixels, so the pixel at c.x + n already belongs to the
            // face.
            const int n = static_cast<int>(54 * s);
            EXPECT_EQ(pvtest::ScreenPixel(c.x + n / 2, c.y + n / 2), kSlotFill);
            EXPECT_EQ(pvtest::ScreenPixel(c.x, c.y + n / 2), 0x373737u);
            EXPECT_EQ(pvtest::ScreenPixel(c.x + n / 2, c.y), 0x373737u);
            EXPECT_EQ(pvtest::ScreenPixel(c.x + n - 1, c.y + n / 2), 0xFFFFFFu);
            EXPECT_EQ(pvtest::ScreenPixel(c.x + n / 2, c.y + n - 1), 0xFFFFFFu);
            EXPECT_EQ(pvtest::ScreenPixel(c.x + n, c.y + n / 2), kFace);  // the gap to the next slot
        }
        PostMessageW(chest, WM_KEYDOWN, VK_ESCAPE, 1);
        ASSERT_TRUE(WaitClosed());
    }
}

TEST_F(ChestWindowTest, ItemsShowAtTheirSlotsAndARightClickSwapIsWrittenBack) {
    WriteFile(ChestFilePath(), MainFile({{1, kNotepad}, {40, kRegedit}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    // Samples 12 pixels in from the slot's corner, past the border and inside the area an icon
    // covers. An empty slot shows its plain fill there, so any other colour than fill or hover
    // means an icon.
    auto iconArea = [](int slot) {
        const POINT c = SlotCorner(slot, 1.0);
        return pvtest::ScreenPixel(c.x + 12, c.y + 12);
    };
    EXPECT_NE(iconArea(1), kSlotFill);
    EXPECT_NE(iconArea(40), kSlotFill);
    EXPECT_EQ(iconArea(2), kSlotFill);

    // Carried: the slot shows no icon; dropped on slot 30: the two slots swap.
    ClickSlot(chest, 1, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 1; }));
    // The slot just clicked is still the hovered one, so with its icon taken away the green hover
    // fill shows through.
    EXPECT_TRUE(PumpUntil([&] { return iconArea(1) == kSlotHover; }));
    ClickSlot(chest, 30, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 0; }));
    // Slot 30 held "NULL" before the drop, so the swap moves that text into slot 1; the source is
    // exchanged, not emptied to "".
    EXPECT_EQ(gChestInventory.slots[1], L"NULL");
    EXPECT_EQ(gChestInventory.slots[30], kNotepad);
    EXPECT_TRUE(PumpUntil([&] { return iconArea(1) == kSlotFill && iconArea(30) != kSlotHover; }));

    PostMessageW(chest, WM_KEYDOWN, 'E', 1);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{30, kNotepad}, {40, kRegedit}}));
    EXPECT_TRUE(sounds.empty());  // effects off: no sound
}

TEST_F(ChestWindowTest, ADropOnItsOwnSlotShowsTheIconAgain) {
    WriteFile(ChestFilePath(), MainFile({{5, kNotepad}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    const POINT c = SlotCorner(5, 1.0);
    ClickSlot(chest, 5, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 1; }));
    EXPECT_TRUE(PixelBecomes(c.x + 12, c.y + 12, kSlotHover));
    ClickSlot(chest, 5, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return pvtest::ScreenPixel(c.x + 12, c.y + 12) != kSlotHover; }));
    EXPECT_EQ(gChestInventory.slots[5], kNotepad);
    // Right releases on a slot without a path carry nothing.
    ClickSlot(chest, 6, true);
    // Nothing is expected to happen, so there is no change to wait for. Handling the messages
    // already posted makes sure the click was seen before the state is checked.
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_EQ(gChestDragging, 0);
}

TEST_F(ChestWindowTest, AClickOnTheFaceKeepsItAndOneOutsideClosesAndSavesIt) {
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    const POINT o = Origin(1.0);
    // The third row ends at 162 + 54 = 216 and the fourth starts at 249, so y 230 hits the face
    // and no slot.
    pvtest::ClickClient(chest, o.x + 200, o.y + 230);  // the face between the rows
    ASSERT_TRUE(pvtest::PumpPosted());
    ASSERT_TRUE(IsWindow(chest));
    // The file is written on closing, not on opening, so it must still be missing while the chest
    // is open.
    EXPECT_FALSE(fs::exists(ChestFilePath()));
    pvtest::ClickClient(chest, o.x - 20, o.y + 100);
    ASSERT_TRUE(WaitClosed());
    // The first close of a missing chest writes every slot "NULL".
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile());
    EXPECT_TRUE(shell.empty());
}

TEST_F(ChestWindowTest, EAndEscapeCloseIt) {
    for (WPARAM key : {WPARAM('E'), WPARAM(VK_ESCAPE)}) {
        SCOPED_TRACE(key);
        HWND chest = OpenAtRest();
        ASSERT_NE(chest, nullptr);
        PostMessageW(chest, WM_KEYDOWN, 'Q', 1);  // other keys do nothing
        ASSERT_TRUE(pvtest::PumpPosted());
        ASSERT_TRUE(IsWindow(chest));
        // Set by hand to the state after an opening by the hotbar; closing has to clear it,
        // whichever key was used.
        gChestOpenLatch = 1;  // the hotbar opened it
        PostMessageW(chest, WM_KEYDOWN, key, 1);
        ASSERT_TRUE(WaitClosed());
        EXPECT_EQ(gChestOpenLatch, 0);
    }
}

TEST_F(ChestWindowTest, ASecondRequestClosesItWithoutReloading) {
    WriteFile(ChestFilePath(), MainFile({{1, kNotepad}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    ClickSlot(chest, 1, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 1; }));
    ClickSlot(chest, 2, true);
    ASSERT_TRUE(PumpUntil([] { return gChestDragging == 0; }));
    // The file changes behind the open chest; the second request must not read it.
    WriteFile(ChestFilePath(), MainFile({{9, kRegedit}}));
    EXPECT_EQ(OpenByCard(), nullptr);
    // The swapped slots in memory win over the file changed meanwhile: notepad sits in slot 2 and
    // regedit in slot 9 is gone. Had the second request reloaded first, the saved file would show
    // slot 9 instead.
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{2, kNotepad}}));
    // A named chest's card while the main chest is open only closes it too.
    chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    // With a chest open the request is a close whatever chest it names, so the named chests' file
    // is not even created.
    EXPECT_EQ(OpenByCard(L"Chest2", L"Other"), nullptr);
    EXPECT_FALSE(fs::exists(NamedChestsFilePath()));
}

TEST_F(ChestWindowTest, TheOutsideFrameWindowKeepsItShut) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kMinecraftFrameClass;
    RegisterClassW(&wc);
    // Created without WS_VISIBLE: the mere existence of a window with this class and title blocks
    // the chest, shown or not.
    HWND frame = CreateWindowExW(WS_EX_NOACTIVATE, kMinecraftFrameClass, kMinecraftFrameTitle, WS_POPUP, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(OpenChest(), 0);
    EXPECT_EQ(OpenByCard(), nullptr);
    EXPECT_EQ(OpenByCard(L"Chest2", L"Box"), nullptr);
    // A refused named chest must leave named mode off; a flag left at 1 would outlast the refusal
    // though no chest is open.
    EXPECT_EQ(gNamedChestOpen, 0);
    DestroyWindow(frame);
    EXPECT_EQ(OpenChest(), 1);
    EXPECT_NE(FindChestWindow(), nullptr);
}

TEST_F(ChestWindowTest, ALongFileNameIsCutForTheSlotMenusTitle) {
    // 304 characters in all. The title keeps the first 255, which are all n, so the extension
    // falls off the end.
    const std::wstring name = std::wstring(300, L'n') + L".exe";
    WriteFile(ChestFilePath(), MainFile({{7, L"C:\\" + name}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    // In edit mode a right click opens the slot's menu; outside it the same click would pick the
    // icon up.
    gChestEditMode = 1;
    ClickSlot(chest, 7, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && std::wstring(gPopupMenu.itemTexts[2]) == L"删除"; }));
    EXPECT_EQ(std::wstring(gPopupMenu.title), name.substr(0, 255));
}

TEST_F(ChestWindowTest, SlotClicksLaunchThroughTheShellWithTheirBlanks) {
    // Blanks are stored as %20 and turned back for the launch only. Slot 1 shows that a shortcut
    // is recognised with an upper-case extension, slot 3 that a text of two characters is too
    // short to launch.
    WriteFile(ChestFilePath(), MainFile({{1, L"C:\\My%20Links\\tool.LNK"},
                                         {2, L"C:\\My%20Docs\\a%20b.txt"},
                                         {3, L"ab"}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    ClickSlot(chest, 3, false);  // two characters: nothing to launch
    ClickSlot(chest, 4, false);  // an empty slot
    ASSERT_TRUE(pvtest::PumpPosted());
    ASSERT_TRUE(IsWindow(chest));
    EXPECT_TRUE(shell.empty());

    ClickSlot(chest, 1, false);
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].verb, L"open");
    // A shortcut is handed to explorer.exe as a quoted parameter, the quotes holding the path with
    // its blank together. The text file further down is opened directly, with a null parameters
    // pointer.
    EXPECT_EQ(shell[0].file, L"explorer.exe");
    EXPECT_EQ(shell[0].parameters, L"\"C:\\My Links\\tool.LNK\"");

    chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    ClickSlot(chest, 2, false);
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(shell.size(), 2u);
    EXPECT_EQ(shell[1].file, L"C:\\My Docs\\a b.txt");
    EXPECT_FALSE(shell[1].hasParameters);
    // The launch closed and saved the chest.
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{1, L"C:\\My%20Links\\tool.LNK"},
                                                   {2, L"C:\\My%20Docs\\a%20b.txt"},
                                                   {3, L"ab"}}));
}

TEST_F(ChestWindowTest, ASlotStartsARealProgram) {
    const std::wstring recorder = pvtest::ExeDir() + L"\\launch_recorder.exe";
    const std::wstring record = pvtest::ExeDir() + L"\\launch_recorder.txt";
    ASSERT_TRUE(fs::exists(recorder));
    // A record left by an earlier run would satisfy the wait below at once, so it is removed
    // before the click.
    fs::remove(record);
    WriteFile(ChestFilePath(), MainFile({{55, recorder}}));
    // The real opener replaces the recorder for this test, so the click starts an actual process;
    // TearDown sets the same function again.
    gShellOpen = ShellExecuteOpen;
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    ClickSlot(chest, 55, false);
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(pvtest::WaitFor([&] { return fs::exists(record) && fs::file_size(record) > 0; }, 30000));
    EXPECT_NE(pvtest::ReadBytes(record).find("l\0a\0u\0n\0c\0h\0_\0r\0"), std::string::npos);
}

TEST_F(ChestWindowTest, WithEffectsItSlidesTwentyStepsEachWayAndPlaysItsSounds) {
    UseSettings(1.0, true);
    HWND chest = OpenByCard();
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(sounds, std::vector<std::wstring>{kChestOpenSound});
    const int start = SlotCorner(1, 1.0).y;
    std::vector<int> seen;
    // With the real timer stopped, only the messages sent here advance the slide, so the step
    // count can be checked exactly before each one.
    KillTimer(chest, kChestSlideTimer);
    for (int step = 0; step < kChestSlideTicks; ++step) {
        EXPECT_EQ(gChestSlideStep, step);
        SendMessageW(chest, WM_TIMER, kChestSlideTimer, 0);
        ASSERT_FALSE(gChestSlots.empty());
        // gChestSlots counts from 0, so entry 0 is slot 1. Its y is compared with the resting
        // corner: the first tick puts it 600 below, the last one on it.
        seen.push_back(gChestSlots[0]->y);
    }
    // Ease-out from 600 below to the resting place, then at rest.
    EXPECT_EQ(seen.front(), start + 600);
    // Steps may repeat a position, since the eased offset is cut to whole pixels; what must not
    // happen is a move back down.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), start);
    EXPECT_EQ(gChestSlideStep, 0);
    EXPECT_EQ(gChestSlideOffset, 0);
    EXPECT_TRUE(PixelBecomes(Origin(1.0).x + 15, Origin(1.0).y + 100, kFace));

    PostMessageW(chest, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(PumpUntil([] { return gChestClosing == 1; }));
    EXPECT_EQ(sounds, (std::vector<std::wstring>{kChestOpenSound, kChestCloseSound}));
    // One tick short of the end. These ticks handle steps 0 to kChestSlideTicks - 2, hence the
    // step passed to ChestSlideOffsetAt. The offset is negative on closing: the panel came from
    // below and leaves upwards.
    Tick(chest, kChestSlideTicks - 1);
    ASSERT_TRUE(IsWindow(chest));
    EXPECT_EQ(gChestSlideOffset, ChestSlideOffsetAt(kChestSlideTicks - 2, true));
    EXPECT_LT(gChestSlideOffset, -400);
    Tick(chest, 1);
    EXPECT_FALSE(IsWindow(chest));
    EXPECT_TRUE(fs::exists(ChestFilePath()));

    // The sounds are the program's own resources; nothing is fetched or written for them.
    for (const wchar_t* name : {kChestOpenSound, kChestCloseSound}) {
        HRSRC found = FindResourceW(nullptr, name, L"WAVE");
        ASSERT_NE(found, nullptr);
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        // A plain WAVE header takes 44 bytes, so a larger resource also holds sound data. The
        // marks sit at byte 0 ("RIFF") and byte 8 ("WAVE"), with the chunk size between them.
        ASSERT_GT(SizeofResource(nullptr, found), 44u);
        EXPECT_EQ(std::string(bytes, 4), "RIFF");
        EXPECT_EQ(std::string(bytes + 8, 4), "WAVE");
    }
    EXPECT_TRUE(!fs::exists(gDataPaths.reslibDir) || fs::is_empty(gDataPaths.reslibDir));
}

TEST_F(ChestWindowTest, AClickDuringTheSlideClosesOnceAndLaunchesNothing) {
    UseSettings(1.0, true);
    WriteFile(ChestFilePath(), MainFile({{1, kNotepad}}));
    HWND chest = OpenByCard();
    ASSERT_NE(chest, nullptr);
    Tick(chest, 5);
    const POINT c = SlotCentre(1, 1.0);
    // Aims at slot 1 where it is at this moment, by adding its distance from the resting place.
    // The click thus really hits a slot that would launch notepad at rest, and must close the
    // chest instead.
    PostMessageW(chest, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y + gChestSlots[0]->y - SlotCorner(1, 1.0).y));
    ASSERT_TRUE(pvtest::PumpPosted());
    ASSERT_EQ(gChestClosing, 1);
    // The closing slide is now advanced by Tick alone, so a changed step could come only from the
    // second click.
    KillTimer(chest, kChestSlideTimer);
    const double step = gChestSlideStep;
    PostMessageW(chest, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_EQ(gChestSlideStep, step);  // a second click does not start the close again
    Tick(chest, kChestSlideTicks);
    EXPECT_FALSE(IsWindow(chest));
    EXPECT_TRUE(shell.empty());
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{1, kNotepad}}));
}

TEST_F(ChestWindowTest, EditModeEditsAndEmptiesSlotsAndItsSettingsWindowSetsScaleAndEffects) {
    WriteFile(ChestFilePath(), MainFile({{1, kNotepad}, {2, L"C:\\x.txt"}}));
    HWND chest = OpenAtRest();
    ASSERT_NE(chest, nullptr);
    const POINT o = Origin(1.0);
    // The face's free area: the panel menu with one row.
    pvtest::ClickClient(chest, o.x + 200, o.y + 230, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && IsWindowVisible(gPopupMenuWindow); }));
    ASSERT_STREQ(gPopupMenu.itemTexts[1], L"编辑模式");
    // Rows count from 1, and an empty text marks the end of the menu, so row 1 is its only entry.
    // Callbacks are run directly from here on, in place of clicks on the rows.
    EXPECT_STREQ(gPopupMenu.itemTexts[2], L"");
    gPopupMenu.itemCallbacks[1]();
    EXPECT_EQ(gChestEditMode, 1);
    HWND settings = popuptest::WaitForWindow(kChestSettingsClass, kChestSettingsTitle);
    ASSERT_NE(settings, nullptr);
    RECT r{};
    GetWindowRect(settings, &r);
    // The window is 340 units wide but starts 320 from the right edge, so 20 units of it hang off
    // the screen.
    EXPECT_EQ(r.left, ScreenW() - static_cast<int>(320 * gDpiScale));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, static_cast<int>(340 * gDpiScale));
    EXPECT_EQ(r.bottom - r.top, ScreenH());

    // The scale slider clamps and greys above 2.1; the switch stores the effects.
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Forces a paint on every round until the slider, the switch and the button all exist;
            // the checks below use them directly.
            RedrawWindow(settings, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return gChestScaleSlider && gChestEffectsSwitch && gChestCloseButton;
        },
        10000));
    // The scale is value / 33.3, held between 0.5 and 2.2: 100 would give 3.0 and becomes 2.2, 10
    // would give 0.3 and becomes 0.5. 70 gives 2.102, just above the 2.1 limit, so it is not
    // clamped but already greyed.
    for (const auto& [value, scale, colour] : {std::tuple{100, 2.2, 0x505050u}, std::tuple{10, 0.5, 0x141414u},
                                               std::tuple{70, 70 / 33.3, 0x505050u}, std::tuple{33, 33 / 33.3, 0x141414u}}) {
        gChestScaleSlider->value = value;
        gChestScaleSlider->onChange();
        EXPECT_DOUBLE_EQ(gMcWidgetScale, scale);
        EXPECT_EQ(gChestScaleSlider->color, colour);
    }
    gChestEffectsSwitch->state = 1;
    gChestEffectsSwitch->onToggle();
    EXPECT_TRUE(gMcWidgetEffects);
    EXPECT_NE(pvtest::ReadBytes(gDataPaths.settingsFile).find("New_Com_Fx(true)"), std::string::npos);
    gChestEffectsSwitch->state = 0;
    gChestEffectsSwitch->onToggle();
    EXPECT_FALSE(gMcWidgetEffects);
    // The last slider value left the scale at 33 / 33.3. It goes back to 1 and the slots are laid
    // out again, so that ClickSlot and the open window agree on where the slots are.
    UseSettings(1.0, false);
    LayoutChestSlots();
    RedrawChestWindow(chest);

    // In edit mode a slot's menu is titled with its file name: "删除" empties it...
    ClickSlot(chest, 1, true);
    ASSERT_TRUE(PumpUntil([] { return gPopupMenuWindow && std::wstring(gPopupMenu.itemTexts[2]) == L"删除"; }));
    EXPECT_STREQ(gPopupMenu.title, L"notepad.exe");
    EXPECT_STREQ(gPopupMenu.itemTexts[1], L"编辑");
    EXPECT_EQ(gChestDragging, 0);  // no carrying in edit mode
    gPopupMenu.itemCallbacks[2]();
    // Deleting stores an empty text, not "NULL", and the saved file keeps that difference as
    // d1("").
    EXPECT_EQ(gChestInventory.slots[1], L"");

    // ...and "编辑" asks in the modal input box, which ends while the chest stays open.
    ClickSlot(chest, 2, true);
    // Waits for the title, because the row texts are the same as in slot 1's menu and would match
    // before the new menu is up.
    ASSERT_TRUE(PumpUntil([] { return gPopupMenu.title && std::wstring(gPopupMenu.title) == L"x.txt"; }));
    // The callback below does not return until the input box ends, so the typing must come from a
    // second thread, started beforehand.
    popuptest::UserThread user([] {
        HWND box = popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy");
        HWND edit = GetDlgItem(box, kEditControlId);
        wchar_t shown[64] = {};
        GetWindowTextW(edit, shown, 64);
        if (std::wstring(shown) != L"C:\\x.txt") return;
        // E typed into the box does not close the chest.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        PostMessageW(edit, WM_CLEAR, 0, 0);
        for (wchar_t ch : std::wstring(L"D:\\E e.txt")) PostMessageW(edit, WM_CHAR, ch, 1);
        // The characters are posted, not sent, so the button may be clicked only once the edit
        // control holds the full text.
        pvtest::WaitFor([&] {
            wchar_t typed[64] = {};
            GetWindowTextW(edit, typed, 64);
            return std::wstring(typed) == L"D:\\E e.txt";
        });
        RECT box_r{};
        GetClientRect(box, &box_r);
        pvtest::ClickClient(box, box_r.right - 70, box_r.bottom - 28);
    });
    gPopupMenu.itemCallbacks[1]();
    user.Join();
    EXPECT_EQ(gChestInventory.slots[2], L"D:\\E e.txt");
    ASSERT_TRUE(IsWindow(chest));
    PostMessageW(chest, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(gChestEditMode, 0);
    // In memory the new path has a plain blank; it becomes %20 on saving. The edit that was typed
    // and the slot that was emptied both reach the file through the closing.
    EXPECT_EQ(ReadFile(ChestFilePath()), MainFile({{1, L""}, {2, L"D:\\E%20e.txt"}}));
}

TEST_F(ChestWindowTest, ANamedChestOpensWithItsOwnRowsAndLeavesNamedModeOnClose) {
    WriteFile(ChestFilePath(), MainFile({{1, kNotepad}, {30, kRegedit}}));
    HWND chest = OpenByCard(L"Chest2", L"Mine");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(gNamedChestOpen, 1);
    // A named chest replaces slots 1 to 27 with its own, empty for a new name, while the rows from
    // 28 on stay those of the main chest. Closing brings the main chest's first rows back.
    EXPECT_EQ(gChestInventory.slots[1], L"");
    EXPECT_EQ(gChestInventory.slots[30], kRegedit);
    PostMessageW(chest, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(gNamedChestOpen, 0);
    EXPECT_EQ(gChestInventory.slots[1], kNotepad);
    EXPECT_EQ(ReadFile(NamedChestsFilePath()), chesttest::Utf8(chesttest::NamedLine(L"Mine") + L"\r\n"));
    // A name that is not plain opens nothing.
    EXPECT_EQ(OpenByCard(L"Chest2", L"a.b"), nullptr);
}

}  // namespace
