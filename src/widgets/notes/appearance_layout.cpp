/*
 * Turns note pixels, DPI scale and slider steps into each other by pure arithmetic, with no state
 * kept.
 */
#include "widgets/notes/appearance_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kControlBand = 145;

}  // namespace

AppearanceSize AppearanceWindowSize(int noteWidth, int noteHeight, int zoom, double scale) {
    const int width = std::max(noteWidth * zoom, static_cast<int>(400 * scale));
    const int height = std::max(static_cast<int>(noteHeight * zoom + kControlBand * scale), static_cast<int>(200 * scale));
    return {width, height};
}

// Alpha 128 gives 51, which AlphaForSliderValue turns into 130.
int SliderValueForAlpha(int alpha) { return static_cast<int>(std::ceil(alpha / 2.55)); }

int AlphaForSliderValue(int value) {
    const int alpha = static_cast<int>(value * 2.55);
    return alpha == 0 ? 1 : alpha;
}

// Integer division maps each zoom-sized square to one note pixel: at zoom 4, (37, 81) gives (9,
// 20).
std::optional<CutPoint> CutPointForClick(int x, int y, int clientHeight, int zoom, double scale) {
    if (zoom <= 0 || y >= clientHeight - kControlBand * scale) return std::nullopt;
    return CutPoint{x / zoom, y / zoom};
}
