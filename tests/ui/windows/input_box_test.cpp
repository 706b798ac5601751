/*
 * Opens the text box with ShowEditDialog, which blocks the test thread, while a UserThread finds
 * the window, types, clicks and samples pixels. The answer comes back in the global
 * gEditDialogResult, and the user's observations in locals captured by reference, so the checks
 * wait until Join has returned. Anything that exists only while the box is open, such as its
 * rectangle, styles and flags, has to be recorded before the thread clicks the box shut. A test
 * whose user never ends the box would leave ShowEditDialog waiting.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/input_box.h"
#include "popup_test_util.h"

namespace {

using popuptest::UserThread;

// A COLORREF holds blue in its high byte and red in its low one, so 0x9CBC1A is red 0x1A, green
// 0xBC, blue 0x9C.
constexpr COLORREF kAccent = 0x9CBC1A;
constexpr COLORREF kHoverBar = 0x6A8A04;

HWND WaitForBox() { return popuptest::WaitForWindow(L"Pavolet.editctl", L"Pavolet_hEdit_legacy"); }

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// Posts one WM_CHAR for each UTF-16 unit and returns before they are handled. Input posted later
// to the same thread queues up behind them.
void Type(HWND edit, const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
}

// The button is found from the bottom right corner, so one offset fits several sizes: a client
// area of 380 by 230 gives the point 310, 202. The offsets are not scaled.
void ClickConfirm(HWND box) {
    const SIZE size = ClientSize(box);
    pvtest::ClickClient(box, size.cx - 70, size.cy - 28);
}

// The scale is a global that one test changes, so it is set to 1.0 both before and after each
// test. The owner is a real window because the tests check that it is disabled while the box is
// open and enabled again afterwards.
class InputBox : public testing::Test {
protected:
    void SetUp() override {
        UpdateThemePalette();
        gDpiScale = 1.0;
        owner = uitest::MakeTestWindow(300, 200);
    }
    void TearDown() override {
        DestroyWindow(owner);
        gDpiScale = 1.0;
    }
    HWND owner = nullptr;
};

TEST_F(InputBox, ConfirmAnswersExactlyTheTypedTextAndFreesTheOwner) {
    const struct {
        int kind;
        bool hasEdit;
        const wchar_t* typed;
        const wchar_t* answer;
    } cases[] = {
        {0, true, L"你好 abc", L"你好 abc"},
        {7, false, L"", L""},  // no edit field: an empty answer, not the cancel mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        pvtest::WindowInfo box;
        // Starts as true, so the false expected below can only come from what the thread saw while
        // the box was open.
        bool ownerEnabled = true, hasEdit = false;
        LONG_PTR editStyle = 0;
        RECT editRect{};
        BYTE alpha = 0;
        UserThread user([&] {
            HWND hwnd = WaitForBox();
            box = pvtest::Describe(hwnd);
            alpha = popuptest::LayeredAlpha(hwnd);
            ownerEnabled = IsWindowEnabled(owner);
            HWND edit = GetDlgItem(hwnd, kEditControlId);
            hasEdit = edit != nullptr;
            if (edit) {
                editStyle = GetWindowLongPtrW(edit, GWL_STYLE);
                GetWindowRect(edit, &editRect);
                // The count of 2 makes the call convert both corners of the rectangle, from screen
                // to box coordinates.
                MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&editRect), 2);
                Type(edit, c.typed);
            }
            // Posted after the characters: the box's thread takes them in that order.
            ClickConfirm(hwnd);
        });
        EXPECT_EQ(ShowEditDialog(owner, nullptr, 0, c.kind, L"", 1, 0, 0), 0);
        user.Join();
        EXPECT_STREQ(gEditDialogResult, c.answer);
        EXPECT_FALSE(IsWindow(box.hwnd));
        EXPECT_EQ(gEditDialog, nullptr);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(box.rect.right - box.rect.left, 380);
        EXPECT_EQ(box.rect.bottom - box.rect.top, 230);
        // On a screen 1920 pixels wide the left edge is (1920 - 380) / 2 = 770.
        EXPECT_EQ(box.rect.left, (GetSystemMetrics(SM_CXSCREEN) - 380) / 2);  // centred
        EXPECT_TRUE(box.exStyle & WS_EX_TOPMOST);
        EXPECT_EQ(alpha, 248);
        EXPECT_EQ(hasEdit, c.hasEdit);
        if (c.hasEdit) {
            EXPECT_FALSE(editStyle & ES_MULTILINE);
            EXPECT_EQ(editRect.left, 20);
            EXPECT_EQ(editRect.top, 60);
            EXPECT_EQ(editRect.right - editRect.left, 340);
            EXPECT_EQ(editRect.bottom - editRect.top, 30);
        }
    }
}

// Cancelling has its own answer string, which lets a caller tell it from a confirmed empty text.
// The box starts with "keep" to show that the text present at that moment is not returned.
TEST_F(InputBox, CloseMarkAnswersTheCancelMarkNotTheTextAndTakesTheShadowAlong) {
    HWND box = nullptr, shadow = nullptr;
    UserThread user([&] {
        box = WaitForBox();
        // The shadow is a separate top-level window tied to the box by ownership, so it is looked
        // up while the box still exists.
        for (const auto& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
            if (w.className == kShadowWindowClass && w.owner == box) shadow = w.hwnd;
        pvtest::ClickClient(box, ClientSize(box).cx - 22, 17);
    });
    ShowEditDialog(owner, nullptr, 0, 0, L"keep", 0, 1, 0);
    user.Join();
    EXPECT_STREQ(gEditDialogResult, L"zny!CEYO");
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_NE(shadow, nullptr);
    // The shadow may outlast the call by a moment, hence the pumping of messages until its window
    // is gone.
    EXPECT_TRUE(popuptest::PumpUntil([&] { return !IsWindow(shadow); }));
}

// At scale 1.25 the width is 380 * 1.25 = 475 and the height 230 * 1.25 = 287.5, cut to 287. The
// edit field moves from 20, 60 to 25, 75 and widens from 340 to 425. Its height of 125 corresponds
// to 100 unscaled, against 30 for the single-line field.
TEST_F(InputBox, MultiLineAnswerIsCutAt259CharactersAndSizesFollowTheScale) {
    gDpiScale = 1.25;
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    RECT boxRect{}, editRect{};
    LONG_PTR editStyle = 0;
    UserThread user([&] {
        HWND box = WaitForBox();
        GetWindowRect(box, &boxRect);
        HWND edit = GetDlgItem(box, kEditControlId);
        editStyle = GetWindowLongPtrW(edit, GWL_STYLE);
        GetWindowRect(edit, &editRect);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&editRect), 2);
        ClickConfirm(box);
    });
    const std::wstring longText(300, L'x');
    ShowEditDialog(owner, nullptr, 0, 1, longText.c_str(), 0, 0, 0);
    user.Join();
    EXPECT_EQ(std::wcslen(gEditDialogResult), 259u);
    // With 0 as the sixth argument the box opens at the owner's corner, one pixel down. The first
    // test passes 1 there and gets a box centred on the screen.
    EXPECT_EQ(boxRect.left, ownerRect.left);
    EXPECT_EQ(boxRect.top, ownerRect.top + 1);
    EXPECT_EQ(boxRect.right - boxRect.left, 475);
    EXPECT_EQ(boxRect.bottom - boxRect.top, 287);
    EXPECT_TRUE(editStyle & ES_MULTILINE);
    EXPECT_EQ(editRect.left, 25);
    EXPECT_EQ(editRect.top, 75);
    EXPECT_EQ(editRect.right - editRect.left, 425);
    EXPECT_EQ(editRect.bottom - editRect.top, 125);
}

TEST_F(InputBox, EmbeddedBoxFillsTheHostAndOnlyItsBackButtonAccepts) {
    HWND host = uitest::MakeTestWindow(500, 320);
    HWND box = nullptr;
    RECT boxRect{};
    SIZE hostSize = ClientSize(host);
    bool aliveAfterOtherClicks = false, embeddedWhileOpen = false;
    COLORREF atConfirm = 0, backFace = 0;
    LONG_PTR editStyle = 0;
    RECT editRect{};
    UserThread user([&] {
        // Inside a host the box is a child window, so it is searched for among the host's children
        // and not among the top-level windows.
        pvtest::WaitFor([&] { return (box = FindWindowExW(host, nullptr, L"Pavolet.editctl", nullptr)) != nullptr; });
        // Set up once the box's modal loop answers; painted before its pixels are read.
        pvtest::Flush(box);
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Has to be read now, because the flag is back at 0 once the box has closed.
        embeddedWhileOpen = gEditDialogEmbedded == 1;
        GetWindowRect(box, &boxRect);
        MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&boxRect), 2);
        HWND edit = GetDlgItem(box, kEditControlId);
        editStyle = GetWindowLongPtrW(edit, GWL_STYLE);
        GetWindowRect(edit, &editRect);
        atConfirm = pvtest::ClientPixel(box, hostSize.cx - 70, hostSize.cy - 28);
        // The screen can show the paint a moment after it returned.
        pvtest::WaitFor([&] { return (backFace = pvtest::ClientPixel(box, 45, 28)) == pv::PaletteTone30(); }, 2000);
        // Where a free-standing box has its close mark and "确定" nothing answers.
        pvtest::SendClickClient(box, hostSize.cx - 22, 17);
        pvtest::SendClickClient(box, hostSize.cx - 70, hostSize.cy - 28);
        // Taken before the next click, since that one hits the back button and ends the box.
        aliveAfterOtherClicks = IsWindow(box);
        pvtest::ClickClient(box, 30, 25);
    });
    ShowEditDialog(owner, host, 0, 1, L"inner text", 0, 0, 1);
    user.Join();
    EXPECT_TRUE(embeddedWhileOpen);
    EXPECT_EQ(boxRect.left, 0);
    EXPECT_EQ(boxRect.top, 0);
    EXPECT_EQ(boxRect.right, hostSize.cx);
    EXPECT_EQ(boxRect.bottom, hostSize.cy);
    EXPECT_TRUE(editStyle & ES_MULTILINE);
    // The embedded multi-line field is 150 high at scale 1.0, where the free-standing one comes to
    // 100.
    EXPECT_EQ(editRect.bottom - editRect.top, 150);
    EXPECT_NE(atConfirm, kAccent);
    EXPECT_EQ(backFace, pv::PaletteTone30());
    EXPECT_TRUE(aliveAfterOtherClicks);
    EXPECT_STREQ(gEditDialogResult, L"inner text");
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(gEditDialogEmbedded, 0);
    DestroyWindow(host);
}

TEST_F(InputBox, PaintsItsFaceAndHoveringConfirmDrawsTheBarThatLeavingRemoves) {
    COLORREF before = 0, hovered = 0, after = 0, face = 0, frame = 0, outline = 0, mark = 0;
    int hoverFlag = -1, leftFlag = -1;
    UserThread user([&] {
        HWND box = WaitForBox();
        const SIZE size = ClientSize(box);
        // Twelve pixels below the point that ClickConfirm uses, on the bar whose colour tells
        // whether the button is hovered.
        const POINT bar{size.cx - 70, size.cy - 16};
        // The accent colour shows that the first paint has reached the screen. Sampling the other
        // points earlier could read whatever lay there before.
        pvtest::WaitFor([&] { return pvtest::ClientPixel(box, bar.x, bar.y) == kAccent; });
        before = pvtest::ClientPixel(box, bar.x, bar.y);
        face = pvtest::ClientPixel(box, 200, 130);
        frame = pvtest::ClientPixel(box, 100, 55);  // the rounded frame above the edit field
        outline = pvtest::ClientPixel(box, 0, 100);
        mark = pvtest::ClientPixel(box, size.cx - 25, 15);
        PostMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(size.cx - 70, size.cy - 28));
        pvtest::WaitFor([&] { return pvtest::ClientPixel(box, bar.x, bar.y) == kHoverBar; }, 3000);
        hovered = pvtest::ClientPixel(box, bar.x, bar.y);
        // Read after the bar has changed colour, when the mouse move has certainly been handled.
        hoverFlag = gEditDialogHover;
        // The point 100, 150 is away from the button, so this move counts as leaving it.
        PostMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(100, 150));
        pvtest::WaitFor([&] { return pvtest::ClientPixel(box, bar.x, bar.y) == kAccent; }, 3000);
        after = pvtest::ClientPixel(box, bar.x, bar.y);
        leftFlag = gEditDialogHover;
        ClickConfirm(box);
    });
    ShowEditDialog(owner, nullptr, 0, 0, L"", 1, 0, 0);
    user.Join();
    EXPECT_EQ(face, pv::PaletteTone10());
    EXPECT_EQ(frame, pv::PaletteTone30());
    // The cast makes the literal unsigned like the sampled colour, which avoids a comparison of
    // mixed signedness.
    EXPECT_EQ(outline, COLORREF(0x141414));
    EXPECT_EQ(mark, COLORREF(0xC9C0BB));
    EXPECT_EQ(before, kAccent);
    EXPECT_EQ(hovered, kHoverBar);
    EXPECT_EQ(hoverFlag, 1);
    EXPECT_EQ(after, kAccent);
    EXPECT_EQ(leftFlag, 0);
}

TEST_F(InputBox, PressingTheTopBandDragsTheBoxButNotAtItsRightEnd) {
    RECT start{}, dragged{}, notDragged{};
    UserThread user([&] {
        HWND box = WaitForBox();
        pvtest::Flush(box);  // placed: its modal loop runs
        GetWindowRect(box, &start);
        popuptest::DragScreen({start.left + 100, start.top + 20}, {start.left + 150, start.top + 50});
        GetWindowRect(box, &dragged);
        // This press is 20 pixels from the right edge. If the band reached that far, the box would
        // move by 50 and 45. The comparison below is with the position after the first drag, not
        // with the starting one.
        popuptest::DragScreen({dragged.right - 20, dragged.top + 35}, {dragged.right + 30, dragged.top + 80});
        GetWindowRect(box, &notDragged);
        ClickConfirm(box);
    });
    ShowEditDialog(owner, nullptr, 0, 0, L"", 1, 0, 0);
    user.Join();
    EXPECT_EQ(dragged.left - start.left, 50);
    EXPECT_EQ(dragged.top - start.top, 30);
    EXPECT_EQ(notDragged.left, dragged.left);
    EXPECT_EQ(notDragged.top, dragged.top);
}

TEST_F(InputBox, FileButtonPutsTheChosenPathIntoTheEditText) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"pavolet_input_pick.exe";
    pvtest::WriteBytes(path, "MZ");
    COLORREF pickFace = 0;
    // The third argument of ShowEditDialog is 1 here, which brings the file button. It lies 110
    // pixels to the left of the confirm button, at 200, 202 in the unscaled box.
    UserThread user([&] {
        HWND box = WaitForBox();
        const SIZE size = ClientSize(box);
        pvtest::WaitFor([&] { return pvtest::ClientPixel(box, size.cx - 180, size.cy - 28) == kAccent; });
        pickFace = pvtest::ClientPixel(box, size.cx - 180, size.cy - 28);
        pvtest::ClickClient(box, size.cx - 180, size.cy - 28);
        HWND dialog = nullptr;
        // #32770 is the window class of system dialogs in general, so the search also asks for a
        // visible window with the control that takes the path.
        pvtest::WaitFor([&] {
            for (const auto& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
                if (w.className == L"#32770" && w.visible && GetDlgItem(w.hwnd, 0x47C)) dialog = w.hwnd;
            return dialog != nullptr;
        });
        SetDlgItemTextW(dialog, 0x47C, path.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Confirming too early could close the box before the path is in its edit field. The wait
        // covers the dialog's closing and the Flush below the handler that stores the path.
        pvtest::WaitFor([&] { return !IsWindow(dialog); });
        pvtest::Flush(box);  // the pick's handler has returned to the box's loop
        ClickConfirm(box);
    });
    ShowEditDialog(owner, nullptr, 1, 0, L"", 1, 0, 0);
    user.Join();
    EXPECT_EQ(pickFace, kAccent);
    EXPECT_EQ(std::wstring(gEditDialogResult), path);
    DeleteFileW(path.c_str());
}

TEST_F(InputBox, AQuitForTheOuterLoopEndsTheBoxAsCancelledAndIsKept) {
    // Taken outside the lambda, because inside it the call would give the user thread's id.
    const DWORD testThread = GetCurrentThreadId();
    HWND box = nullptr;
    UserThread user([&] {
        box = WaitForBox();
        PostThreadMessageW(testThread, WM_QUIT, 5, 0);
    });
    ShowEditDialog(owner, nullptr, 0, 0, L"typed", 0, 0, 0);
    user.Join();
    EXPECT_STREQ(gEditDialogResult, L"zny!CEYO");
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg{};
    // A modal loop that takes WM_QUIT has to post it again, or the loop around it would never end.
    // The exit code 5 must survive as well, and the filter makes sure that no other message is
    // fetched.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

}  // namespace
