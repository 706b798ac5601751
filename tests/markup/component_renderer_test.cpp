/*
 * Draws small documents onto a white canvas in memory and reads single pixels back to see what was
 * painted and where. The canvas receives the drawing, while a hidden window of the same size
 * supplies the client area and the place on screen. Further tests cover reading UTF-8 files and
 * fetching one value from another file, both of which work on files in a temporary folder that
 * "%Local" points to. The last test runs a visible window and a second thread, because a message
 * box asked for by a document blocks the thread that shows it.
 */
#include "markup/component_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "component_test_util.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/drawing/backdrop_snapshot.h"
#include "ui/util/codepage.h"

namespace {

using componenttest::ComponentFolder;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

std::string Narrow(const std::wstring& text) { return pv::WideToUtf8(text); }

// A white canvas with a 200 x 100 window whose client area the renderer measures
// and whose place on screen the wallpaper style reads.
class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        // Never shown: hiding a shown window costs two seconds under Wine.
        window_ = uitest::MakeTestWindow(200, 100, WS_POPUP);
        uitest::Fill(canvas_.dc, canvas_.width, canvas_.height, kWhite);
    }
    void TearDown() override { DestroyWindow(window_); }

    // Nothing is cleared between two calls in one test, so a later drawing lies on top of the
    // earlier one. The area mode defaults to the window's client rectangle, in which case width
    // and height stay 0.
    void Draw(const std::wstring& text, int areaMode = pv::kKxsAreaClient, int width = 0, int height = 0) {
        KxsStringDocument document(text.c_str());
        DrawKxsDocument(canvas_.dc, window_, document, areaMode, width, height);
    }
    // Counts pixels that differ from the colour. The right and bottom edges are exclusive as in
    // GDI, so {10, 10, 42, 42} covers 10 to 41 both ways.
    int CountNot(COLORREF colour, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += canvas_.At(x, y) != colour;
        return n;
    }

    HWND window_ = nullptr;
    uitest::Canvas canvas_{200, 100};
    // Keeps "%Local" pointing at a fresh folder for the whole test, which the Load documents rely
    // on.
    ComponentFolder folder_;
};

TEST_F(RendererTest, RectsFillTheirPlaceWithTheirColour) {
    Draw(L"Rect{x(10),y(10),cx(50),cy(20),Color(\"RGB(255,0,0)\")}"
         L"Rect{x(-21),y(-11),cx(20),cy(10),Color(\"RGB(0,0,255)\")}");
    EXPECT_EQ(canvas_.At(10, 10), kRed);
    // The last pixel inside: 10 + 50 - 1 = 59 across and 10 + 20 - 1 = 29 down. The neighbour at
    // 60 must stay white.
    EXPECT_EQ(canvas_.At(59, 29), kRed);
    EXPECT_EQ(canvas_.At(60, 29), kWhite);
    EXPECT_EQ(canvas_.At(9, 10), kWhite);
    // -21 + 200 + 1 = 180 in the window's client area, -11 + 100 + 1 = 90.
    EXPECT_EQ(canvas_.At(180, 90), kBlue);
    // The blue rect runs from 180 to 180 + 20 - 1 = 199, flush with the window's corner.
    EXPECT_EQ(canvas_.At(199, 99), kBlue);
    EXPECT_EQ(canvas_.At(179, 90), kWhite);
}

TEST_F(RendererTest, AGivenAreaReplacesTheClientRectangle) {
    Draw(L"Rect{x(-1),y(0),cx(-1),cy(10),Color(\"RGB(0,0,255)\")}"
         L"Rect{x(-21),y(20),cx(20),cy(10),Color(\"RGB(255,0,0)\")}",
         pv::kKxsAreaGiven, 120, 60);
    // x -1 is 120, cx -1 is 120: the fill starts at the area's right edge.
    EXPECT_EQ(canvas_.At(119, 5), kWhite);
    EXPECT_EQ(canvas_.At(120, 5), kBlue);
    // In the given area of 120 x 60 the edge rule yields -21 + 120 + 1 = 100, so the rect covers
    // 100 to 119. Measured against the window it would start at 180.
    EXPECT_EQ(canvas_.At(100, 25), kRed);
    EXPECT_EQ(canvas_.At(119, 25), kRed);
    EXPECT_EQ(canvas_.At(120, 25), kWhite);
}

TEST_F(RendererTest, ColourFormsOfARect) {
    Draw(L"Rect{x(0),y(0),cx(40),cy(40),Color(\"RGBA(255,0,0,128)\")}"
         L"Rect{x(50),y(0),cx(60),cy(40),Color(\"RGB(255,0,0)\"),Radius(10)}"
         L"Rect{x(120),y(0),cx(60),cy(40),Color(\"RGB(255,0,0)\"),Radius(0)}");
    // Red at alpha 128 over white keeps red at 255 and lets 255 - 128 = 127 of the white's green
    // and blue through; the tolerance of 2 allows for rounding in the blend.
    const COLORREF blended = canvas_.At(20, 20);
    EXPECT_EQ(GetRValue(blended), 255);
    EXPECT_NEAR(GetGValue(blended), 127, 2);
    EXPECT_NEAR(GetBValue(blended), 127, 2);

    EXPECT_EQ(canvas_.At(80, 20), kRed) << "the rounded rectangle's middle";
    EXPECT_NE(canvas_.At(50, 1), kRed) << "its corner is cut";
    EXPECT_EQ(canvas_.At(120, 0), kRed) << "a plain rectangle keeps its corner";
}

TEST_F(RendererTest, TheLastStyleKeyDecidesBetweenGradientAndBlur) {
    // Black on the left half, white on the right; then a red gradient and a blur over all of it.
    const std::wstring base = L"Rect{x(0),y(0),cx(100),cy(100),Color(\"RGB(0,0,0)\")}";
    // Both ends are the same red, so every pixel of the gradient is known whatever its angle.
    const std::wstring gradient = L"Gradient(\"0;RGB(255,0,0);RGB(255,0,0)\")";
    const std::wstring blur = L"Blur(\"Info(3,1,0)\")";

    // At x = 20 the blur of radius 3 finds only black around it, so red stays 0, whereas a
    // gradient would make it 255. Only near x = 100, where black meets white, does the blur change
    // the picture.
    Draw(base + L"Rect{x(0),y(0),cx(200),cy(100)," + gradient + L"," + blur + L"}");
    EXPECT_EQ(GetRValue(canvas_.At(20, 50)), 0) << "blurred, not filled with the gradient";
    const COLORREF edge = canvas_.At(100, 50);
    EXPECT_GT(GetRValue(edge), 40);
    EXPECT_LT(GetRValue(edge), 215);
    // Black and white mix to equal channels; a trace of the red gradient would lift red above
    // blue.
    EXPECT_EQ(GetRValue(edge), GetBValue(edge)) << "a grey edge";

    // Drawing the base again repaints the black half, and the gradient then covers what the blur
    // left behind.
    Draw(base + L"Rect{x(0),y(0),cx(200),cy(100)," + blur + L"," + gradient + L"}");
    EXPECT_EQ(canvas_.At(20, 50), kRed);
    EXPECT_EQ(canvas_.At(150, 50), kRed);
}

TEST_F(RendererTest, BlurInfoWithoutARadiusOrFactorDrawsNothing) {
    Draw(L"Rect{x(0),y(0),cx(100),cy(100),Color(\"RGB(0,0,0)\")}"
         L"Rect{x(0),y(0),cx(200),cy(100),Blur(\"Info(3,0,0)\")}"
         L"Rect{x(0),y(0),cx(200),cy(100),Blur(\"Info(0,1,0)\")}"
         L"Rect{x(0),y(0),cx(200),cy(100),Blur(\"Info(3)\")}");
    // The hard edge between 99 and 100 is the evidence: a blur in any of the three rects would
    // have turned it grey. The first has factor 0, the second radius 0, and the third lacks two of
    // its three numbers.
    EXPECT_EQ(canvas_.At(99, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas_.At(100, 50), kWhite);
}

TEST_F(RendererTest, WallpaperStyleCopiesTheBackdropAtTheWindowsPlace) {
    RECT window{};
    GetWindowRect(window_, &window);
    // The backdrop is addressed in screen coordinates, so it has to reach from the screen's origin
    // past the window's far corner.
    uitest::Canvas backdrop(window.left + 400, window.top + 300);
    uitest::Fill(backdrop.dc, backdrop.width, backdrop.height, kBlue);
    // The green patch lies exactly under the first rect: offset 10, 10 from the window, 30 wide
    // and 20 high. A copy taken from the wrong place would bring blue into it.
    RECT under{window.left + 10, window.top + 10, window.left + 40, window.top + 30};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(backdrop.dc, &under, green);
    DeleteObject(green);

    // gBackdropDc is shared by the whole process. It is put back after each drawing, because the
    // DC set here goes away with the local canvas.
    HDC saved = gBackdropDc;
    gBackdropDc = backdrop.dc;
    Draw(L"Rect{x(10),y(10),cx(30),cy(20),LimpidDesign(1)}Rect{x(60),y(10),cx(10),cy(10),LimpidDesign(1)}");
    gBackdropDc = saved;

    EXPECT_EQ(canvas_.At(10, 10), kGreen);
    EXPECT_EQ(canvas_.At(39, 29), kGreen);
    EXPECT_EQ(canvas_.At(40, 29), kWhite);
    // The second rect lies beside the patch and therefore copies the blue around it.
    EXPECT_EQ(canvas_.At(65, 15), kBlue);

    gBackdropDc = nullptr;
    Draw(L"Rect{x(100),y(50),cx(30),cy(20),LimpidDesign(1)}");
    gBackdropDc = saved;
    EXPECT_EQ(canvas_.At(110, 60), kWhite) << "no snapshot yet: nothing drawn";
}

TEST_F(RendererTest, TextIsDrawnInItsBoxInItsColour) {
    Draw(L"Text{x(10),y(10),cx(120),cy(40),Text(\"MMMM\"),Size(24),Color(\"RGB(0,0,255)\")}"
         L"Text{x(-61),y(60),cx(60),cy(30),Size(20)}");
    EXPECT_GT(CountNot(kWhite, {10, 10, 130, 50}), 40);
    EXPECT_EQ(CountNot(kWhite, {0, 0, 200, 10}), 0);
    EXPECT_EQ(CountNot(kWhite, {130, 0, 200, 50}), 0);
    // Smoothed glyph edges blend into the white background, so only strongly blue pixels count.
    // The limit on red keeps white out, whose blue is 255 too.
    int blue = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 130; ++x) blue += GetBValue(canvas_.At(x, y)) > 200 && GetRValue(canvas_.At(x, y)) < 60;
    EXPECT_GT(blue, 10);
    // The second text has none of its own and shows the sentinel, at the right edge.
    EXPECT_GT(CountNot(kWhite, {140, 60, 200, 90}), 20);
}

TEST_F(RendererTest, LoadDrawsTheIconOfTheFetchedPath) {
    // The test's own executable is a file that certainly exists, whatever the machine. Its path
    // goes into the value file as UTF-8, matching a Load without IsANSI.
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    folder_.Write(L"values.kxs", "Icons{own(\"" + Narrow(exe) + "\"),none(\"NULL\")}");
    Draw(L"Load{x(10),y(10),cx(32),File(\"%Local\\values.kxs\"),Object(\"Icons\"),Get(\"own\"),Flag(\"DrawIcon\")}"
         L"Load{x(100),y(10),cx(32),File(\"%Local\\values.kxs\"),Object(\"Icons\"),Get(\"none\"),Flag(\"DrawIcon\")}"
         L"Load{x(150),y(10),cx(32),File(\"%Local\\values.kxs\"),Get(\"own\"),Flag(\"DrawIcon\")}");
    // Any non-white pixel will do, since the look of the icon is not fixed here.
    EXPECT_GT(CountNot(kWhite, {10, 10, 42, 42}), 0);
    EXPECT_EQ(CountNot(kWhite, {0, 0, 200, 10}), 0);
    EXPECT_EQ(CountNot(kWhite, {42, 0, 200, 100}), 0) << "\"NULL\" and a Load without Object draw nothing";
}

TEST_F(RendererTest, AMissingDocumentDrawsNothing) {
    DrawKxsFile(window_, canvas_.dc, (folder_.Path() + L"\\absent.kxs").c_str(), pv::kKxsAreaClient, 0, 0);
    // A null path has to return without drawing, just like a file that does not exist.
    DrawKxsFile(window_, canvas_.dc, nullptr, pv::kKxsAreaClient, 0, 0);
    EXPECT_EQ(CountNot(kWhite, {0, 0, 200, 100}), 0);
}

TEST_F(RendererTest, DrawKxsFileReadsUtf8Documents) {
    // The byte-order mark can be joined to "Rect" in one literal only because R is no hex digit; a
    // name starting with A to F would be swallowed by the \xBF escape. The line break inside the
    // braces must not disturb the parser.
    const std::wstring path =
        folder_.Write(L"doc.kxs", "\xEF\xBB\xBFRect{x(0),y(0),cx(10),cy(10),\r\nColor(\"RGB(255,0,0)\")}\r\n"
                                  "Rect{x(20),y(0),cx(10),cy(10),Color(\"RGB(0,0,255)\")}");
    DrawKxsFile(window_, canvas_.dc, path.c_str(), pv::kKxsAreaClient, 0, 0);
    EXPECT_EQ(canvas_.At(5, 5), kRed) << "the byte-order mark is not part of the first name";
    EXPECT_EQ(canvas_.At(25, 5), kBlue);
}

TEST(ReadUtf8TextFile, LinesEndInLineFeedsAndTextIsDecoded) {
    ComponentFolder folder;
    // A last line without an end gets a line feed of its own, so "one\r\ntwo" comes back as two
    // finished lines.
    EXPECT_EQ(ReadUtf8TextFile(folder.Write(L"a.kxs", "one\r\ntwo").c_str()), L"one\ntwo\n");
    EXPECT_EQ(ReadUtf8TextFile(folder.Write(L"b.kxs", "\xEF\xBB\xBF\xE4\xB8\xAD\n").c_str()), L"\x4E2D\n");
    // An empty file gains no line feed. Its result equals that of a missing file, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(ReadUtf8TextFile(folder.Write(L"c.kxs", "").c_str()), L"");
    EXPECT_EQ(ReadUtf8TextFile((folder.Path() + L"\\missing.kxs").c_str()), L"");
}

TEST(FetchKxsValue, ReadsOneValueFromAnotherFile) {
    ComponentFolder folder;
    folder.Write(L"wide.kxs", "Obj{name(\"two%20words\"),n(5)}Other{name(\"other\")}");
    // Both sections hold the same object and key, so the value alone tells which section was read.
    folder.Write(L"sections.kxs", "##1\nObj{name(\"first\")}\n###\n##2\nObj{name(\"second\")}\n###\n");
    folder.Write(L"ansi.kxs", "##Main\nObj{name(\"" + pv::WideToCp936(L"\x4E2D\x6587") + "\")}\n###\n");
    folder.Write(L"my file.kxs", "Obj{name(\"spaced\")}");

    // The key comes before the object, in the order of FetchKxsValue's last two parameters; both
    // are strings, so a swap would still compile. The table also separates two kinds of failure: a
    // missing file, object or section yields an empty string, while an isAnsi other than 0 or 1,
    // here 2, yields the marker text.
    struct Case {
        const wchar_t* file;
        int isAnsi;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* object;
        std::wstring value;
    } cases[] = {
        {L"%Local\\wide.kxs", 0, L"", L"name", L"Obj", L"two words"},
        {L"%Local\\wide.kxs", 0, L"", L"name", L"Other", L"other"},
        {L"%Local\\wide.kxs", 0, L"", L"n", L"Obj", L""},  // an int is no text
        {L"%Local\\wide.kxs", 0, L"", L"name", L"zny!CEYO", L""},
        {L"%Local\\sections.kxs", 0, L"2", L"name", L"Obj", L"second"},
        {L"%Local\\sections.kxs", 0, L"", L"name", L"Obj", L""},
        {L"%Local\\ansi.kxs", 1, L"Main", L"name", L"Obj", L"\x4E2D\x6587"},
        {L"%Local\\ansi.kxs", 2, L"Main", L"name", L"Obj", L"zny!CEYO"},
        {L"%Local\\my%20file.kxs", 0, L"", L"name", L"Obj", L"spaced"},
        {L"%Local\\missing.kxs", 0, L"", L"name", L"Obj", L""},
    };
    for (const Case& c : cases) {
        // The call rewrites its path argument, so it gets a copy of its own.
        std::wstring file = c.file;
        // A starting text that no case expects shows that a failed fetch overwrites the value
        // rather than leaving it.
        std::wstring value = L"untouched";
        FetchKxsValue(file, value, c.isAnsi, c.section, c.key, c.object);
        EXPECT_EQ(value, c.value) << Narrow(c.file) << " " << Narrow(c.key) << " in " << Narrow(c.object);
    }

    std::wstring file = L"%Local\\my%20file.kxs";
    std::wstring value;
    FetchKxsValue(file, value, 0, L"", L"name", L"Obj");
    EXPECT_EQ(file, folder.Path() + L"\\my file.kxs") << "the path is expanded in place";
}

TEST(FetchKxsValue, CodePageFilesAreFoundUnderPathsBeyondAscii) {
    ComponentFolder folder;
    const std::wstring sub = folder.Path() + L"\\caf\u00E9";
    // Write creates the file but no folders, so the subfolder has to exist before it.
    CreateDirectoryW(sub.c_str(), nullptr);
    folder.Write(L"caf\u00E9\\v.kxs", "Obj{name(\"found\")}");
    std::wstring file = L"%Local\\caf\u00E9\\v.kxs";
    std::wstring value;
    // With isAnsi 1 the contents are decoded by code page, yet the accented folder name still has
    // to reach the file system intact.
    FetchKxsValue(file, value, 1, L"", L"name", L"Obj");
    EXPECT_EQ(value, L"found");
}

TEST(FetchKxsValue, PathsOutsideThisMachineAreNotOpened) {
    ComponentFolder folder;
    const std::wstring path = folder.Write(L"v.kxs", "Obj{name(\"local\")}");
    std::wstring value;
    std::wstring direct = path;
    FetchKxsValue(direct, value, 0, L"", L"name", L"Obj");
    // The plain path must work first; otherwise the empty results below would prove nothing about
    // the form of the path.
    ASSERT_EQ(value, L"local");

    // The device form names the same file and would be read without the check.
    std::wstring device = L"\\\\.\\" + path;
    FetchKxsValue(device, value, 0, L"", L"name", L"Obj");
    EXPECT_EQ(value, L"");
    for (const wchar_t* network : {L"\\\\127.0.0.1\\share\\v.kxs", L"//127.0.0.1/share/v.kxs"}) {
        std::wstring file = network;
        value = L"untouched";
        // Uses isAnsi 1, whereas the device path above uses 0, so the refusal is checked for both
        // ways of reading.
        FetchKxsValue(file, value, 1, L"", L"name", L"Obj");
        EXPECT_EQ(value, L"");
    }
}

// A window that draws a document on every paint, as the component window and the sticky notes do.
struct PaintingWindow {
    // The members are static because the window procedure has no object to work on. The flag and
    // the counter are atomic as the watcher thread reads them; the document path is touched by the
    // window's own thread only.
    static inline std::wstring document;
    static inline std::atomic<bool> insidePaint{false};
    static inline std::atomic<int> paints{0};

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        insidePaint = true;
        DrawKxsFile(hwnd, dc, document.c_str(), pv::kKxsAreaClient, 0, 0);
        insidePaint = false;
        // Counted after the drawing has returned, so whoever sees the new number knows that
        // DrawKxsFile is done.
        ++paints;
        EndPaint(hwnd, &ps);
        return 0;
    }
    static HWND Make() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PvPaintingWindow";
        RegisterClassW(&wc);
        return CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"painting", WS_POPUP | WS_VISIBLE, 50, 50, 120,
                               80, nullptr, nullptr, wc.hInstance, nullptr);
    }
};

// Collects this process's visible windows of class #32770, the system's dialog class, which
// message boxes use. It walks the top-level windows of all threads, so the watcher can call it
// too. EnumWindows takes a plain function pointer, hence the vector travels through the LPARAM.
std::vector<HWND> OwnMessageBoxes() {
    std::vector<HWND> boxes;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            wchar_t cls[32] = {};
            GetClassNameW(hwnd, cls, 32);
            if (pid == GetCurrentProcessId() && std::wstring(cls) == L"#32770" && IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

TEST(DocumentMessageBox, ShowsAfterThePaintAndNeverTwiceAtOnce) {
    ComponentFolder folder;
    folder.Write(L"msg.kxs", "Obj{text(\"hello%20box\")}");
    PaintingWindow::document =
        folder.Write(L"doc.kxs", "Load{File(\"%Local\\msg.kxs\"),Object(\"Obj\"),Get(\"text\"),Flag(\"MsgBox\")}");
    HWND window = PaintingWindow::Make();
    ASSERT_TRUE(window);

    // Shared between the two threads. The caption and text are plain strings, which works because
    // the watcher alone writes them and the test reads them after the join.
    struct Seen {
        std::atomic<bool> stop{false};
        std::atomic<int> closed{0};
        std::atomic<bool> duringPaint{false};
        std::atomic<int> most{0};
        std::atomic<int> paintsWhileOpen{0};
        std::wstring caption, text;
    } seen;
    // The box runs its own loop on this thread, so another thread watches and closes
    // each box; behind the first one it has the window repainted three times.
    std::thread watcher([&] {
        while (!seen.stop) {
            std::vector<HWND> boxes;
            // The predicate fills boxes as it polls, so the list belongs to the last look. It also
            // ends on stop, or the final join could wait a full minute.
            pvtest::WaitFor([&] { return seen.stop || !(boxes = OwnMessageBoxes()).empty(); }, 60000, 5);
            if (boxes.empty()) continue;
            HWND box = boxes.front();
            if (PaintingWindow::insidePaint) seen.duringPaint = true;
            if (seen.closed == 0) {
                wchar_t caption[64] = {};
                GetWindowTextW(box, caption, 64);
                seen.caption = caption;
                seen.text = pvtest::MessageBoxText(box);
                const int before = PaintingWindow::paints;
                for (int i = 1; i <= 3; ++i) {
                    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
                    pvtest::WaitFor([&] { return PaintingWindow::paints >= before + i; }, 2000, 5);
                    pvtest::Flush(window);  // that paint is over: a box it opened is up
                    seen.most = std::max<int>(seen.most, static_cast<int>(OwnMessageBoxes().size()));
                }
                seen.paintsWhileOpen = PaintingWindow::paints - before;
            }
            // Posted rather than sent, so the watcher does not wait for the box's thread; IDOK has
            // the effect of pressing its button.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Without this wait the next round could find the same box still closing and count it
            // twice.
            pvtest::WaitFor([&] { return !IsWindow(box); }, 2000, 5);
            ++seen.closed;
        }
    });

    // RDW_UPDATENOW runs the paint before the call returns. A box opened from inside it would
    // block right here, whereas a postponed one comes up once messages are pumped.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(OwnMessageBoxes().empty()) << "nothing is shown while the paint runs";
    // EXPECT rather than ASSERT while the watcher runs: an early return would destroy a thread
    // that has not been joined, which ends the whole program.
    EXPECT_TRUE(componenttest::PumpUntil([&] { return seen.closed >= 1; }, 10000));
    // Once the box is closed, the next drawing shows the value again.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(componenttest::PumpUntil([&] { return seen.closed >= 2; }, 10000));

    // With the path emptied, a late paint has no document left that could open another box.
    PaintingWindow::document.clear();
    DestroyWindow(window);
    componenttest::PumpFor(200);
    seen.stop = true;
    watcher.join();

    EXPECT_FALSE(seen.duringPaint);
    EXPECT_EQ(seen.caption, L"hello box");
    EXPECT_EQ(seen.text, L"hello box");
    EXPECT_GE(seen.paintsWhileOpen, 3) << "the window kept painting behind the box";
    EXPECT_EQ(seen.most, 1);
}

}  // namespace
