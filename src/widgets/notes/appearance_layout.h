#pragma once

// The appearance window's sizes and the sums between its slider and a note's alpha.
// No window needed.

#include <optional>

struct AppearanceSize {
    int width = 0, height = 0;
};

// The window for a note of (w, h) pixels at the zoom: the note magnified above a
// 145-unit control band, at least 400 x 200 units.
AppearanceSize AppearanceWindowSize(int noteWidth, int noteHeight, int zoom, double scale);
// The slider's value for a note's alpha: alpha / 2.55, rounded up.
int SliderValueForAlpha(int alpha);
// The alpha for a slider value: value x 2.55 truncated, never 0.
int AlphaForSliderValue(int value);

struct CutPoint {
    int x = 0, y = 0;
};
// The outline point a click at the client point adds; none in the bottom 145 units.
std::optional<CutPoint> CutPointForClick(int x, int y, int clientHeight, int zoom, double scale);
