/*
 * Tests the full-screen overlay on which the user drags out the place for a new note or clock. The
 * overlay runs on the test thread and takes real mouse input; progress is read from
 * gPlacementRequest, mainly frameCached, dragState and the drag's size. The first fixture swaps
 * the two creator pointers for recorders, so a finished drag leaves only a rectangle in a list.
 * The second keeps the real note creator and follows one launch command to a note window and back
 * from its file. Screen positions are fixed, so a large enough screen is needed.
 */
#include "widgets/placement/placement_overlay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "support/harness/harness.h"
#include "support/input_taken.h"
#include "ui/controls/click_model.h"
#include "ui/util/windows_version.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_test_util.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/desktop_catcher.h"

namespace {

struct Placed {
    int x, y, width, height;
    // Lets whole lists of rectangles be compared in one EXPECT_EQ.
    bool operator==(const Placed&) const = default;
};

// The creators are plain function pointers and can carry no state, so the recorders write to
// globals that SetUp empties.
std::vector<Placed> gNotesPlaced;
std::vector<Placed> gClocksPlaced;  // height unused

void RecordNote(int x, int y, int width, int height) { gNotesPlaced.push_back({x, y, width, height}); }
// The size goes into width and the height is set to 0, so clock results can be compared as Placed
// too.
void RecordClock(int x, int y, int size) { gClocksPlaced.push_back({x, y, size, 0}); }

using pvtest::PumpUntil;

HWND FindOverlay() {
    // FindWindow sees the windows of all processes, so a match counts only if this process owns
    // it; FindWindowEx goes on from the last one found.
    for (HWND w = FindWindowW(kPlacementClass, kPlacementTitle); w;
         w = FindWindowExW(nullptr, w, kPlacementClass, kPlacementTitle)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

LRESULT CALLBACK FakeMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A stand-in for the running main window, which descriptor-made windows require.
HWND StartFakeMainWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FakeMainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PAVOLET";
    RegisterClassW(&wc);
    // Class and title are the pair by which the last part of this suite looks for a main window.
    // It is never shown, and it cannot take the activation from the overlay.
    return CreateWindowExW(WS_EX_NOACTIVATE, L"PAVOLET", L"Pavolet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// No position is given, so a button acts where the cursor stands, and MOUSEEVENTF_MOVE becomes a
// move of zero length.
void SendButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// The sum of the channels, from 0 to 765, not their mean; margins such as 30 are on that scale.
int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The overlay driven through real mouse input; its creators are recorders.
class PlacementOverlayTest : public testing::Test {
protected:
    void SetUp() override {
        gInstance = GetModuleHandleW(nullptr);
        gLegacyWindows = 0;
        gMouseDown = 0;
        gMouseClicked = 0;
        gNotesPlaced.clear();
        gClocksPlaced.clear();
        // The pointers are shared by the whole process. TearDown puts them back, because the road
        // test below needs the real note creator.
        savedNote_ = gPlacementNoteCreator;
        savedClock_ = gPlacementClockCreator;
        gPlacementNoteCreator = RecordNote;
        gPlacementClockCreator = RecordClock;
        main_ = StartFakeMainWindow();
        // Parks the cursor at the left edge, away from the points where the tests press.
        pvtest::SetCursorAndSettle(5, 900);
    }
    void TearDown() override {
        if (HWND overlay = FindOverlay()) DestroyWindow(overlay);
        DestroyWindow(main_);
        gPlacementNoteCreator = savedNote_;
        gPlacementClockCreator = savedClock_;
        gLegacyWindows = 0;
        gMouseDown = 0;
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    // Opens a sticky-note overlay and waits for its banner to have eased in.
    HWND OpenAndSettle() {
        EXPECT_EQ(OpenPlacementOverlay(gPlacementDescriptor, L"PAPER1", L"NULL", L"NULL"), 1);
        HWND overlay = FindOverlay();
        EXPECT_TRUE(overlay);
        // A cached frame means that the banner's animation is over; pixel checks before that would
        // catch it half way.
        EXPECT_TRUE(PumpUntil([] { return gPlacementRequest.frameCached == 1; }));
        return overlay;
    }

    // Real input on a second thread while this thread serves the overlay; true once this
    // thread has handled the release.
    bool Drag(int fromX, int fromY, int toX, int toY) {
        // Counted before the user starts, so a release handled while the drag is still being
        // pumped is not missed.
        const int releases = input_.Mouse(WM_LBUTTONUP);
        std::atomic<bool> done{false};
        // The drag waits between its steps, so on this thread it would keep the overlay from
        // getting its messages.
        std::thread user([&] {
            pvtest::DragScreen(fromX, fromY, toX, toY);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 10000);
        user.join();
        // The user thread ending only means that the input was sent. This waits until the release
        // was handled here.
        return input_.WaitMouse(WM_LBUTTONUP, releases);
    }
    // Presses or releases the real button; true once this thread has handled it.
    bool Press(DWORD flags) {
        const UINT message = flags == MOUSEEVENTF_LEFTDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        // Taken before the input goes out, so WaitMouse sees exactly the message this call caused
        // as new.
        const int before = input_.Mouse(message);
        SendButton(flags);
        return input_.WaitMouse(message, before);
    }
    // Moves the real cursor with the button as it is, until the rectangle measures this.
    static bool MoveTo(int x, int y, int width, int height) {
        pvtest::SetCursorAndSettle(x, y);
        // Adds a real mouse event at the new place, so the overlay is told of the move even if
        // setting the cursor was not enough.
        SendButton(MOUSEEVENTF_MOVE);
        // Returns false if the rectangle does not reach this size in time; a caller that ignores
        // it has to check the size itself.
        return PumpUntil([&] {
            return gPlacementRequest.dragWidth == width && gPlacementRequest.dragHeight == height;
        });
    }

private:
    pvtest::InputTaken input_;
    HWND main_ = nullptr;
    NoteCreator savedNote_ = nullptr;
    ClockCreator savedClock_ = nullptr;
};

TEST_F(PlacementOverlayTest, ComesUpFullScreenTopmostWithTheBannerEasedIn) {
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    const pvtest::WindowInfo w = pvtest::Describe(overlay);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.rect.left, 0);
    EXPECT_EQ(w.rect.top, 0);
    EXPECT_EQ(w.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(w.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(w.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(w.style & WS_CAPTION, 0);
    ASSERT_TRUE(w.hasAlpha);
    EXPECT_EQ(w.alpha, 255);
    // Ten frames ease the banner in; the one drawn at 80 pixels is cached.
    EXPECT_DOUBLE_EQ(gPlacementRequest.bannerHeight, 80.0);
    EXPECT_EQ(gPlacementRequest.bannerFrame, 10);
    EXPECT_EQ(gPlacementRequest.dragState, kPlacementIdle);

    // The banner tints the top of the desktop and casts a shadow under it.
    const COLORREF banner = pvtest::ScreenPixel(1200, 40);
    const COLORREF desktop = pvtest::ScreenPixel(1200, 400);
    // A margin of 30 in the sum makes the tint plain. Row 81 lies just below the 80 px banner, in
    // its shadow, and row 95 is past it.
    EXPECT_LT(Brightness(banner) + 30, Brightness(desktop));
    EXPECT_LT(Brightness(pvtest::ScreenPixel(1200, 81)), Brightness(desktop));
    EXPECT_EQ(pvtest::ScreenPixel(1200, 95), desktop);

    // Another window asking for the top does not get above it.
    HWND other = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    // For an ordinary window either call ends being topmost. The posted messages are served before
    // the check, so an answer that comes late still counts.
    SetWindowPos(overlay, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_TRUE(GetWindowLongPtrW(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(other);
}

TEST_F(PlacementOverlayTest, ADragUpAndLeftPlacesTheNormalisedRectangle) {
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(Drag(500, 400, 300, 250));
    // The smaller x and y become the corner, (300, 250), and the distances the size: 500 - 300 =
    // 200 and 400 - 250 = 150.
    EXPECT_EQ(gNotesPlaced, (std::vector<Placed>{{300, 250, 200, 150}}));
    EXPECT_TRUE(gClocksPlaced.empty());
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_EQ(gPlacementRequest.dragState, kPlacementPlaced);
    // The finished drag must leave no press or click in the shared mouse flags.
    EXPECT_EQ(gMouseDown, 0);
    EXPECT_EQ(gMouseClicked, 0);
}

TEST_F(PlacementOverlayTest, ATooNarrowDragGoesOnFromTheNormalisedCorner) {
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    // The height of 200 would do, but 600 - 581 = 19 is too narrow, so the release places nothing.
    ASSERT_TRUE(Drag(600, 500, 581, 300));  // 19 wide
    EXPECT_TRUE(gNotesPlaced.empty());
    ASSERT_TRUE(IsWindow(overlay));
    EXPECT_EQ(gPlacementRequest.dragState, kPlacementDragging);
    // The start moves from (600, 500) to the upper left corner of the refused rectangle, and the
    // next size is measured from there.
    EXPECT_EQ(gPlacementRequest.dragStartX, 581);
    EXPECT_EQ(gPlacementRequest.dragStartY, 300);

    // Without the button the rectangle follows the cursor; the next click measures again.
    MoveTo(700, 420, 119, 120);
    // Measured from the new start: 700 - 581 = 119 and 420 - 300 = 120.
    EXPECT_EQ(gPlacementRequest.dragWidth, 119);
    EXPECT_EQ(gPlacementRequest.dragHeight, 120);
    // Press and release at one point would give an empty rectangle if the press began a new one.
    // The expected result shows that the start is kept.
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(gNotesPlaced, (std::vector<Placed>{{581, 300, 119, 120}}));
    EXPECT_FALSE(IsWindow(overlay));
}

TEST_F(PlacementOverlayTest, PressingHidesTheBannerAndTheRectangleIsDrawnOverTheBareDesktop) {
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    // This point lies below the banner and outside the rectangle drawn later, so it serves as the
    // bare desktop throughout.
    const COLORREF desktop = pvtest::ScreenPixel(1200, 600);
    pvtest::SetCursorAndSettle(800, 300);
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTDOWN));
    // Paints at once instead of waiting for WM_PAINT to come up in the queue.
    UpdateWindow(overlay);
    EXPECT_EQ(gPlacementRequest.frameCached, 1);
    // The screen can lag behind the paint, so this polls first. Its result is dropped because the
    // next line compares again and reports both colours.
    PumpUntil([&] { return pvtest::ScreenPixel(1200, 40) == desktop; });
    EXPECT_EQ(pvtest::ScreenPixel(1200, 40), desktop);  // no banner while the button is down

    EXPECT_TRUE(MoveTo(1000, 500, 200, 200));
    UpdateWindow(overlay);
    PumpUntil([&] { return pvtest::ScreenPixel(900, 400) != desktop; });
    const COLORREF inside = pvtest::ScreenPixel(900, 400);
    // Alpha 128 of 255 is about half, so a desktop channel of 100 should give (100 + 244) / 2 =
    // 172; the 2 leaves room for rounding.
    EXPECT_NE(inside, desktop);
    // 0xF4F4F4 at alpha 128 over the desktop.
    EXPECT_NEAR(GetRValue(inside), (GetRValue(desktop) + 0xF4) / 2, 2);
    // The rectangle spans 800 to 1000 across and 300 to 500 down; one point lies to its right, the
    // other below it.
    EXPECT_EQ(pvtest::ScreenPixel(1100, 400), desktop);
    EXPECT_EQ(pvtest::ScreenPixel(900, 550), desktop);
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(gNotesPlaced, (std::vector<Placed>{{800, 300, 200, 200}}));
}

TEST_F(PlacementOverlayTest, PressingBeforeTheBannerFinishesDrawsFramesWithoutIt) {
    // The cursor has to be in place before the overlay opens, so nothing comes between opening and
    // press.
    pvtest::SetCursorAndSettle(800, 300);
    ASSERT_EQ(OpenPlacementOverlay(gPlacementDescriptor, nullptr, L"NULL", L"NULL"), 1);
    // Nothing has been pumped since opening, so the animation cannot have started yet.
    ASSERT_EQ(gPlacementRequest.bannerHeight, 0.0);
    // The press is queued before the first frame of the banner animation is served.
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([] { return gPlacementRequest.frameCached == 1; }));
    EXPECT_EQ(gPlacementRequest.dragState, kPlacementDragging);
    // The strip where the banner would be has the colour of the bare desktop, so the cached frame
    // was drawn without it.
    EXPECT_EQ(pvtest::ScreenPixel(1200, 40), pvtest::ScreenPixel(1200, 600));
    EXPECT_TRUE(MoveTo(900, 400, 100, 100));
    UpdateWindow(FindOverlay());
    PumpUntil([] { return pvtest::ScreenPixel(850, 350) != pvtest::ScreenPixel(1200, 600); });
    EXPECT_NE(pvtest::ScreenPixel(850, 350), pvtest::ScreenPixel(1200, 600));
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(gNotesPlaced, (std::vector<Placed>{{800, 300, 100, 100}}));
    EXPECT_EQ(gPlacementRequest.kind, nullptr);  // the plain note
}

TEST_F(PlacementOverlayTest, AClockIsPlacedLeftOfAndAroundTheRectangle) {
    ASSERT_EQ(OpenClockPlacementOverlay(), 1);
    EXPECT_STREQ(gPlacementRequest.target, L"Clock");
    EXPECT_EQ(gPlacementRequest.kind, nullptr);
    ASSERT_TRUE(PumpUntil([] { return gPlacementRequest.frameCached == 1; }));
    ASSERT_TRUE(Drag(400, 300, 480, 360));
    // The drag is 80 by 60 from (400, 300). The clock gets size 60 and a corner 40 px further left
    // and 30 px higher.
    EXPECT_EQ(gClocksPlaced, (std::vector<Placed>{{360, 270, 60, 0}}));
    EXPECT_TRUE(gNotesPlaced.empty());
}

TEST_F(PlacementOverlayTest, TheRequestKeepsItsOwnCopyOfTheOpenersTexts) {
    wchar_t kind[8] = L"T1";
    wchar_t document[64] = L"C:\\cards\\a.kxs";
    ASSERT_EQ(OpenPlacementOverlay(gPlacementDescriptor, kind, L"innerCards", document), 1);
    // Overwrites the opener's buffers while the overlay is open; a request that kept pointers
    // would now read xx and gone.
    wcscpy(kind, L"xx");
    wcscpy(document, L"gone");
    EXPECT_STREQ(gPlacementRequest.kind, L"T1");
    EXPECT_STREQ(gPlacementRequest.subKind, L"innerCards");
    EXPECT_STREQ(gPlacementRequest.data, L"C:\\cards\\a.kxs");
    EXPECT_STREQ(gPlacementRequest.target, L"NULL");
}

TEST_F(PlacementOverlayTest, EachNewFrameAndTheCloseFreeTheFrameBeforeIt) {
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    const HBITMAP settled = gPlacementRequest.cachedFrame;
    // GetObjectType returns 0 for a deleted handle, which is how the test tells a freed frame from
    // a live one.
    ASSERT_EQ(GetObjectType(settled), static_cast<DWORD>(OBJ_BITMAP));
    pvtest::SetCursorAndSettle(640, 480);
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTDOWN));
    UpdateWindow(overlay);  // the press draws one frame from scratch
    const HBITMAP pressed = gPlacementRequest.cachedFrame;
    ASSERT_NE(pressed, settled);
    EXPECT_EQ(GetObjectType(settled), 0u);

    // Closing (Alt+F4 sends the same) places nothing.
    SendMessageW(overlay, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_EQ(gPlacementRequest.cachedFrame, nullptr);
    EXPECT_EQ(GetObjectType(pressed), 0u);
    // No window of this thread is left to take the release: wait until the system has it.
    SendButton(MOUSEEVENTF_LEFTUP);
    // The high bit means that the button is down now. Left down, it would carry over into the next
    // test.
    EXPECT_TRUE(pvtest::WaitFor([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }, 3000));
    ASSERT_TRUE(pvtest::PumpPosted());
    EXPECT_TRUE(gNotesPlaced.empty());
}

TEST(PlacementOverlayNoMainWindow, NothingOpensWithoutTheMainWindow) {
    ASSERT_EQ(FindWindowW(L"PAVOLET", L"Pavolet"), nullptr);
    EXPECT_EQ(OpenPlacementOverlay(gPlacementDescriptor, L"PAPER1", L"NULL", L"NULL"), -1);
    EXPECT_EQ(FindOverlay(), nullptr);
}

TEST_F(PlacementOverlayTest, OnTheLegacyPathTheDesktopComesFromTheCaptureWindow) {
    // Set before the overlay opens, since the capture window is expected as soon as it is up.
    gLegacyWindows = 1;
    HWND overlay = OpenAndSettle();
    ASSERT_TRUE(overlay);
    HWND catcher = FindWindowW(kCatcherClass, kCatcherTitle);
    ASSERT_TRUE(catcher);
    const pvtest::WindowInfo w = pvtest::Describe(catcher);
    EXPECT_TRUE(w.visible);
    ASSERT_TRUE(w.hasAlpha);
    EXPECT_EQ(w.alpha, 0);  // shown but unseen
    ASSERT_NE(gCatcherDc, nullptr);
    // Compares what is on screen with the captured image at a point that the banner does not
    // cover.
    EXPECT_EQ(pvtest::ScreenPixel(1200, 600), GetPixel(gCatcherDc, 1200, 600));

    // The capture window lives one second; its image stays for later frames.
    EXPECT_TRUE(PumpUntil([catcher] { return !IsWindow(catcher); }, 2500));
    // GetPixel gives CLR_INVALID if the image can no longer be read; here it must have outlived
    // its window.
    EXPECT_NE(GetPixel(gCatcherDc, 1200, 600), CLR_INVALID);
    pvtest::SetCursorAndSettle(700, 500);
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTDOWN));
    UpdateWindow(overlay);
    PumpUntil([] { return pvtest::ScreenPixel(1200, 600) == GetPixel(gCatcherDc, 1200, 600); });
    EXPECT_EQ(pvtest::ScreenPixel(1200, 600), GetPixel(gCatcherDc, 1200, 600));
    EXPECT_TRUE(MoveTo(760, 560, 60, 60));
    ASSERT_TRUE(Press(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(gNotesPlaced, (std::vector<Placed>{{700, 500, 60, 60}}));
}

// The road of one event: "新建便签" reaches the router, the user drags over the overlay,
// and a note appears among the desktop icons of the stand-in shell, kept in its file.
class PlacementRoadTest : public testing::Test {
protected:
    void SetUp() override {
        notetest::UseNoteFolder(L"road");
        gInstance = GetModuleHandleW(nullptr);
        gLegacyWindows = 0;
        gMouseDown = 0;
        gLiveNoteCount = 0;
        gComponentsShutdown = 0;
        gStickyNoteHooks = {};
        // The hook holds this fixture's address, so TearDown has to clear it before the fixture is
        // gone.
        gStickyNoteHooks.showTip = [this](HWND, const wchar_t* title, const wchar_t*) { tips.push_back(title); };
        gMainWindow = StartFakeMainWindow();
        pvtest::SetCursorAndSettle(5, 900);
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override {
        // Notes are children of the shell's list view, so they are closed while the shell still
        // runs; the process check leaves the shell's own windows alone.
        for (const pvtest::WindowInfo& w : pvtest::ChildWindows(shell.ListView()))
            if (w.pid == GetCurrentProcessId()) DestroyWindow(w.hwnd);
        if (HWND overlay = FindOverlay()) DestroyWindow(overlay);
        DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
        gLiveNoteCount = 0;
        gStickyNoteHooks = {};
        gMouseDown = 0;
        shell.Stop();
        PumpMessagesFor(20);  // teardown: the closed windows' last messages go before the next test
    }

    pvtest::DesktopShell shell;
    std::vector<std::wstring> tips;
};

TEST_F(PlacementRoadTest, ADragOverTheOverlayCreatesANoteAmongTheDesktopIcons) {
    // The real creator must be in place; a recorder left from the other fixture would create no
    // note.
    ASSERT_EQ(gPlacementNoteCreator, CreateNewStickyNote);
    LaunchRequest request{L"Pavolet.action:NewStickyNote", gMainWindow};
    EXPECT_EQ(RunLaunchCommand(request), 0);
    HWND overlay = FindOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(PumpUntil([] { return gPlacementRequest.frameCached == 1; }));

    std::atomic<bool> done{false};
    std::thread user([&] {
        pvtest::DragScreen(420, 260, 700, 440);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 10000);
    user.join();
    // Waits for the overlay to go and then serves what was posted, so the note is complete before
    // its window is looked up.
    PumpUntil([&] { return !IsWindow(overlay); });
    ASSERT_TRUE(pvtest::PumpPosted());

    EXPECT_FALSE(IsWindow(overlay));
    std::vector<HWND> notes;
    for (const pvtest::WindowInfo& w : pvtest::ChildWindows(shell.ListView()))
        if (w.pid == GetCurrentProcessId() && w.className == kStickyNoteClass) notes.push_back(w.hwnd);
    // An ASSERT, because the lines below use notes[0].
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(StickyNoteSlotOf(notes[0]), 1);
    const RECT r = pvtest::Describe(notes[0]).rect;
    EXPECT_EQ(r.left, 420);
    EXPECT_EQ(r.top, 260);
    EXPECT_EQ(r.right, 700);
    EXPECT_EQ(r.bottom, 440);
    EXPECT_EQ(gLiveNoteCount, 1);
    EXPECT_EQ(tips, std::vector<std::wstring>{L"组件已创建"});

    // What the next start reads back: slot 1 at the dragged rectangle, of the "PAPER1" kind.
    const StickyNoteRecord made = gStickyNotes[1];
    // Clears the table in memory, so the values below can only come from the file; the record to
    // compare with was copied first.
    notetest::ResetNoteTable();
    ASSERT_EQ(LoadStickyNote(1), kNoteSlotInUse);
    EXPECT_EQ(gStickyNotes[1].x, 420);
    EXPECT_EQ(gStickyNotes[1].y, 260);
    // The dragged corners turned into a size: 700 - 420 = 280 and 440 - 260 = 180.
    EXPECT_EQ(gStickyNotes[1].cx, 280);
    EXPECT_EQ(gStickyNotes[1].cy, 180);
    EXPECT_EQ(gStickyNotes[1].theme, made.theme);
    // A note made directly from PAPER1 has the same theme, so the launch command did pass that
    // kind through the overlay.
    EXPECT_EQ(gStickyNotes[1].theme, MakeStickyNoteOfKind(L"PAPER1", L"NULL", L"NULL").theme);
}

}  // namespace
