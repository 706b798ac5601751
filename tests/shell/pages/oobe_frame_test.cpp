#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "shell/pages/in_process_main_window.h"
#include "shell/pages/oobe_page.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"

namespace {

// The page as its steps paint it: the fill and the shapes with GDI, the 16-fold shrink,
// blur and stretch back by the system's HALFTONE stretching, the veil, then the panel,
// tabs, button, close mark and outline.
void PaintTheDrawnWay(HWND main, HDC dc, int w, int h, int p, POINT cursor) {
    const double s = gDpiScale;
    const auto S = [s](double v) { return static_cast<int>(v * s); };
    FillClientRect(main, dc, 0xF6F0F0);
    const auto blob = [dc](int x, int y, int side, int ellipse, COLORREF colour) {
        pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
        pv::GdiBrush brush(CreateSolidBrush(colour));
        pv::SelectedObject usePen(dc, pen.Get());
        pv::SelectedObject useBrush(dc, brush.Get());
        RoundRect(dc, x, y, x + side, y + side, ellipse, ellipse);
    };
    blob(S(600 - p), S(100 - p), S(p + 80), S(100), 0xF5D096);
    blob(S(500 - p), 0, S(p + 210), S(100), 0xFDC3A7);
    blob(S(800), S(360 - p), S(p + 190), S(190), 0xFBC2A5);
    blob(S(200 - p), S(270), S(p + 200), S(100), 0xFBC2A5);
    {
        pv::GdiBrush brush(CreateSolidBrush(0xD87F9E));
        RECT square{S(300), S(310 - p), S(300) + S(p + 300), S(310 - p) + S(p + 300)};
        FillRect(dc, &square, brush.Get());
    }
    blob(cursor.x - 65, cursor.y - 65, S(130), S(190), 0xFFFFFF);
    HBITMAP blurred = BlurAreaToBitmapSigma(dc, 0, 0, w, h, 16, true, true, 6 * s);
    ASSERT_NE(blurred, nullptr);
    {
        pv::MemoryDc source(dc);
        pv::SelectedObject use(source.Get(), blurred);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, 0, 0, w, h, source.Get(), 0, 0, w / 16, h / 16, SRCCOPY);
    }
    FillRectAlpha(dc, 0, 0, w, h, 100, 0xAEAEAE);
    PaintOobeForeground(main, dc);
    GdiFlush();
}

int LargestDifference(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int((a[i] >> (8 * c)) & 0xFF) - int((b[i] >> (8 * c)) & 0xFF)));
    return largest;
}

class OobeFrameTest : public testing::Test {
protected:
    void SetUp() override {
        main = pagetest::ShowMainWindowOn(pv::kPageOobe);
        size = pagetest::ClientSizeOf(main);
    }
    void TearDown() override {
        gDpiScale = 1.0;
        gOobeTab = 0;
        pagetest::HideMainWindow();
    }
    HWND main = nullptr;
    SIZE size{};
};

// The fast frame and the drawn one, for pulses across the swing, the cursor's white
// blob on the background, under the panel and off the page, three tabs and both
// scales: no channel of any pixel more than 3 apart.
TEST_F(OobeFrameTest, FastFrameShowsWhatTheStepsPaint) {
    const struct {
        double scale;
        int tab;
        int pulse;
        POINT cursor;
    } cases[] = {
        {1.0, 0, 0, {-300, -300}}, {1.0, 0, 75, {600, 15}},  {1.0, 1, 151, {20, 330}},
        {1.0, 2, 10, {1120, 640}}, {1.5, 0, 40, {300, 400}}, {1.5, 1, 151, {900, 20}},
        {1.5, 2, 120, {-300, -300}},
    };
    const int w = size.cx, h = size.cy;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", tab " << c.tab << ", pulse " << c.pulse
                                        << ", cursor " << c.cursor.x << "," << c.cursor.y);
        gDpiScale = c.scale;
        gOobeTab = c.tab;
        pv::MemoryCanvas drawn(nullptr, w, h, pv::MemoryCanvas::Kind::kDib32);
        pv::MemoryCanvas fast(nullptr, w, h, pv::MemoryCanvas::Kind::kDib32);
        ASSERT_TRUE(drawn.Ok() && fast.Ok());
        PaintTheDrawnWay(main, drawn.Dc(), w, h, c.pulse, c.cursor);
        // Twice: the second frame reuses the layer and the pixels it hides.
        DrawOobeFrame(main, fast.Dc(), c.pulse == 0 ? 1 : c.pulse - 1, {0, 0});
        DrawOobeFrame(main, fast.Dc(), c.pulse, c.cursor);
        GdiFlush();
        EXPECT_LE(LargestDifference(drawn.Pixels(), fast.Pixels(), std::size_t(w) * h), 3);
    }
}

}  // namespace
