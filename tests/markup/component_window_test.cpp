/*
 * Opens real component windows from documents written for each test, then checks their frame,
 * opacity and pixels and how they close. Input is mostly injected through the system, so the tests
 * depend on the cursor's place, on the foreground window and on pumping this thread's messages
 * between steps. The value left in gLayeredAlpha tells the ways of closing apart: 15 after the
 * sinking fade, 0 after the eight-step fade, and the preset value when no fade ran. The last test
 * needs no window and only checks the request made for the shell.
 */
#include "markup/component_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component_test_util.h"
#include "support/harness/harness.h"
#include "ui/windows/window_animations.h"

namespace {

using componenttest::ComponentFolder;
using componenttest::PumpUntil;

constexpr int kLeft = 1400;
constexpr int kTop = 500;
// Differs from the 15 and the 0 that the two fades leave, so finding it afterwards means that
// neither ran.
constexpr BYTE kUntouchedAlpha = 77;

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

HWND FindComponentWindow() { return FindWindowW(L"Pavolet.Class.TessikComponents", L"Pavolet.TessikComponents"); }

// Opens documents from a folder of its own, far from the other tests' windows, with
// the cursor parked outside; "Open" targets go to a recording stand-in.
class ComponentWindowTest : public testing::Test {
protected:
    void SetUp() override {
        pvtest::SetCursorAndSettle(kLeft - 200, kTop - 200);
        // The hook holds a pointer to this fixture, so it must not outlive the test; TearDown puts
        // the shell version back.
        gOpenComponentTarget = [this](HWND owner, const std::wstring& target) {
            owners.push_back(owner);
            opened.push_back(target);
        };
        gLayeredAlpha = kUntouchedAlpha;
    }
    void TearDown() override {
        if (HWND left = FindComponentWindow()) DestroyWindow(left);
        // Pumps before the hook is replaced, so messages still queued cannot reach the real shell.
        componenttest::PumpFor(20);
        gOpenComponentTarget = OpenTargetWithShell;
    }

    // Each call writes a file under a new name and keeps the return value in result for the test
    // to check. The window is looked up by class and title, as OpenComponentWindow returns a
    // status and no handle; the pumping then gives it time to paint.
    HWND Open(const std::string& document) {
        const std::wstring path = folder.Write(L"doc" + std::to_wstring(++documents_) + L".kxs", document);
        result = OpenComponentWindow(kLeft, kTop, path.c_str());
        HWND hwnd = FindComponentWindow();
        componenttest::PumpFor(100);
        return hwnd;
    }
    // Real input through the system's queue, at a client point of the window.
    void Click(HWND hwnd, int x, int y) {
        POINT pt{x, y};
        ClientToScreen(hwnd, &pt);
        pvtest::ClickScreen(pt.x, pt.y);
        componenttest::PumpFor(150);
    }
    // The window closes on this thread, so the wait has to dispatch messages; a plain sleep would
    // never see it go.
    bool GoneWithin(HWND hwnd, int ms) {
        return PumpUntil([hwnd] { return !IsWindow(hwnd); }, ms);
    }

    ComponentFolder folder;
    std::vector<std::wstring> opened;
    std::vector<HWND> owners;
    // Neither 1 for opened nor 0 for closed, so a test that never called Open is noticed.
    int result = -2;

private:
    int documents_ = 0;
};

TEST_F(ComponentWindowTest, TheHeaderSizesTheWindowAndTheDocumentPaintsIt) {
    HWND hwnd = Open(
        "@header.Window{cx(240),cy(160),alpha(128),color(\"RGB(0,0,255)\")}"
        "Rect{x(20),y(30),cx(40),cy(20),Color(\"RGB(255,0,0)\")}"
        "Rect{x(-41),y(-21),cx(40),cy(20),Color(\"RGB(0,255,0)\")}");
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(result, 1);
    const pvtest::WindowInfo info = pvtest::Describe(hwnd);
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.rect.left, kLeft);
    EXPECT_EQ(info.rect.top, kTop);
    EXPECT_EQ(info.rect.right - info.rect.left, 240);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 160);
    EXPECT_FALSE(info.style & WS_CAPTION);
    EXPECT_FALSE(info.style & WS_THICKFRAME);
    EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(info.layered);
    EXPECT_EQ(info.alpha, 128);

    EXPECT_EQ(WindowPixel(hwnd, 5, 100), RGB(0, 0, 255));
    EXPECT_EQ(WindowPixel(hwnd, 20, 30), RGB(255, 0, 0));
    // The last red pixel: 20 + 40 - 1 = 59 and 30 + 20 - 1 = 49. One step further the window's own
    // blue shows again.
    EXPECT_EQ(WindowPixel(hwnd, 59, 49), RGB(255, 0, 0));
    EXPECT_EQ(WindowPixel(hwnd, 60, 50), RGB(0, 0, 255));
    // -41 + 240 + 1 = 200, -21 + 160 + 1 = 140.
    EXPECT_EQ(WindowPixel(hwnd, 200, 140), RGB(0, 255, 0));
    EXPECT_EQ(WindowPixel(hwnd, 199, 140), RGB(0, 0, 255));
    const COLORREF box = WindowPixel(hwnd, 240 - 16, 5);
    EXPECT_GT(GetRValue(box), 200);
    EXPECT_GT(GetBValue(box), 200) << "the white close box at the top right";
    // The green rect spans 200 to 239 across and 140 to 159 down, so x = 238 has to show it.
    EXPECT_EQ(WindowPixel(hwnd, 240 - 2, 140), RGB(0, 255, 0)) << "and nothing of it further down";
}

TEST_F(ComponentWindowTest, OuterGivesANormalFrameAndAlphaDefaultsToOpaque) {
    HWND hwnd = Open("@header.Window{cx(300),cy(200),outer(1)}Rect{x(0),y(0),cx(10),cy(10)}");
    ASSERT_TRUE(hwnd);
    const pvtest::WindowInfo info = pvtest::Describe(hwnd);
    EXPECT_TRUE(info.style & WS_CAPTION);
    EXPECT_TRUE(info.style & WS_THICKFRAME);
    EXPECT_FALSE(info.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(info.rect.right - info.rect.left, 300);
    EXPECT_EQ(info.alpha, 255);
    EXPECT_EQ(WindowPixel(hwnd, 50, 50), RGB(255, 255, 255)) << "no colour: white";
}

TEST_F(ComponentWindowTest, ASecondOpenClosesTheFirstAndOpensNothing) {
    HWND first = Open("@header.Window{cx(200),cy(120)}");
    ASSERT_TRUE(first);
    const std::wstring other = folder.Write(L"other.kxs", "@header.Window{cx(300),cy(300)}");
    EXPECT_EQ(OpenComponentWindow(kLeft + 50, kTop + 50, other.c_str()), 0);
    // Checked without pumping in between: the first window, fade included, is gone by the time the
    // second call returns.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(FindComponentWindow());
    EXPECT_EQ(gLayeredAlpha, 15) << "closed with the sinking fade";
}

TEST_F(ComponentWindowTest, ClicksRunOpenTargetsAndTheCloseBoxFadesTheWindowOut) {
    folder.Write(L"targets.kxs", "Apps{tool(\"C:\\Apps\\My%20Tool.lnk\"),page(\"https://example.org/\")}");
    // Three regions: one with a target and HitFlag, one with a target but no HitFlag, and one with
    // HitFlag whose key is not in the file. Only the first may open something.
    HWND hwnd = Open(
        "@header.Window{cx(260),cy(160),color(\"RGB(200,200,200)\")}"
        "Load{x(20),y(40),cx(60),cy(40),File(\"%Local\\targets.kxs\"),Object(\"Apps\"),Get(\"tool\"),"
        "HitFlag(\"Open\")}"
        "Load{x(120),y(40),cx(60),cy(40),File(\"%Local\\targets.kxs\"),Object(\"Apps\"),Get(\"page\")}"
        "Load{x(20),y(100),cx(60),cy(40),File(\"%Local\\targets.kxs\"),Object(\"Apps\"),Get(\"gone\"),"
        "HitFlag(\"Open\")}");
    ASSERT_TRUE(hwnd);

    Click(hwnd, 40, 60);
    // Asserted, because the next lines index the vectors and an empty one must not be read.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"C:\\Apps\\My Tool.lnk");
    EXPECT_EQ(owners[0], hwnd);
    Click(hwnd, 140, 60);  // no HitFlag
    Click(hwnd, 100, 60);  // between the regions
    Click(hwnd, 40, 120);  // a value that is not there
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(IsWindow(hwnd)) << "clicks inside keep the window";

    // The click that brings the window forward is no reason to close it.
    SendMessageW(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_TRUE(IsWindow(hwnd));

    // A paint before the window is shown still validates it.
    gComponentShown = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    componenttest::PumpFor(50);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    // Put back before the click, so that the close box is tried on a window in its normal state.
    gComponentShown = 1;

    Click(hwnd, 260 - 15, 15);
    EXPECT_TRUE(GoneWithin(hwnd, 3000));
    EXPECT_EQ(gLayeredAlpha, 0) << "closed with the eight-step fade";
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ComponentWindowTest, TheMouseLeavingClosesItWithTheSinkingFade) {
    HWND hwnd = Open("@header.Window{cx(200),cy(120)}");
    ASSERT_TRUE(hwnd);
    // The cursor goes inside first, since it can only leave a window it has entered. The assertion
    // after the pause shows that entering alone closes nothing.
    pvtest::SetCursorAndSettle(kLeft + 100, kTop + 60);
    componenttest::PumpFor(150);
    ASSERT_TRUE(IsWindow(hwnd));
    pvtest::SetCursorAndSettle(kLeft - 100, kTop + 60);
    EXPECT_TRUE(GoneWithin(hwnd, 3000));
    EXPECT_EQ(gLayeredAlpha, 15);
}

TEST_F(ComponentWindowTest, ClickingAnotherWindowClosesItAtOnce) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PvOtherWindow";
    RegisterClassW(&wc);
    // Covers x 1100 to 1299, clear of the component window at 1400, so the click at 1200, 600 hits
    // this one alone.
    HWND other = CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, kLeft - 300, kTop, 200, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    componenttest::PumpFor(50);
    HWND hwnd = Open("@header.Window{cx(200),cy(120)}");
    ASSERT_TRUE(hwnd);
    // Losing the activation is what should close the window, so it has to be in the foreground
    // before the click.
    ASSERT_EQ(GetForegroundWindow(), hwnd);
    pvtest::ClickScreen(kLeft - 200, kTop + 100);
    EXPECT_TRUE(GoneWithin(hwnd, 3000));
    EXPECT_EQ(gLayeredAlpha, kUntouchedAlpha) << "no fade";
    DestroyWindow(other);
}

TEST_F(ComponentWindowTest, DynamicUpdateRepaintsFromTheFile) {
    const std::wstring path = folder.Write(
        L"live.kxs", "@header.Window{cx(200),cy(120),DynamicUpdate(30)}Rect{x(0),y(0),cx(50),cy(50),"
                     "Color(\"RGB(255,0,0)\")}");
    // Opened directly instead of through Open, which picks a new file name each time; this test
    // has to overwrite the file being shown.
    ASSERT_EQ(OpenComponentWindow(kLeft, kTop, path.c_str()), 1);
    HWND hwnd = FindComponentWindow();
    ASSERT_TRUE(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return WindowPixel(hwnd, 10, 10) == RGB(255, 0, 0); }, 1000));
    // Nothing here invalidates the window, so the blue can only come from its own periodic
    // repaint, which has to read the file again.
    folder.Write(L"live.kxs", "@header.Window{cx(200),cy(120),DynamicUpdate(30)}Rect{x(0),y(0),cx(50),cy(50),"
                              "Color(\"RGB(0,0,255)\")}");
    EXPECT_TRUE(PumpUntil([&] { return WindowPixel(hwnd, 10, 10) == RGB(0, 0, 255); }, 1000));
}

TEST(ShellOpenRequest, ShortcutsGoToTheExplorerAsOneArgument) {
    const ShellOpenRequest shortcut = ShellOpenRequestFor(L"C:\\Links\\My Tool.lnk");
    EXPECT_EQ(shortcut.file, L"explorer.exe");
    // The quotes keep a path with a space together as one argument; unquoted, it would break after
    // "My".
    EXPECT_EQ(shortcut.parameters, L"\"C:\\Links\\My Tool.lnk\"");
    const ShellOpenRequest page = ShellOpenRequestFor(L"https://example.org/a b");
    // Any other target stays the file to open, unchanged and unquoted even with a space in it, and
    // gets no parameters.
    EXPECT_EQ(page.file, L"https://example.org/a b");
    EXPECT_EQ(page.parameters, L"");
}

}  // namespace
