/*
 * Paints small object trees onto an in-memory canvas and checks single pixels of the result. The
 * fixture fills the canvas with kTarget before each test, so a pixel still in that colour was not
 * painted. Paint parses the text and draws the tree, and it does not clear the canvas, so several
 * calls in one test draw over each other. Expected places are sums of the positions of the root,
 * any nested panels and the child.
 */
#include "markup/tree_panel_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/window_test_util.h"
#include "ui/drawing/palette.h"

namespace {

constexpr COLORREF kTarget = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Read once, before any test runs, so all expectations compare with the palette colour of that
// moment.
const COLORREF kBackground = pv::PaletteColor();

// An opaque red box of 50 x 20 placed relative to its parent: it covers columns x to x + 49 and
// rows y to y + 19.
std::wstring RedChildAt(int x, int y) {
    return L"Rect{x(" + std::to_wstring(x) + L"),y(" + std::to_wstring(y) +
           L"),cx(50),cy(20),bg(Argb{a(255),r(255),g(0),b(0)})}";
}

// Paints the tree onto a 300 x 200 canvas filled with kTarget.
class TreePanelTest : public testing::Test {
protected:
    void SetUp() override { uitest::Fill(canvas_.dc, canvas_.width, canvas_.height, kTarget); }
    void Paint(const std::wstring& text) {
        auto root = ParseObjectTree(text);
        PaintObjectTree(root.get(), canvas_.dc);
    }
    // The first and last columns in row y whose pixel differs from `colour`, within [x0, x1).
    std::pair<int, int> InkColumns(COLORREF colour, int x0, int x1, int y0, int y1) const {
        // Columns are scanned left to right, so the first hit is the leftmost ink and the final
        // one the rightmost. All rows from y0 up to but not including y1 count, and {-1, -1} means
        // no ink was found.
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (canvas_.At(x, y) != colour) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
    uitest::Canvas canvas_{300, 200};
};

TEST_F(TreePanelTest, ARectChildIsDrawnOnTheBackgroundOfTheRootsArea) {
    Paint(L"Panel{x(0),y(0),cx(200),cy(100),Children([" + RedChildAt(10, 10) + L"])}");
    EXPECT_EQ(canvas_.At(10, 10), kRed);
    // The child's last pixel: 10 + 50 - 1 = 59 and 10 + 20 - 1 = 29.
    EXPECT_EQ(canvas_.At(59, 29), kRed);
    EXPECT_EQ(canvas_.At(60, 29), kBackground);
    EXPECT_EQ(canvas_.At(9, 10), kBackground);
    EXPECT_EQ(canvas_.At(199, 99), kBackground);
    EXPECT_EQ(canvas_.At(200, 50), kTarget) << "nothing outside the root's area";
    EXPECT_EQ(canvas_.At(50, 100), kTarget);
}

TEST_F(TreePanelTest, AMovedRootMovesThePicture) {
    Paint(L"Panel{x(30),y(40),cx(200),cy(100),Children([" + RedChildAt(10, 10) + L"])}");
    // Root and child positions add up: 30 + 10 = 40 and 40 + 10 = 50. The red box then ends at
    // (89, 69), and the root's area at 30 + 199 = 229 and 40 + 139 - 40 = 139.
    EXPECT_EQ(canvas_.At(40, 50), kRed);
    EXPECT_EQ(canvas_.At(89, 69), kRed);
    EXPECT_EQ(canvas_.At(90, 69), kBackground);
    EXPECT_EQ(canvas_.At(30, 40), kBackground);
    EXPECT_EQ(canvas_.At(229, 139), kBackground);
    EXPECT_EQ(canvas_.At(29, 40), kTarget);
    EXPECT_EQ(canvas_.At(230, 139), kTarget);
}

TEST_F(TreePanelTest, NestedPanelsAddTheirPositions) {
    Paint(L"Panel{cx(300),cy(200),Children([Panel{x(100),y(50),Children([" + RedChildAt(10, 10) +
          L"])},Nothing{x(0),y(0),cx(300),cy(200)},rect{cx(300),cy(200)}])}");
    // 100 + 10 and 50 + 10. The inner panel states no size, yet its child is still drawn.
    EXPECT_EQ(canvas_.At(110, 60), kRed);
    EXPECT_EQ(canvas_.At(109, 60), kBackground);
    EXPECT_EQ(canvas_.At(5, 5), kBackground) << "unknown and lower-case names draw nothing";
}

TEST_F(TreePanelTest, RectAlphaBlendsOrLeavesTheBackground) {
    Paint(L"Panel{cx(300),cy(100),Children(["
          L"Rect{x(0),y(0),cx(50),cy(50),bg(Argb{a(128),r(255),g(255),b(255)})},"
          L"Rect{x(100),y(0),cx(50),cy(50),bg(Argb{a(0),r(255),g(0),b(0)})}])}");
    const COLORREF blended = canvas_.At(25, 25);
    // Source-over blending with alpha 128 leaves 127/255 of the background; the margin of 2 allows
    // for rounding.
    EXPECT_NEAR(GetRValue(blended), (GetRValue(kBackground) * 127 + 255 * 128) / 255, 2);
    EXPECT_NEAR(GetBValue(blended), (GetBValue(kBackground) * 127 + 255 * 128) / 255, 2);
    EXPECT_EQ(canvas_.At(125, 25), kBackground);
}

TEST_F(TreePanelTest, TextIsCentredUnlessCenterIsZero) {
    const std::wstring text = L"text(\"II\"),size(20),fg(Argb{r(255),g(255),b(255)})";
    Paint(L"Panel{cx(300),cy(100),Children([Text{x(0),y(0),cx(300),cy(50)," + text + L"},Text{x(0),y(50),cx(300),"
          L"cy(50),center(0)," + text + L"}])}");
    const auto centred = InkColumns(kBackground, 0, 300, 0, 50);
    const auto left = InkColumns(kBackground, 0, 300, 50, 100);
    // Without ink the columns would be -1, and the left-edge check below would pass on an empty
    // picture.
    ASSERT_GE(centred.first, 0);
    ASSERT_GE(left.first, 0);
    EXPECT_NEAR((centred.first + centred.second) / 2, 150, 6);
    EXPECT_LT(left.first, 10);
}

TEST_F(TreePanelTest, ATextSizeThatIsAStringKeepsTwelve) {
    const std::wstring body = L"x(0),y(0),cx(200),cy(40),text(\"Size\")";
    Paint(L"Panel{cx(200),cy(40),Children([Text{" + body + L",size(\"big\")}])}");
    // The second Paint reuses canvas_, so the first picture has to be copied away before it is
    // overwritten.
    uitest::Canvas withString(300, 200);
    BitBlt(withString.dc, 0, 0, 300, 200, canvas_.dc, 0, 0, SRCCOPY);
    Paint(L"Panel{cx(200),cy(40),Children([Text{" + body + L",size(12)}])}");
    int differing = 0, ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            differing += withString.At(x, y) != canvas_.At(x, y);
            ink += canvas_.At(x, y) != kBackground;
        }
    // Two empty pictures would also be equal, so some text must have been drawn.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differing, 0);
}

TEST_F(TreePanelTest, PanelsWithoutChildrenDrawOnlyTheBackground) {
    // The two roots cover columns 0 to 99 and 150 to 249 of the same canvas, which leaves a gap of
    // untouched kTarget between them.
    Paint(L"Panel{cx(100),cy(50)}");
    Paint(L"Panel{x(150),cx(100),cy(50),Children(\"none\")}");
    EXPECT_EQ(canvas_.At(50, 25), kBackground);
    EXPECT_EQ(canvas_.At(200, 25), kBackground);
    EXPECT_EQ(canvas_.At(125, 25), kTarget);
    // A null tree and an area of zero size only have to return; no pixel is checked afterwards.
    PaintObjectTree(nullptr, canvas_.dc);
    Paint(L"Panel{cx(0),cy(0)}");
}

TEST_F(TreePanelTest, BlursSoftenWhatWasDrawnBefore) {
    // Black on the left and white on the right, with a hard edge between columns 49 and 50. A blur
    // must turn the edge pixel grey, while column 5 is too far away for radius 3 to reach.
    const std::wstring halves =
        L"Rect{x(0),y(0),cx(50),cy(100),bg(Argb{r(0),g(0),b(0)})},Rect{x(50),y(0),cx(50),cy(100)},";
    Paint(L"Panel{cx(100),cy(100),Children([" + halves +
          L"Filter{x(0),y(0),cx(100),cy(100),effect(\"blur\"),radius(3),quality(2)}])}");
    EXPECT_GT(GetRValue(canvas_.At(50, 50)), 20);
    EXPECT_LT(GetRValue(canvas_.At(50, 50)), 235);
    EXPECT_LT(GetRValue(canvas_.At(5, 50)), 20) << "far from the edge the picture stays";

    // The halves are painted again first, so this blur starts from a sharp edge and not from the
    // previous result.
    Paint(L"Panel{cx(100),cy(100),Children([" + halves + L"Rect{x(0),y(0),cx(100),cy(100),style(\"blur\")}])}");
    EXPECT_GT(GetRValue(canvas_.At(50, 50)), 20);
    EXPECT_LT(GetRValue(canvas_.At(50, 50)), 235);

    Paint(L"Panel{cx(100),cy(100),Children([" + halves + L"Filter{x(0),y(0),cx(100),cy(100),effect(\"Blur\")}])}");
    EXPECT_EQ(canvas_.At(49, 50), RGB(0, 0, 0)) << "only \"blur\" blurs";
    EXPECT_EQ(canvas_.At(50, 50), RGB(255, 255, 255));
}

}  // namespace
