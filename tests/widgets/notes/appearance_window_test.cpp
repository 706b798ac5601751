/*
 * Drives the note appearance window as a user would, with clicks on a live window, and checks the
 * note record, the note file, the layered window attributes and screen pixels. The layout
 * functions are tested first on plain numbers, and the window tests then rely on the same sizes.
 * The fixture restores two notes, paints a one-colour desktop and resets the globals the window
 * shares between openings. Since the window may be destroyed and created anew by its own controls,
 * tests wait for a new handle before they click again.
 */
#include "widgets/notes/appearance_window.h"

#include <gtest/gtest.h>

#include <thread>

#include "note_action_test_util.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/icon_font.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "widgets/notes/appearance_layout.h"
#include "widgets/notes/note_painter.h"
#include "widgets/notes/note_record.h"

namespace {

using notetest::AsUser;
using notetest::PumpUntil;

// One flat colour behind the magnifier lets a pixel be compared exactly, wherever the magnified
// area lies.
constexpr COLORREF kDesktop = RGB(30, 120, 60);

TEST(AppearanceLayout, SizesSliderAndPoints) {
    // The width is the note's width times the zoom, at least 400; the height is the zoomed height
    // plus a 145 control band, at least 200. 100 x 60 at zoom 2 gives 400 x (120 + 145 = 265), and
    // 50 x 10 would give 165, so it gets 200. The scale enlarges the band but not the magnified
    // note: 120 + 145 x 1.5 = 337.5, cut to 337.
    struct Size {
        int w, h, zoom;
        double scale;
        int width, height;
    } sizes[] = {
        {100, 60, 2, 1.0, 400, 265}, {100, 60, 4, 1.0, 400, 385}, {300, 100, 2, 1.0, 600, 345},
        {50, 10, 2, 1.0, 400, 200},  {100, 60, 2, 1.5, 600, 337}, {300, 100, 4, 1.0, 1200, 545},
    };
    for (const Size& c : sizes) {
        const AppearanceSize s = AppearanceWindowSize(c.w, c.h, c.zoom, c.scale);
        EXPECT_EQ(s.width, c.width) << c.w << "x" << c.h << " zoom " << c.zoom << " scale " << c.scale;
        EXPECT_EQ(s.height, c.height) << c.w << "x" << c.h << " zoom " << c.zoom << " scale " << c.scale;
    }
    // A step is worth 2.55 with the fraction dropped, so 50 gives 127. The ends stay inside 1 to
    // 254: 0 gives 1 and 100 gives 254.
    for (auto [value, alpha] : {std::pair{0, 1}, {1, 2}, {50, 127}, {99, 252}, {100, 254}})
        EXPECT_EQ(AlphaForSliderValue(value), alpha) << value;
    // The way back rounds up, which returns 127 to 50 (49.8) and puts 128 at 51 (50.2). Dropping
    // the fraction here would move the slider down a step on reopening.
    for (auto [alpha, value] : {std::pair{255, 100}, {254, 100}, {127, 50}, {128, 51}, {1, 1}, {0, 0}})
        EXPECT_EQ(SliderValueForAlpha(alpha), value) << alpha;
    EXPECT_FALSE(CutPointForClick(40, 120, 265, 2, 1.0));  // the bottom 145
    // Row 119 is the last one of the magnifier, as 265 - 145 = 120. Division by the zoom drops the
    // rest: 41 / 2 is 20 and 119 / 2 is 59.
    const auto p = CutPointForClick(41, 119, 265, 2, 1.0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 20);
    EXPECT_EQ(p->y, 59);
    EXPECT_FALSE(CutPointForClick(40, 48, 265, 4, 1.5));  // 265 - 145 x 1.5 = 47.5
    // The scale moves only the limit; the point itself is divided by the zoom alone, so 40 / 4 is
    // 10 and 47 / 4 is 11.
    const auto scaled = CutPointForClick(40, 47, 265, 4, 1.5);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->x, 10);
    EXPECT_EQ(scaled->y, 11);
}

class AppearanceWindowTest : public notetest::NoteActionFixture {
protected:
    void SetUp() override {
        NoteActionFixture::SetUp();
        UpdateThemePalette();
        ASSERT_TRUE(CreateDrawingFactories());
        CreateIconFontCollection();
        ConnectAppearanceWindow();
        // Both globals outlive a test: the zoom test ends at 4 and the colour test leaves red.
        // Without the reset, the expected height of 265 and the first colour step's black would
        // depend on the order of the tests.
        gCutEditorZoom = 2;
        gLastChosenNoteColour = 0;
        gDesktopPainter = [](HDC dc) {
            uitest::Fill(dc, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kDesktop);
        };
        StickyNoteRecord one = At(300, 300, 100, 60);
        // Pure green reads the same in either byte order, and the colour button's pixel is checked
        // against it.
        one.coltxt = 0x00FF00;
        StickyNoteRecord two = At(700, 300, 150, 80);
        two.alpha = 128;
        Restore({{1, one}, {2, two}});
    }
    void TearDown() override {
        // The windows go first, while the desktop painter and the notes they may still use exist.
        if (IsWindow(gAppearanceWindow)) DestroyWindow(gAppearanceWindow);
        if (other) DestroyWindow(other);
        gDesktopPainter = {};
        NoteActionFixture::TearDown();
    }
    // A real click on the note's bar's "外观"; the window once it has painted its controls.
    HWND OpenByAppearance(int noteX, int noteY) {
        ClickActionBarTile(noteX, noteY, 135, 26);
        return WaitForWindow(nullptr);
    }
    // Pass the old handle when a control recreates the window, or null after a fresh opening;
    // otherwise the window about to go could be taken for the new one.
    HWND WaitForWindow(HWND previous) {
        HWND w = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            w = gAppearanceWindow;
            // The handle is tested before the panel is dereferenced. A visible window is not
            // enough, as a click needs the controls, so the panel must belong to this window and
            // have its children.
            return w && w != previous && IsWindowVisible(w) && gAppearancePanel->window == w &&
                   gAppearancePanel->children.size() >= 6;
        }));
        EXPECT_TRUE(pvtest::PumpPosted());
        if (w) UpdateWindow(w);
        return w;
    }
    // Tests measure the controls from the bottom edge and the centre, so take the size again after
    // the window is recreated.
    SIZE Client() const {
        RECT r{};
        GetClientRect(gAppearanceWindow, &r);
        return {r.right, r.bottom};
    }
    void ClickWindow(int x, int y) {
        POINT p{x, y};
        ClientToScreen(gAppearanceWindow, &p);
        EXPECT_TRUE(ClickHandled(p.x, p.y));
    }
    // The colour dialog answered from a second thread: red accepted, or cancelled.
    std::thread AnswerColourDialog(bool red) {
        // The click that opens the dialog does not return to the test while the modal loop runs,
        // so the answer has to come from another thread.
        return std::thread([this, red] {
            HWND dialog = nullptr;
            pvtest::WaitFor([&] {
                for (const auto& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
                    if (w.className == L"#32770" && w.visible) dialog = w.hwnd;
                return dialog != nullptr;
            });
            if (!dialog) return;
            // Written on this thread and read by the test only after join. If no dialog turns up
            // it stays false and the test's check fails.
            appearanceDuringDialog = IsWindow(gAppearanceWindow);
            if (red) {
                // 255, 0 and 0 in these three fields are what the test later expects as RGB(255,
                // 0, 0).
                SetDlgItemInt(dialog, 706, 255, FALSE);
                SetDlgItemInt(dialog, 707, 0, FALSE);
                SetDlgItemInt(dialog, 708, 0, FALSE);
                // Posted, not sent, so this thread can end without waiting for the dialog to
                // close.
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            } else {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
    }

    // Held by the fixture so that TearDown destroys it even when an ASSERT leaves the test early.
    HWND other = nullptr;
    bool appearanceDuringDialog = false;
};

TEST_F(AppearanceWindowTest, OpensCentredAtItsSizeWithTheSliderFromTheAlpha) {
    HWND w = OpenByAppearance(340, 330);
    ASSERT_NE(w, nullptr);
    const pvtest::WindowInfo info = pvtest::Describe(w);
    EXPECT_EQ(info.className, kAppearanceClass);
    EXPECT_EQ(info.title, kAppearanceTitle);
    EXPECT_EQ(info.rect.right - info.rect.left, 400);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 265);
    EXPECT_EQ(info.rect.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
    EXPECT_EQ(info.rect.top, (GetSystemMetrics(SM_CYSCREEN) - 265) / 2);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(gAppearanceTargetNote, Note(1));
    EXPECT_EQ(gCutEditorSlider->value, 100);  // alpha 255
    RECT box{};
    // A complex region is more than a single rectangle, so the window has a shape of its own.
    EXPECT_EQ(GetWindowRgnBox(w, &box), COMPLEXREGION);
    bool shadow = false;
    for (const auto& t : pvtest::TopLevelWindows(GetCurrentProcessId()))
        if (t.className == kShadowWindowClass && t.visible) shadow = true;
    EXPECT_TRUE(shadow);

    // Its pixels once on screen: the magnified desktop, the bottom band, the slider's band and
    // the colour button.
    struct Pixel {
        int x, y;
        COLORREF colour;
    } const pixels[] = {{100, 60, kDesktop},
                        {200, 265 - 20, RGB(0xFB, 0xFB, 0xFB)},
                        {390, 265 - 110, RGB(0xF4, 0xF4, 0xF4)},
                        {200 + 150 + 8 + 12, 265 - 123 + 12, RGB(0, 0xFF, 0)}};
    // Painting reaches the screen some time after the window is shown, so each pixel is polled and
    // not read once.
    for (const Pixel& p : pixels)
        EXPECT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(w, p.x, p.y) == p.colour; }))
            << p.x << "," << p.y << " " << std::hex << pvtest::ClientPixel(w, p.x, p.y);

    // Another note: its own size and alpha.
    DestroyWindow(w);
    OpenAppearanceWindow(Note(2));
    w = WaitForWindow(nullptr);
    ASSERT_NE(w, nullptr);
    // 150 x 2 is 300, so the minimum width of 400 applies again.
    EXPECT_EQ(pvtest::Describe(w).rect.right - pvtest::Describe(w).rect.left, 400);
    EXPECT_EQ(pvtest::Describe(w).rect.bottom - pvtest::Describe(w).rect.top, 160 + 145);
    EXPECT_EQ(gCutEditorSlider->value, 51);  // ceil(128 / 2.55)
}

TEST_F(AppearanceWindowTest, ClicksOnTheMagnifierCutTheNoteAtOnceAndUndoAndDoneWork) {
    // The 150 x 80 note: its magnifier is 300 x 160 at zoom 2.
    HWND w = OpenByAppearance(740, 330);
    ASSERT_NE(w, nullptr);
    const SIZE c = Client();
    ClickWindow(40, 40);
    ClickWindow(200, 40);
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].PathPt.size() == 2; }));
    EXPECT_EQ(notetest::ReadNoteFile().find("Pt{"), std::string::npos);  // two points are no outline yet
    ClickWindow(40, 100);
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].PathPt.size() == 3; }));
    // At zoom 2 each click is halved: (40, 40) gives (20, 20), (200, 40) gives (100, 20) and (40,
    // 100) gives (20, 50).
    const auto& pts = gStickyNotes[2].PathPt;
    EXPECT_EQ((std::vector<std::pair<int, int>>{{pts[0].x, pts[0].y}, {pts[1].x, pts[1].y}, {pts[2].x, pts[2].y}}),
              (std::vector<std::pair<int, int>>{{20, 20}, {100, 20}, {20, 50}}));
    EXPECT_NE(notetest::ReadNoteFile().find("PathPt(\"Pt{p(20,20)}Pt{p(100,20)}Pt{p(20,50)}\")"), std::string::npos)
        << notetest::ReadNoteFile();
    {
        uitest::Canvas canvas(150, 80);
        RenderStickyNote(Note(2), canvas.dc, 150, 80, gStickyNotes[2]);
        // At x = 90 the slanted edge from (100, 20) to (20, 50) lies near y = 24, so y = 50 is
        // outside. Black is also the colour key of the note's layered window, which makes the cut
        // part transparent.
        EXPECT_EQ(canvas.At(90, 50), RGB(0, 0, 0));  // outside the triangle: cut away
        EXPECT_NE(canvas.At(25, 25), RGB(0, 0, 0));
    }
    // The point marks over the magnified desktop.
    UpdateWindow(w);
    EXPECT_TRUE(PumpUntil([&] { return pvtest::ClientPixel(w, 40, 40) == RGB(0x80, 0x70, 0xDC); }))
        << std::hex << pvtest::ClientPixel(w, 40, 40);

    // Below the magnifier, in the control band, nothing is added.
    ClickWindow(10, c.cy - 20);
    ClickWindow(390, c.cy - 110);
    EXPECT_EQ(gStickyNotes[2].PathPt.size(), 3u);

    ClickWindow(c.cx / 2 - 50 - 15 + 17, c.cy - 60 + 17);  // undo
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].PathPt.size() == 2; }));
    // Back at two points the file holds NULL again, since an outline needs three.
    EXPECT_NE(notetest::ReadNoteFile().find("PathPt(\"NULL\")"), std::string::npos);
    ClickWindow(120, 100);
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[2].PathPt.size() == 3; }));
    // The earlier points were in the file before this click, so done has only to close the window.
    ClickWindow(c.cx / 2 + 50 - 15 + 17, c.cy - 60 + 17);  // done
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(w); }));
    EXPECT_NE(notetest::ReadNoteFile().find("PathPt(\"Pt{p(20,20)}Pt{p(100,20)}Pt{p(60,50)}\")"), std::string::npos);
}

TEST_F(AppearanceWindowTest, TheZoomToggleRecreatesTheWindowAtTheOtherSize) {
    HWND w = OpenByAppearance(340, 330);
    ASSERT_NE(w, nullptr);
    ClickWindow(40, 26);
    // The toggle replaces the window, so the handle from before the click is the one to wait past.
    HWND four = WaitForWindow(w);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(gCutEditorZoom, 4);
    EXPECT_EQ(pvtest::Describe(four).rect.bottom - pvtest::Describe(four).rect.top, 240 + 145);
    ClickWindow(40, 26);
    HWND two = WaitForWindow(four);
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(IsWindow(four));
    EXPECT_EQ(gCutEditorZoom, 2);
    EXPECT_EQ(pvtest::Describe(two).rect.bottom - pvtest::Describe(two).rect.top, 265);
    // At zoom 4 a click at (80, 80) is the note's (20, 20).
    ClickWindow(40, 26);
    ASSERT_NE(WaitForWindow(two), nullptr);
    ClickWindow(81, 83);
    // 81 / 4 and 83 / 4 both drop to 20. A count of one also shows that the three toggle clicks at
    // (40, 26), which lie over the magnified note, added no points.
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[1].PathPt.size() == 1; }));
    EXPECT_EQ(gStickyNotes[1].PathPt[0].x, 20);
    EXPECT_EQ(gStickyNotes[1].PathPt[0].y, 20);
}

TEST_F(AppearanceWindowTest, TheSliderSetsTheNotesAlpha) {
    HWND w = OpenByAppearance(340, 330);
    ASSERT_NE(w, nullptr);
    const SIZE c = Client();
    // The track starts at 200 - 192 + 10 = 18 and has 3 pixels to a step, so value 50 is clicked
    // at x = 168.
    const int trackLeft = c.cx / 2 - 192 + 10, y = c.cy - 130 + 20;
    // The slider opens at 100, so 100 comes last; as the first step its wait would pass without
    // any change.
    for (auto [value, alpha] : {std::pair{50, 127}, {0, 1}, {100, 254}}) {
        SCOPED_TRACE(value);
        ClickWindow(trackLeft + 3 * value, y);
        ASSERT_TRUE(PumpUntil([&] { return gCutEditorSlider->value == value; }));
        EXPECT_EQ(gStickyNotes[1].alpha, alpha);
        const uitest::LayeredAttributes a = uitest::LayeredOf(Note(1));
        EXPECT_EQ(a.alpha, alpha);
        EXPECT_EQ(a.key, RGB(0, 0, 0));
        // Both flags must survive an alpha change: without the colour key, the cut-away black
        // would become visible.
        EXPECT_EQ(a.flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    }
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(AppearanceWindowTest, TheColourDialogGivesTheRememberedColourAcceptedOrCancelled) {
    HWND w = OpenByAppearance(340, 330);
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* name;
        int slot;
        bool red;
        COLORREF expected;
    } steps[] = {
        {"cancelled before any choice: black", 1, false, RGB(0, 0, 0)},
        {"red accepted", 1, true, RGB(255, 0, 0)},
        {"cancelled on another note: red", 2, false, RGB(255, 0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Steps on the same note go on with the window the last step left; another note needs its
        // own window.
        if (gAppearanceTargetNote != Note(s.slot)) {
            DestroyWindow(gAppearanceWindow);
            OpenAppearanceWindow(Note(s.slot));
            w = WaitForWindow(nullptr);
        }
        appearanceDuringDialog = false;
        // Started before the click, because the click leads into the dialog.
        std::thread answer = AnswerColourDialog(s.red);
        const SIZE c = Client();
        ClickWindow(c.cx / 2 + 150 + 8 + 12, c.cy - 123 + 12);
        HWND again = WaitForWindow(w);
        // Joined before the next ASSERT: leaving the scope with a joinable std::thread would end
        // the whole process.
        AsUser([&] { answer.join(); });
        EXPECT_TRUE(appearanceDuringDialog);  // the dialog's activation does not close it
        ASSERT_NE(again, nullptr);
        // Cancelling also sets the note's colour, to the last accepted one. Note 1 turns from
        // green to black in the first step, and note 2 takes the red chosen on note 1.
        EXPECT_EQ(gStickyNotes[s.slot].coltxt, s.expected);
        w = again;
    }
    EXPECT_EQ(gLastChosenNoteColour, RGB(255, 0, 0));
}

TEST_F(AppearanceWindowTest, ActivatingAnotherWindowClosesItAndTheNoteKeepsWhatWasApplied) {
    HWND w = OpenByAppearance(340, 330);
    ASSERT_NE(w, nullptr);
    const SIZE c = Client();
    ClickWindow(c.cx / 2 - 192 + 10 + 150, c.cy - 110);
    ASSERT_TRUE(PumpUntil([&] { return gStickyNotes[1].alpha == 127; }));
    // At (395, 132) the click falls below the magnifier's 120 rows, so it adds no cut point.
    ClickWindow(c.cx - 5, c.cy / 2);  // a click on the window itself keeps it
    EXPECT_TRUE(IsWindow(w));
    other = uitest::MakeTestWindow(100, 100, WS_POPUP | WS_VISIBLE);
    // With its extended styles cleared this is an ordinary window that a click can activate.
    SetWindowLongPtrW(other, GWL_EXSTYLE, 0);
    SetWindowPos(other, HWND_TOPMOST, 50, 50, 100, 100, SWP_SHOWWINDOW);
    AsUser([&] { pvtest::ClickScreen(100, 100); });
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(w); }));
    // Closing this way rolls nothing back; the alpha was applied when the slider moved.
    EXPECT_EQ(gStickyNotes[1].alpha, 127);
    EXPECT_EQ(uitest::LayeredOf(Note(1)).alpha, 127);
}

}  // namespace
