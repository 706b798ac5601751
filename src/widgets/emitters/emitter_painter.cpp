/*
 * Paints one frame of a particle effect with plain filled rectangles. DrawEmitterFrame clears the
 * area to black, then the record's kind selects the shapes and its size sets both their scale and
 * their height. Hearts and bubbles are built on a grid of unit u through FillCell, while the
 * scattered squares are placed around the centre. Apart from that scatter, which follows the
 * current minute, a frame depends only on its arguments and the palette.
 */
#include "widgets/emitters/emitter_painter.h"

#include <algorithm>
#include <cstdlib>

#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"

namespace {

// A COLORREF holds red in its low byte: 0x1313FF is red 255, green 19, blue 19.
constexpr COLORREF kRed = 0x1313FF;
constexpr COLORREF kDarkRed = 0x1313BB;
constexpr COLORREF kHeartHighlight = 0xC8C8FF;
constexpr COLORREF kGrey = 0x282828;
constexpr COLORREF kGreyHighlight = 0xC8C8C8;
constexpr COLORREF kBlue = 0xFF9400;
constexpr COLORREF kLightBlue = 0xFFB856;
constexpr COLORREF kBubbleHighlight = 0xFFEBD1;
constexpr COLORREF kExpressPurple = 0xC85C6C;

// A rectangle of the particle at (x, y): offsets in single precision, then truncated.
struct Cell {
    float left, top, width, height;
};

// Position and size are truncated separately. With u = 3.2 a cell at 4u runs from 12 to 15 while
// the one at 5u starts at 16, and with u below 1 a cell one unit wide disappears.
void FillCell(HDC hdc, float x, float y, Cell c, COLORREF colour) {
    const int left = static_cast<int>(x + c.left), top = static_cast<int>(y + c.top);
    const RECT r{left, top, left + static_cast<int>(c.width), top + static_cast<int>(c.height)};
    const pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &r, brush.Get());
}

void DrawHeartShape(HDC hdc, float x, float u, float y, COLORREF body, COLORREF edge, COLORREF highlight) {
    FillCell(hdc, x, y, {u, 0, 2 * u, u}, body);
    FillCell(hdc, x, y, {4 * u, 0, 2 * u, u}, body);
    FillCell(hdc, x, y, {0, u, 7 * u, 2 * u + 1.6f}, body);
    FillCell(hdc, x, y, {u, u, u, u}, highlight);
    FillCell(hdc, x, y, {u, 3 * u + 0.6f, 5 * u, 2 * u}, body);
    // The two loops draw stairs that start at the sides, 3u down, and meet at the tip (3u, 6u).
    // They come after the body so that the edge colour stays on top.
    for (int i = 1; i <= 4; ++i) FillCell(hdc, x, y, {i * u - u, 2 * u + i * u, u, u}, edge);
    for (int i = 1; i <= 4; ++i) FillCell(hdc, x, y, {u + i * u + u, 7 * u - i * u, u, u}, edge);
    FillCell(hdc, x, y, {3 * u, 5 * u, u, u}, body);
}

void FillSquare(HDC hdc, int x, int y, int side, COLORREF colour) {
    const RECT r{x, y, x + side, y + side};
    const pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &r, brush.Get());
}

void DrawExpress(HDC hdc, int w, int h, int s) {
    // The side grows with width and size up to 20 pixels: 310 and 100 give 12, while 600 and 100
    // would give 24 and are capped.
    const int e = static_cast<int>(std::min(0.0004 * w * s, 20.0));
    // The same spread for a whole minute.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::srand(now.wMinute);
    // From 1 to 10. Seeding anew on each frame gives the same d until the minute changes;
    // otherwise the squares would jump from frame to frame.
    const int d = std::rand() % 10 + 1;
    const int c = 2 * d;
    const double cx = w / 2.0, cy = h / 2.0;
    // The last square changes sides with d. For s = 100, d = 5 puts it about 30 left of and 14
    // above the centre, d = 4 about 12 right of and 32 below it.
    const double corners[7][2] = {
        {cx - s / 2.9 - d, cy + d},
        {cx + s / 2.9 - d, cy - d},
        {cx - d, cy - s / 2.8 - d},
        {cx + d, cy + s / 2.9 - d},
        {cx + s / 3.8 - c, cy - s / 3.5 - c},
        {cx - s / 4.2 + c, cy + s / 4.6 - c},
        {d >= 5 ? cx - s / 4.9 - c : cx + s / 4.9 - c, d >= 5 ? cy - s / 4.1 + c : cy + s / 4.1 + c},
    };
    for (const auto& corner : corners)
        FillSquare(hdc, static_cast<int>(corner[0]), static_cast<int>(corner[1]), e, kExpressPurple);
}

}  // namespace

void DrawHeartParticle(HDC hdc, float x, float u, float y) { DrawHeartShape(hdc, x, u, y, kRed, kDarkRed, kHeartHighlight); }

void DrawNoLoveParticle(HDC hdc, float x, float u, float y) { DrawHeartShape(hdc, x, u, y, kGrey, kGrey, kGreyHighlight); }

// A ring 7u across without its corners, darker at the top and left. The middle is left unfilled
// and stays black; the 0.6 shift overlaps the two highlight cells.
void DrawBubbleParticle(HDC hdc, float x, float u, float y) {
    for (Cell c : {Cell{2 * u, 0, 3 * u, u}, Cell{u, u, u, u}, Cell{0, 2 * u, u, 3 * u}, Cell{u, 5 * u, u, u}})
        FillCell(hdc, x, y, c, kBlue);
    FillCell(hdc, x, y, {2 * u, 6 * u, 3 * u, u}, kLightBlue);
    FillCell(hdc, x, y, {5 * u, u, u, u}, kBlue);
    FillCell(hdc, x, y, {5 * u, 5 * u, u, u}, kLightBlue);
    FillCell(hdc, x, y, {6 * u, 2 * u, u, 3 * u}, kLightBlue);
    FillCell(hdc, x, y, {2 * u, 2 * u, u, 2 * u}, kBubbleHighlight);
    FillCell(hdc, x, y, {3 * u - 0.6f, 2 * u, u, u}, kBubbleHighlight);
}

void DrawEmitterFrame(HDC hdc, int width, int height, const EmitterParticleRecord& record) {
    const RECT all{0, 0, width, height};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const float W = static_cast<float>(width);
    const float s = static_cast<float>(record.size);
    switch (EmitterKindOf(record.kind)) {
    case EmitterKind::kLove:
    case EmitterKind::kNoLove: {
        const auto draw = EmitterKindOf(record.kind) == EmitterKind::kLove ? DrawHeartParticle : DrawNoLoveParticle;
        // A growing size enlarges a particle and lifts it: at width 400, size 40 gives u = 3.2 and
        // y = 160, size 100 gives u = 8 and y = 100. The divisor 1.2 makes the other three rise
        // more slowly.
        draw(hdc, 0, 0.0002f * W * s, 200 - s);
        draw(hdc, 0.3f * W, 0.00015f * W * s, (230 - s) / 1.2f);
        draw(hdc, 0.625f * W, 0.0002f * W * s, (220 - s) / 1.2f);
        draw(hdc, 0.5f * W, 0.000105f * W * s, (280 - s) / 1.2f);
        break;
    }
    case EmitterKind::kBubbles:
        DrawBubbleParticle(hdc, 0.3f * W, 0.0002f * W * s, 200 - s);
        DrawBubbleParticle(hdc, 0.625f * W, 0.00015f * W * s, 230 - s);
        // In windows up to 220 wide this bubble sits 25 pixels higher: at size 40, y is 215
        // instead of 240.
        DrawBubbleParticle(hdc, 0.414f * W, 0.000102f * W * s, width <= 220 ? 255 - s : 280 - s);
        break;
    case EmitterKind::kExpress:
        DrawExpress(hdc, width, height, record.size);
        break;
    case EmitterKind::kTest:
        FillSquare(hdc, 0, 0, record.size, pv::PaletteText());
        break;
    case EmitterKind::kOther:
        break;
    }
}
