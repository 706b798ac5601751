/*
 * Builds gradients from single-colour strips or lines, with each channel interpolated in integers.
 * The horizontal and vertical fills go straight to the target DC, while the angled one is drawn on
 * a memory canvas, which clips lines running past its edges.
 */
#include "ui/drawing/gdi_gradients.h"

#include <algorithm>
#include <cmath>

#include "ui/drawing/gdi_scope.h"

namespace {

// Channel stepping in 8.8 fixed point; the last step lands on (or just short of) `to`.
struct ChannelSteps {
    int start[3];
    int step[3];

    ChannelSteps(COLORREF from, COLORREF to, int count) {
        const int a[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
        const int b[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
        for (int c = 0; c < 3; ++c) {
            start[c] = a[c] * 256;
            // Division drops the fraction: 0 to 100 in 3 steps gives 25600 / 3 = 8533, so At(3) is
            // 25599 / 256 = 99. The count must not be 0, hence the callers' early returns.
            step[c] = ((b[c] - a[c]) * 256) / count;
        }
    }
    COLORREF At(int i) const {
        return RGB((start[0] + i * step[0]) / 256, (start[1] + i * step[1]) / 256, (start[2] + i * step[2]) / 256);
    }
};

void FillSolid(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT box{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &box, brush.Get());
}

int TruncateToInt(double value) {
    // Converting a double outside int's range is undefined, so infinities and NaN become 0 and the
    // rest is clamped first.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

}  // namespace

void DrawHorizontalGradient(HDC hdc, int x, int width, int height, COLORREF from, COLORREF to) {
    if (width <= 0) return;
    const ChannelSteps steps(from, to, width);
    for (int i = 0; i <= width; ++i) FillSolid(hdc, x + i, 0, x + i + 1, height, steps.At(i));
}

void DrawVerticalGradient(HDC hdc, int x, int y, int width, int height, COLORREF to) {
    if (height <= 0) return;
    const ChannelSteps steps(RGB(180, 180, 180), to, height);
    for (int i = 0; i <= height; ++i) FillSolid(hdc, x, y + i, x + width, y + i + 1, steps.At(i));
}

void DrawLinearGradient(HDC hdc, int x, int y, int cx, int cy, COLORREF from, COLORREF to, int angle) {
    pv::MemoryCanvas canvas(hdc, cx, cy);
    if (!canvas.Ok()) return;
    // Pi taken as 3.14 so that 90 degrees gives a large but finite tangent.
    const double slope = std::tan(angle * 3.14 / 180.0);
    int lines = 0;
    // A line from (i, 0) reaches the far corner (cx, cy) at i = cx + cy / slope: about 150 lines
    // for 100 x 50 at 45 degrees. Angle 0 is handled apart because its slope is 0.
    if (angle == 0)
        lines = cy;
    else if (angle == 90)
        lines = cx;
    else
        lines = TruncateToInt(cy / slope + cx);

    const int a[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
    const int d[3] = {GetRValue(to) - a[0], GetGValue(to) - a[1], GetBValue(to) - a[2]};
    for (int i = 0; i < lines; ++i) {
        const COLORREF colour = RGB(a[0] + i * d[0] / lines, a[1] + i * d[1] / lines, a[2] + i * d[2] / lines);
        pv::GdiPen pen(CreatePen(PS_SOLID, 2, colour));
        // Declared after the pen, so it is destroyed first and the pen is deselected before being
        // deleted.
        pv::SelectedObject usePen(canvas.Dc(), pen.Get());
        if (angle == 0) {
            MoveToEx(canvas.Dc(), 0, i, nullptr);
            LineTo(canvas.Dc(), cx, i);
        } else {
            MoveToEx(canvas.Dc(), i, 0, nullptr);
            LineTo(canvas.Dc(), 0, TruncateToInt(i * slope));
        }
    }
    BitBlt(hdc, x, y, cx, cy, canvas.Dc(), 0, 0, SRCCOPY);
}
