/*
 * Checks the blur routines byte for byte against a slow path built from plain GDI stretching and a
 * reference blur. Paint fills a canvas with a repeatable picture, Expected shrinks and blurs a
 * copy of an area, and StretchedBack lays that small picture over a freshly painted canvas for the
 * in-place routines. The tests also pin down who owns a returned bitmap: two routines keep their
 * last result until their next call, while a half-size snapshot belongs to the caller. The last
 * tests read the timing text sent to the debugger.
 */
#include "ui/drawing/blur.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ui/drawing/drawing_fixtures.h"
#include "ui/drawing/gauss_blur_reference.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using drawing_test::DibCanvas;

// StretchedBack builds its own canvas of this size, so tests that compare with it must use the
// same size. Areas in the tests stay inside it; the widest ends at 5 + 150 = 155.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

// The negative height puts the top row first in memory, so that row y of a buffer is row y of the
// canvas.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A picture with edges, a gradient, noise and a flat patch, so that blurring shows.
void Paint(const DibCanvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    Bytes pixels(static_cast<std::size_t>(w) * h * 4);
    // A fixed seed makes every call paint the same picture. StretchedBack relies on this to
    // reproduce the pixels outside the blurred area.
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            seed = seed * 1103515245u + 12345u;
            const bool flat = x > w / 2 && y > h / 2;
            p[0] = flat ? 200 : static_cast<std::uint8_t>((x * 255) / w);
            // Squares of 8 pixels alternate between 0 and 200, plus noise of 0 to 39, so the
            // largest value is 239 and still fits a byte.
            p[1] = flat ? 60 : static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) * 200 + (seed >> 24) % 40);
            p[2] = flat ? 120 : static_cast<std::uint8_t>((y * 255) / h);
            p[3] = 0;
        }
    }
    const BITMAPINFO info = TopDown32(w, h);
    SetDIBitsToDevice(canvas.Dc(), 0, 0, w, h, 0, 0, 0, h, pixels.data(), &info, DIB_RGB_COLORS);
}

// Writes each pixel's lowest byte first, the order in which GetDIBits fills a 32-bit buffer, so
// the result can be compared directly with BitmapBytes.
Bytes CanvasBytes(const DibCanvas& canvas) {
    Bytes out;
    out.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height() * 4);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t p = canvas.Raw(x, y);
            for (int c = 0; c < 4; ++c) out.push_back(static_cast<std::uint8_t>(p >> (8 * c)));
        }
    }
    return out;
}

// A null or deleted handle gives -1 x -1, which matches no expected size, so a missing bitmap
// shows up as a failed comparison.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info)) return SIZE{-1, -1};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Needs a live bitmap, since the buffer is sized from what BitmapSize reports. The screen DC is
// only there because GetDIBits asks for one; no screen pixels are read.
Bytes BitmapBytes(HBITMAP bitmap) {
    const SIZE size = BitmapSize(bitmap);
    BITMAPINFO info = TopDown32(size.cx, size.cy);
    Bytes out(static_cast<std::size_t>(size.cx) * size.cy * 4);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, size.cy, out.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return out;
}

// GetObjectType gives 0 for a deleted handle, which lets the tests see whether a routine has let a
// bitmap go.
bool IsBitmap(HBITMAP bitmap) { return bitmap && GetObjectType(bitmap) == OBJ_BITMAP; }

// What a front end should make: the area stretched onto a small 32-bit canvas the same
// way, then blurred the plain way (sigma <= 0: not blurred).
Bytes Expected(HDC from, int x, int y, int sourceW, int sourceH, int smallW, int smallH, bool halftone, double sigma) {
    DibCanvas small(smallW, smallH, RGB(0, 0, 0));
    if (halftone) {
        SetStretchBltMode(small.Dc(), HALFTONE);
        // GDI requires the brush origin to be set again after switching to HALFTONE, or the
        // brushes may be misaligned.
        SetBrushOrgEx(small.Dc(), 0, 0, nullptr);
    }
    StretchBlt(small.Dc(), 0, 0, smallW, smallH, from, x, y, sourceW, sourceH, SRCCOPY);
    const Bytes shrunk = CanvasBytes(small);
    // Written this way round so that NaN counts as not blurred too.
    if (!(sigma > 0)) return shrunk;
    Bytes blurred = shrunk;
    gauss_reference::Blur(sigma, shrunk.data(), blurred.data(), smallW, smallH, 32);
    return blurred;
}

// The canvas after the small picture has been stretched back over (x, y, w, h).
Bytes StretchedBack(const Bytes& small, int smallW, int smallH, int x, int y, int w, int h) {
    DibCanvas target(kWidth, kHeight);
    // The same picture lies underneath, so a comparison of the whole canvas also catches pixels
    // changed outside the area.
    Paint(target);
    DibCanvas source(smallW, smallH);
    const BITMAPINFO info = TopDown32(smallW, smallH);
    SetDIBitsToDevice(source.Dc(), 0, 0, smallW, smallH, 0, 0, 0, smallH, small.data(), &info, DIB_RGB_COLORS);
    SetStretchBltMode(target.Dc(), HALFTONE);
    SetBrushOrgEx(target.Dc(), 0, 0, nullptr);
    StretchBlt(target.Dc(), x, y, w, h, source.Dc(), 0, 0, smallW, smallH, SRCCOPY);
    return CanvasBytes(target);
}

// Both sides are divided by the factor and rounded down: 101 x 37 by 6 gives 16 x 6, and 50 x 20
// by 16 gives 3 x 1.
TEST(BlurAreaToBitmap, MakesABitmapOfTheAreaDividedByTheFactor) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    const struct {
        int w, h, factor, smallW, smallH;
    } cases[] = {{120, 60, 6, 20, 10}, {101, 37, 6, 16, 6}, {7, 7, 1, 7, 7}, {50, 20, 16, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " / " << c.factor);
        const SIZE size = BitmapSize(BlurAreaToBitmap(canvas.Dc(), 3, 2, c.w, c.h, 2, c.factor, false));
        EXPECT_EQ(size.cx, c.smallW);
        EXPECT_EQ(size.cy, c.smallH);
        const SIZE sigmaSize = BitmapSize(BlurAreaToBitmapSigma(canvas.Dc(), 3, 2, c.w, c.h, c.factor, true, true, 1.5));
        EXPECT_EQ(sigmaSize.cx, c.smallW);
        EXPECT_EQ(sigmaSize.cy, c.smallH);
    }
}

TEST(BlurAreaToBitmapSigma, ShrinksTheWholeFactorsOfTheAreaThenBlurs) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    // 101 x 61 by 4 is 25 x 15, taken from the 100 x 60 that the factor covers.
    for (const bool halftone : {true, false}) {
        // The expected picture does not depend on this flag: working with threads must not change
        // a single byte.
        for (const bool threads : {false, true}) {
            SCOPED_TRACE(testing::Message() << "halftone " << halftone << ", threads " << threads);
            HBITMAP small = BlurAreaToBitmapSigma(canvas.Dc(), 10, 6, 101, 61, 4, halftone, threads, 2.5);
            ASSERT_TRUE(IsBitmap(small));
            EXPECT_EQ(BitmapBytes(small), Expected(canvas.Dc(), 10, 6, 100, 60, 25, 15, halftone, 2.5));
        }
    }
    // The two shrinking modes give different pictures here, so the flag is seen.
    EXPECT_NE(Expected(canvas.Dc(), 10, 6, 100, 60, 25, 15, true, 2.5),
              Expected(canvas.Dc(), 10, 6, 100, 60, 25, 15, false, 2.5));
}

// The radius 3 goes in as sigma 3.0, and 150 x 80 by 5 gives 30 x 16 with nothing left over.
TEST(BlurAreaToBitmap, IsTheSigmaFormWithTheRadiusAsSigmaAndHalftone) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    const Bytes byRadius = BitmapBytes(BlurAreaToBitmap(canvas.Dc(), 5, 4, 150, 80, 3, 5, true));
    EXPECT_EQ(byRadius, Expected(canvas.Dc(), 5, 4, 150, 80, 30, 16, true, 3.0));
}

// The handles are borrowed: each routine deletes its previous bitmap when it is called again, so a
// caller must be done with one before asking for the next and must not delete it.
TEST(BlurAreaToBitmap, KeepsItsLastResultUntilItsNextCall) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    HBITMAP first = BlurAreaToBitmap(canvas.Dc(), 0, 0, 80, 40, 2, 4, false);
    HBITMAP sigmaFirst = BlurAreaToBitmapSigma(canvas.Dc(), 0, 0, 80, 40, 4, true, false, 2.0);
    ASSERT_TRUE(IsBitmap(first));
    ASSERT_TRUE(IsBitmap(sigmaFirst));
    HBITMAP second = BlurAreaToBitmap(canvas.Dc(), 0, 0, 80, 40, 2, 4, false);
    EXPECT_TRUE(IsBitmap(second));
    EXPECT_FALSE(IsBitmap(first));      // replaced
    EXPECT_TRUE(IsBitmap(sigmaFirst));  // the other routine keeps its own
    HBITMAP sigmaSecond = BlurAreaToBitmapSigma(canvas.Dc(), 0, 0, 80, 40, 4, true, false, 2.0);
    EXPECT_TRUE(IsBitmap(sigmaSecond));
    EXPECT_FALSE(IsBitmap(sigmaFirst));
    // A call that has nothing to shrink still lets the kept result go.
    EXPECT_EQ(BlurAreaToBitmap(canvas.Dc(), 0, 0, 80, 40, 2, 0, false), nullptr);
    EXPECT_FALSE(IsBitmap(second));
}

TEST(BlurDcArea, BlursTheAreaInPlaceAndLeavesTheRestAlone) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    // A result that BlurAreaToBitmap still holds. The in-place call shares that slot, so this
    // bitmap is gone afterwards.
    HBITMAP kept = BlurAreaToBitmap(canvas.Dc(), 0, 0, 40, 40, 2, 2, false);
    // Taken before the call, which overwrites the source pixels. 121 x 70 by 6 gives 20 x 11,
    // covering 120 x 66. Radius and factor come before the area in BlurDcArea, but after it in
    // BlurAreaToBitmap.
    const Bytes small = Expected(canvas.Dc(), 12, 8, 120, 66, 20, 11, true, 4.0);
    BlurDcArea(canvas.Dc(), 4, 6, true, 12, 8, 121, 70);
    EXPECT_EQ(CanvasBytes(canvas), StretchedBack(small, 20, 11, 12, 8, 121, 70));
    // The stretch mode set for drawing back stays on the caller's DC.
    EXPECT_EQ(GetStretchBltMode(canvas.Dc()), HALFTONE);
    EXPECT_FALSE(IsBitmap(kept));
    // The in-place call has dropped its own result: the next call starts afresh.
    EXPECT_TRUE(IsBitmap(BlurAreaToBitmap(canvas.Dc(), 0, 0, 40, 40, 2, 2, false)));
}

TEST(BlurDcAreaSigma, BlursTheAreaInPlaceWithAFractionalSigma) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    // 100 x 90 by 3 gives 33 x 30, taken from 99 x 90; the result is then stretched over the full
    // 100 columns.
    const Bytes small = Expected(canvas.Dc(), 30, 0, 99, 90, 33, 30, true, 1.5);
    BlurDcAreaSigma(canvas.Dc(), 30, 0, 100, 90, 1.5, 3);
    EXPECT_EQ(CanvasBytes(canvas), StretchedBack(small, 33, 30, 30, 0, 100, 90));
    EXPECT_EQ(GetStretchBltMode(canvas.Dc()), HALFTONE);
}

// A factor that is not positive, a side smaller than the factor, a negative size or a null DC must
// end the call before anything is drawn. The canvas is compared after each case, so a stray change
// is tied to the case that made it.
TEST(BlurFrontEnds, NothingToShrinkGivesNoBitmapAndDrawsNothing) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    const Bytes before = CanvasBytes(canvas);
    const struct {
        const char* what;
        HDC dc;
        int w, h, factor;
    } cases[] = {
        {"factor 0", canvas.Dc(), 100, 50, 0},      {"negative factor", canvas.Dc(), 100, 50, -3},
        {"narrower than the factor", canvas.Dc(), 5, 50, 6}, {"lower than the factor", canvas.Dc(), 50, 5, 6},
        {"negative size", canvas.Dc(), -60, 50, 2}, {"no DC", nullptr, 100, 50, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BlurAreaToBitmap(c.dc, 0, 0, c.w, c.h, 3, c.factor, true), nullptr);
        EXPECT_EQ(BlurAreaToBitmapSigma(c.dc, 0, 0, c.w, c.h, c.factor, true, true, 2.0), nullptr);
        BlurDcArea(c.dc, 3, c.factor, true, 0, 0, c.w, c.h);
        BlurDcAreaSigma(c.dc, 0, 0, c.w, c.h, 2.0, c.factor);
        EXPECT_EQ(CanvasBytes(canvas), before);
    }
    // Half of 1 rounds down to 0, so there is no small picture to make.
    EXPECT_EQ(BlurHalfSizeSnapshot(canvas.Dc(), 1, 1), nullptr);
}

TEST(BlurFrontEnds, SigmaAtOrBelowZeroBlursNothing) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    const Bytes before = CanvasBytes(canvas);
    // The bitmap routines hand back the shrunk copy as it is ...
    HBITMAP copy = BlurAreaToBitmapSigma(canvas.Dc(), 0, 0, 100, 60, 4, true, false, 0.0);
    EXPECT_EQ(BitmapBytes(copy), Expected(canvas.Dc(), 0, 0, 100, 60, 25, 15, true, 0.0));
    // A negative radius acts like a sigma at or below zero.
    HBITMAP radiusCopy = BlurAreaToBitmap(canvas.Dc(), 0, 0, 100, 60, -2, 4, false);
    EXPECT_EQ(BitmapBytes(radiusCopy), Expected(canvas.Dc(), 0, 0, 100, 60, 25, 15, true, 0.0));
    // ... and the in-place ones leave the area as it is.
    BlurDcArea(canvas.Dc(), 0, 4, true, 0, 0, 100, 60);
    // Shrinking and stretching back would lose detail even without a blur, so an unchanged canvas
    // shows that both steps were skipped. NaN is included because it fails every ordered
    // comparison.
    for (const double sigma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        BlurDcAreaSigma(canvas.Dc(), 0, 0, 100, 60, sigma, 4);
    EXPECT_EQ(CanvasBytes(canvas), before);
}

// Unlike the factor routines, this one reads the odd last column and row as well, so the expected
// source is 101 x 61 and not 100 x 60.
TEST(BlurHalfSizeSnapshot, HalvesTheWholeAreaByPlainStretchingAndBlursWithSigmaThree) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    // 101 x 61 halves to 50 x 30, stretched from all of the 101 x 61.
    HBITMAP snapshot = BlurHalfSizeSnapshot(canvas.Dc(), 101, 61);
    ASSERT_TRUE(IsBitmap(snapshot));
    EXPECT_EQ(BitmapSize(snapshot).cx, 50);
    EXPECT_EQ(BitmapSize(snapshot).cy, 30);
    EXPECT_EQ(BitmapBytes(snapshot), Expected(canvas.Dc(), 0, 0, 101, 61, 50, 30, false, 3.0));
    // Not kept: the other routines' calls leave it to its owner.
    BlurAreaToBitmap(canvas.Dc(), 0, 0, 80, 40, 2, 4, false);
    BlurAreaToBitmap(canvas.Dc(), 0, 0, 80, 40, 2, 4, false);
    HBITMAP another = BlurHalfSizeSnapshot(canvas.Dc(), 40, 40);
    EXPECT_TRUE(IsBitmap(snapshot));
    EXPECT_TRUE(IsBitmap(another));
    // The caller owns snapshots and has to delete them.
    DeleteObject(snapshot);
    DeleteObject(another);
}

// Debugger output of this thread, caught from the exception that carries it.
std::string* gDebugText = nullptr;

// OutputDebugStringA raises this exception with the text's length, including the closing zero, and
// its address. One is therefore taken off: "12\n" arrives with length 4 and adds 3 characters.
// Continuing execution marks the exception as handled; others go on to the next handler.
LONG CALLBACK CatchDebugText(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && gDebugText && record->NumberParameters >= 2) {
        const auto length = static_cast<std::size_t>(record->ExceptionInformation[0]);
        const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        if (length > 0) gDebugText->append(text, length - 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The target string is set before the handler is added and cleared only after it is removed, so
// the handler does not write to a string that is gone. The 1 puts the handler first in the chain.
std::string DebugTextOf(const std::function<void()>& action) {
    std::string text;
    gDebugText = &text;
    PVOID handler = AddVectoredExceptionHandler(1, CatchDebugText);
    action();
    RemoveVectoredExceptionHandler(handler);
    gDebugText = nullptr;
    return text;
}

// Empty text does not count as digits, so a call that wrote nothing fails the check.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

TEST(BlurFrontEnds, WriteTheTimeTakenToTheDebugger) {
    DibCanvas canvas(kWidth, kHeight);
    Paint(canvas);
    const std::string area = DebugTextOf([&] { BlurAreaToBitmap(canvas.Dc(), 0, 0, 100, 60, 3, 2, false); });
    // An attached debugger can take the exception before the handler sees it, leaving no text to
    // check.
    if (area.empty()) GTEST_SKIP() << "debugger output is not raised as an exception here";
    ASSERT_EQ(area.rfind("Blur Time:", 0), 0u) << area;
    ASSERT_EQ(area.back(), '\n');
    // The label has 10 characters and the line feed is one more: "Blur Time:12\n" has 13, so 2
    // characters from position 10 give "12". The two asserts above make sure that the text has
    // this shape.
    EXPECT_TRUE(AllDigits(area.substr(10, area.size() - 11))) << area;
    const std::string sigma =
        DebugTextOf([&] { BlurAreaToBitmapSigma(canvas.Dc(), 0, 0, 100, 60, 2, true, false, 1.0); });
    EXPECT_EQ(sigma.rfind("Blur Time:", 0), 0u) << sigma;
    HBITMAP snapshot = nullptr;
    const std::string half = DebugTextOf([&] { snapshot = BlurHalfSizeSnapshot(canvas.Dc(), 100, 60); });
    EXPECT_TRUE(AllDigits(half)) << half;  // the bare number, no label, no line feed
    DeleteObject(snapshot);
}

}  // namespace
