/*
 * Checks that the owning GDI wrappers and the drawing routines leave no trace behind. Two measures
 * are used: the number of GDI objects the process holds, and the four objects selected into a DC.
 * The first tests exercise the wrappers directly. The last one runs a table of routines against
 * one window and one canvas, once to fill caches and then repeatedly while comparing both
 * measures.
 */
#include "ui/drawing/gdi_scope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/file_icons.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"

using drawing_test::DibCanvas;
using drawing_test::TestWindow;

namespace {

// The count covers the whole process, so it is meaningful only as a difference between two moments
// with nothing else creating GDI objects in between.
DWORD GdiObjectCount() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// Snapshot of the handles selected into a DC at construction. GetCurrentObject hands over no
// ownership, so nothing is released here, and equality means the very same handles, not merely
// objects that look alike.
struct DcState {
    HGDIOBJ pen, brush, font, bitmap;
    explicit DcState(HDC dc)
        : pen(GetCurrentObject(dc, OBJ_PEN)), brush(GetCurrentObject(dc, OBJ_BRUSH)),
          font(GetCurrentObject(dc, OBJ_FONT)), bitmap(GetCurrentObject(dc, OBJ_BITMAP)) {}
    bool operator==(const DcState& o) const {
        return pen == o.pen && brush == o.brush && font == o.font && bitmap == o.bitmap;
    }
};

// One table entry: the name labels a failure, and the callable takes both a window and a DC so
// that routines needing either one fit the same loop.
struct Routine {
    const char* name;
    std::function<void(HWND, HDC)> draw;
};

// Path of the running test program, a file sure to exist, for the icon routines to look up.
std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::vector<Routine> EveryRoutine() {
    // Both values are static so that the lambdas can use them without capturing them, and so that
    // they outlive this function, whose returned callables run later.
    static const std::wstring self = OwnPath();
    static const POINT triangle[] = {{0, 0}, {30, 0}, {0, 30}};
    return {
        {"DrawRectOutline", [](HWND, HDC dc) { DrawRectOutline(dc, 1, 1, 50, 30, 3, RGB(1, 2, 3)); }},
        {"FillClientRect", [](HWND w, HDC dc) { FillClientRect(w, dc, RGB(1, 2, 3)); }},
        {"DrawCrossMark", [](HWND, HDC dc) { DrawCrossMark(dc, 0, 0, 30, 30, 4, RGB(1, 2, 3)); }},
        {"DrawRoundRectOutline", [](HWND, HDC dc) { DrawRoundRectOutline(dc, 0, 0, 30, 30, 8, 2); }},
        {"DrawFilledRoundRect",
         [](HWND, HDC dc) { DrawFilledRoundRect(dc, 0, 0, 60, 30, 8, L"Text", 14, RGB(9, 9, 9), RGB(1, 1, 1)); }},
        {"DrawFilledPolygon", [](HWND, HDC dc) { DrawFilledPolygon(dc, triangle, 3, RGB(1, 2, 3)); }},
        {"FillRectAlpha", [](HWND, HDC dc) { FillRectAlpha(dc, 40, 40, -20, -20, 100, RGB(1, 2, 3)); }},
        {"BlendDcAlpha", [](HWND, HDC dc) { BlendDcAlpha(dc, 10, 10, 20, 20, 100, dc); }},
        {"DrawToggleSwitch",
         [](HWND, HDC dc) {
             DrawToggleSwitch(dc, 0, 0, 1.0);
             DrawToggleSwitch(dc, 1, 1, 1.0);
         }},
        {"DrawTextCentered", [](HWND, HDC dc) { DrawTextCentered(dc, 0, 0, 100, 30, L"Text", RGB(1, 2, 3)); }},
        {"DrawTextAligned", [](HWND, HDC dc) { DrawTextAligned(dc, 0, 0, 100, 30, L"Text", 16, 3, RGB(1, 2, 3)); }},
        {"DrawTextAlignedWithFont",
         [](HWND, HDC dc) { DrawTextAlignedWithFont(dc, 0, 0, 100, 30, L"Text", 16, L"Arial", 5, RGB(1, 2, 3)); }},
        {"DrawAccentButton", [](HWND, HDC dc) { DrawAccentButton(dc, 0, 0, 80, 30, L"OK"); }},
        {"DrawFilledButton",
         [](HWND, HDC dc) { DrawFilledButton(dc, 0, 0, 80, 30, RGB(9, 9, 9), L"OK", 0, RGB(1, 1, 1)); }},
        {"DrawTranslucentButton", [](HWND, HDC dc) { DrawTranslucentButton(dc, 0, 0, 80, 30, RGB(9, 9, 9), L"OK"); }},
        {"DrawGradientButton",
         [](HWND, HDC dc) { DrawGradientButton(dc, 0, 0, 80, 30, RGB(0, 0, 0), RGB(9, 9, 9), 45, L"OK", 0); }},
        {"DrawHorizontalGradient", [](HWND, HDC dc) { DrawHorizontalGradient(dc, 0, 20, 20, 0, RGB(9, 9, 9)); }},
        {"DrawVerticalGradient", [](HWND, HDC dc) { DrawVerticalGradient(dc, 0, 0, 20, 20, RGB(9, 9, 9)); }},
        {"DrawLinearGradient", [](HWND, HDC dc) { DrawLinearGradient(dc, 0, 0, 30, 30, 0, RGB(9, 9, 9), 90); }},
        {"DrawFileIcon", [](HWND, HDC dc) { DrawFileIcon(dc, self.c_str(), 0, 0, 32); }},
        {"GetFileIconLarge",
         [](HWND, HDC) {
             // The icon belongs to the caller, so it is destroyed here; otherwise the entry itself
             // could upset the object count.
             if (HICON icon = GetFileIconLarge(self.c_str())) DestroyIcon(icon);
         }},
        {"CaptureClientBitmap", [](HWND w, HDC dc) { DeleteObject(CaptureClientBitmap(w, dc)); }},
        {"PaintBuffered", [](HWND w, HDC dc) { PaintBuffered(w, dc, [](HWND, HDC m) { DrawAccentButton(m, 0, 0, 9, 9, L""); }); }},
        {"PaintRegionBuffered",
         [](HWND w, HDC dc) {
             PaintRegionBuffered(w, dc, [](HWND, HDC m) { DrawAccentButton(m, 0, 0, 9, 9, L""); }, 0, 0, 20, 20, 0,
                                 nullptr);
         }},
        {"RenderRoundButton4x",
         [](HWND w, HDC dc) {
             // The shared scratch record has to be filled before the render call, which itself
             // passes only the window, the callback and the size; text, target DC and corner
             // radius travel through this global.
             ButtonScratch.x = 5, ButtonScratch.y = 5, ButtonScratch.cx = 60, ButtonScratch.cy = 30;
             ButtonScratch.text = L"OK";
             ButtonScratch.targetDc = dc;
             ButtonScratch.cornerRadius = 8;
             RenderSupersampled(w, RenderRoundButton4x, 60, 30);
             // The rendered result is left in the global supersample canvas, so it is copied from
             // there and only after the render call.
             BitBlt(dc, 6, 6, 55, 25, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
         }},
        {"DrawAcrylicButton",
         [](HWND w, HDC dc) { DrawAcrylicButton(w, dc, 5, 5, 60, 30, 8, 60, 2, 2, false, L"OK", KestrixControlStyle()); }},
        {"CreateBitmapFromShellIcon",
         [](HWND w, HDC dc) {
             // A Direct2D bitmap is tied to the render target that created it, so it is created,
             // drawn and released within this one callback.
             DrawWithDcTarget(w, dc, [](HWND, ID2D1RenderTarget* target) {
                 ID2D1Bitmap* bitmap = CreateBitmapFromShellIcon(target, self.c_str(), 32);
                 DrawBitmapD2D(bitmap, target, 0, 0, 32);
                 if (bitmap) bitmap->Release();
             });
         }},
        {"DrawGdiOnD2D",
         [](HWND w, HDC dc) {
             // Nests the two systems: a Direct2D target is opened over the GDI DC, and a GDI
             // painter then draws through that target, so both conversions are covered by one
             // entry.
             DrawWithDcTarget(w, dc, [](HWND window, ID2D1RenderTarget* target) {
                 DrawGdiOnD2D(window, target, [](HWND, HDC gdi) { DrawAccentButton(gdi, 0, 0, 20, 20, L"x"); });
             });
         }},
    };
}

}  // namespace

TEST(GdiScope, SelectionsAreUndoneBeforeObjectsAreDeleted) {
    DibCanvas canvas(10, 10);
    const DcState before(canvas.Dc());
    // Taken after the canvas exists, so its own objects are part of the baseline.
    const DWORD count = GdiObjectCount();
    {
        pv::GdiPen pen(CreatePen(PS_SOLID, 1, 0));
        // Declared after the pen so that it is destroyed first and puts the old pen back. GDI does
        // not delete a pen that is still selected into a DC, so the reverse order would leak it.
        pv::SelectedObject use(canvas.Dc(), pen.Get());
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen.Get());
        pv::MemoryCanvas inner(canvas.Dc(), 4, 4);
        EXPECT_TRUE(inner.Ok());
    }
    EXPECT_TRUE(DcState(canvas.Dc()) == before);
    EXPECT_EQ(GdiObjectCount(), count);

    pv::GdiBrush moved;
    {
        pv::GdiBrush brush(CreateSolidBrush(0));
        // Ownership passes to the outer wrapper and the source becomes empty, so the end of this
        // block must not delete the brush. The type query after the block confirms that the handle
        // is still alive.
        moved = std::move(brush);
        EXPECT_FALSE(brush);
    }
    EXPECT_EQ(GetObjectType(moved.Get()), static_cast<DWORD>(OBJ_BRUSH));
    // Deletes the brush early, so the count can be compared while the wrapper still exists.
    moved.Reset();
    EXPECT_EQ(GdiObjectCount(), count);
}

TEST(GdiScope, Dib32CanvasesAreClearedAndReadable) {
    pv::MemoryCanvas canvas(nullptr, 7, 3, pv::MemoryCanvas::Kind::kDib32);
    ASSERT_TRUE(canvas.Ok());
    // 7 by 3 pixels make 21 values; at 32 bits per pixel the rows need no padding, so one flat
    // index covers them all.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(canvas.Pixels()[i], 0u);
    SetPixel(canvas.Dc(), 6, 0, RGB(10, 20, 30));
    // GDI may batch drawing calls, so the batch is flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    // Index 6 is x 6 in row 0. Read as a 32-bit number, BGRA puts red in bits 16 to 23, so RGB(10,
    // 20, 30) reads as 0x0A141E; the mask leaves the top byte out of the comparison.
    EXPECT_EQ(canvas.Pixels()[6] & 0xFFFFFF, 0x0A141Eu);  // top row first, BGRA
    pv::MemoryCanvas empty(nullptr, 0, 3, pv::MemoryCanvas::Kind::kDib32);
    EXPECT_FALSE(empty.Ok());
}

TEST(DrawingRoutines, RestoreTheDcAndLeakNoGdiObject) {
    // The Direct2D entries in the table need the factories, so the test stops here if they cannot
    // be created.
    ASSERT_TRUE(CreateDrawingFactories());
    TestWindow window(120, 80);
    DibCanvas canvas(120, 80);
    // Make the DC's selections distinct from the stock defaults the routines might pick.
    pv::GdiPen pen(CreatePen(PS_DASH, 1, RGB(5, 5, 5)));
    pv::GdiBrush brush(CreateSolidBrush(RGB(6, 6, 6)));
    pv::GdiFont font(CreateFontW(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"));
    // The selections are declared after the three objects, so at the end of the test they are
    // undone before the objects are deleted.
    pv::SelectedObject usePen(canvas.Dc(), pen.Get());
    pv::SelectedObject useBrush(canvas.Dc(), brush.Get());
    pv::SelectedObject useFont(canvas.Dc(), font.Get());
    // Taken once, after the custom pen, brush and font are selected; a routine that put back a
    // stock object instead would differ from it.
    const DcState state(canvas.Dc());

    const std::vector<Routine> routines = EveryRoutine();
    for (const Routine& r : routines) r.draw(window.Get(), canvas.Dc());  // warm caches
    for (const Routine& r : routines) {
        SCOPED_TRACE(r.name);
        const DWORD before = GdiObjectCount();
        // Five calls turn a leak of one object per call into a difference of five. The equality
        // check also catches a count that falls, as when a routine deletes an object that it
        // should have kept.
        for (int i = 0; i < 5; ++i) r.draw(window.Get(), canvas.Dc());
        EXPECT_EQ(GdiObjectCount(), before);
        EXPECT_TRUE(DcState(canvas.Dc()) == state);
    }
}
