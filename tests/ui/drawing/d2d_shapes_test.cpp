/*
 * Paints shapes, icons and GDI content through the shared DC target onto a bitmap and then reads
 * single pixels back. The fixture makes the factories, and Paint clears both the bitmap and the
 * target before it runs the test's painter inside DrawWithDcTarget. Pixels are read after Paint
 * has returned, when the drawing has reached the bitmap. Expected positions follow from the
 * shape's edges, with a stroke lying half outside and half inside them.
 */
#include "ui/drawing/d2d_shapes.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_targets.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;
using drawing_test::TestWindow;

namespace {

class D2DShapes : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateDrawingFactories()); }
    // The DC target does not keep what the DC held, so every paint starts with a clear.
    void Paint(const D2DPainter& painter, COLORREF background = kWhite) {
        // The bitmap and the target get the same colour, so a pixel that differs from it was drawn
        // by the painter.
        canvas.Fill(background);
        DrawWithDcTarget(window.Get(), canvas.Dc(), [&](HWND hwnd, ID2D1RenderTarget* t) {
            t->Clear(ColourToD2D(background, 1.0f));
            painter(hwnd, t);
        });
    }

    // Drawing is clipped to the window's client rectangle, so the window is as large as the
    // canvas; a smaller one would cut shapes off.
    TestWindow window{160, 120};
    DibCanvas canvas{160, 120};
};

std::wstring OwnPath() {
    // The running test program is a file that surely exists, so the icon tests need no file of
    // their own.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

TEST_F(D2DShapes, RoundRectStrokesThenFills) {
    Paint([](HWND, ID2D1RenderTarget* t) {
        // The top edge is at y = 20 and the stroke is 6 wide, so it spans rows 17 to 22. The
        // opaque fill then covers rows 20 to 22, which shows the order of drawing.
        DrawRoundRectD2D(t, RGB(0, 0, 255), 20, 20, 100, 60, 10, 1.0f, 6.0f, RGB(255, 0, 0), 1.0f, false);
    });
    EXPECT_EQ(canvas.At(70, 50), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(70, 18), RGB(255, 0, 0));  // the stroke's outer half
    EXPECT_EQ(canvas.At(70, 22), RGB(0, 0, 255));  // its inner half lies under the fill
    EXPECT_EQ(canvas.At(70, 12), kWhite);
    EXPECT_EQ(canvas.At(18, 18), kWhite);          // outside the rounded corner
}

TEST_F(D2DShapes, OutlineOnlyLeavesTheInsideUntouched) {
    Paint([](HWND, ID2D1RenderTarget* t) {
        DrawRoundRectD2D(t, RGB(0, 0, 255), 20, 20, 100, 60, 10, 1.0f, 4.0f, RGB(255, 0, 0), 1.0f, true);
    });
    EXPECT_EQ(canvas.At(70, 50), kWhite);
    EXPECT_EQ(canvas.At(70, 20), RGB(255, 0, 0));
}

TEST_F(D2DShapes, BorderOpacityZeroBorrowsTheFillOpacity) {
    Paint([](HWND, ID2D1RenderTarget* t) {
        // White at the borrowed 0.5 over black gives about 128. The second rectangle has a border
        // opacity of its own, so its fill opacity of 0.5 must not dim the stroke.
        DrawRoundRectD2D(t, RGB(0, 0, 255), 20, 20, 100, 60, 4, 0.5f, 6.0f, RGB(255, 255, 255), 0.0f, true);
        DrawRoundRectD2D(t, RGB(0, 0, 255), 20, 90, 100, 20, 4, 0.5f, 6.0f, RGB(255, 255, 255), 1.0f, true);
    }, RGB(0, 0, 0));
    EXPECT_TRUE(Near(canvas.At(70, 20), RGB(128, 128, 128), 4));
    EXPECT_EQ(canvas.At(70, 90), RGB(255, 255, 255));
}

TEST_F(D2DShapes, FillRectCoversTheRectangleAtTheOpacity) {
    Paint([](HWND, ID2D1RenderTarget* t) {
        // The rectangle covers columns 10 to 39 and rows 10 to 29, so (39, 29) is its last pixel
        // and column 40 is already outside.
        FillRectD2D(t, RGB(200, 100, 0), 10, 10, 30, 20, 1.0f);
        FillRectD2D(t, RGB(200, 100, 0), 60, 10, 30, 20, 0.5f);
    }, RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 10), RGB(200, 100, 0));
    EXPECT_EQ(canvas.At(39, 29), RGB(200, 100, 0));
    EXPECT_EQ(canvas.At(40, 29), RGB(0, 0, 0));
    EXPECT_TRUE(Near(canvas.At(70, 20), RGB(100, 50, 0), 3));
}

TEST_F(D2DShapes, ShellIconBitmapsAreMadeAndDrawn) {
    // The shell's icon functions expect COM to be initialised on the calling thread.
    CoInitialize(nullptr);
    Paint([](HWND, ID2D1RenderTarget* t) {
        EXPECT_EQ(CreateBitmapFromShellIcon(t, L"C:\\no such folder\\none.exe", 32), nullptr);
        EXPECT_EQ(CreateBitmapFromShellIcon(nullptr, OwnPath().c_str(), 32), nullptr);
        DrawBitmapD2D(nullptr, t, 0, 0, 32);  // nothing
        ID2D1Bitmap* bitmap = CreateBitmapFromShellIcon(t, OwnPath().c_str(), 24);
        // A failed ASSERT leaves just this lambda; the pixel checks after Paint still run.
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetPixelSize().width, 24u);
        // The 24-pixel bitmap is stretched to 48, so its ink must lie in columns 100 to 147 and
        // rows 50 to 97.
        DrawBitmapD2D(bitmap, t, 100, 50, 48);
        bitmap->Release();
    });
    EXPECT_EQ(canvas.CountDifferent(0, 0, 160, 50, kWhite), 0);
    EXPECT_GT(canvas.CountDifferent(100, 50, 148, 98, kWhite), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 98, 160, 120, kWhite), 0);
}

TEST_F(D2DShapes, GdiPaintersDrawOnTheTarget) {
    HDC seen = nullptr;
    Paint([&](HWND hwnd, ID2D1RenderTarget* t) {
        FillRectD2D(t, RGB(0, 150, 0), 0, 0, 160, 120, 1.0f);
        DrawGdiOnD2D(hwnd, t, [&](HWND, HDC dc) {
            seen = dc;
            // Initialised from the target (copy mode): the green is there to read.
            EXPECT_EQ(GetPixel(dc, 5, 5) & 0xFFFFFF, RGB(0, 150, 0));
            RECT box{40, 40, 60, 60};
            FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        });
    });
    // The checks inside the callback prove nothing if it is not called; this one shows that it
    // ran.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(canvas.At(50, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 150, 0));
}

TEST_F(D2DShapes, RoundedClipCallsBackWithTheRectangleAsInts) {
    int calls = 0;
    RECT got{};
    ID2D1RenderTarget* seen = nullptr;
    Paint([&](HWND hwnd, ID2D1RenderTarget* t) {
        for (auto entry : {DrawInRoundedClip, DrawInRoundedClipAt})
            entry(hwnd, t, 20.7f, 10.2f, 80.9f, 60.5f, 12.0f,
                  [&](HWND, ID2D1RenderTarget* inner, int x, int y, int w, int h) {
                      ++calls;
                      seen = inner;
                      // The RECT just carries four numbers here: right holds the width and bottom
                      // the height.
                      got = {x, y, w, h};
                      // The inset of 15 is larger than the corner value of 12 and keeps the fill
                      // away from the corners. It covers x 35 to 84 and y 25 to 54.
                      FillRectD2D(inner, RGB(90, 0, 90), x + 15, y + 15, w - 30, h - 30, 1.0f);
                  });
    });
    EXPECT_EQ(calls, 2);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(got.left, 20);
    EXPECT_EQ(got.top, 10);
    EXPECT_EQ(got.right, 80);
    EXPECT_EQ(got.bottom, 60);
    // Away from the corners (layers are not applied everywhere), the callback's drawing shows.
    EXPECT_EQ(canvas.At(60, 40), RGB(90, 0, 90));
    EXPECT_EQ(canvas.At(10, 40), kWhite);
}
