/*
 * Works out the home tab's sizes, positions and colours by plain arithmetic, with no state and no
 * drawing. Results depend on the arguments alone, and fractions of a pixel are cut off.
 */
#include "shell/pages/home_layout.h"

#include <algorithm>

#include "ui/drawing/palette.h"

namespace pv {

// The minimum applies to client areas up to 432 high; 600 gives 250.
int HomeBannerHeight(int clientHeight) { return std::max(180, static_cast<int>(clientHeight / 2.4)); }

DashboardMeasures DashboardMeasuresFor(int bannerWidth, double scale) {
    const int a = bannerWidth / 3;
    // At scale 1 a width of 780 gives a = 260 and size 15, while 779 gives 259 and size 12.
    return {a, bannerWidth / 4, 260 * scale > a ? 12 : 15};
}

std::uint32_t ShiftedTone(std::uint32_t colour, int k) {
    const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    // The limit lies between the greys 128 (sum 384, made lighter) and 129 (sum 387, made darker).
    const int step = r + g + b < 387 ? k : -k;
    auto shift = [step](int c) { return std::clamp(c + step, 0, 255); };
    return Rgb(shift(r), shift(g), shift(b));
}

// With width 1070, 8 entries and page 2, columns is 850 / 170 = 5, first is 5 and count is 3. The
// row is 140 + 340 = 480 wide and starts at 295 + 30 = 325. The page is not clamped here; one past
// the end gives count 0.
HomeRowLayout HomeRowLayoutFor(int width, int entries, int page) {
    HomeRowLayout row{};
    row.columns = width >= 730 ? (width - 220) / 170 : 2;
    if (row.columns < 1) row.columns = 1;
    row.first = row.columns * (page - 1);
    const int last = std::min(row.first + row.columns, entries);
    row.count = std::max(0, last - row.first);
    const int rowWidth = row.count >= 1 ? 140 + 170 * (row.count - 1) : 0;
    row.startX = (width - rowWidth) / 2 + 30;
    row.pageCount = (entries + row.columns - 1) / row.columns;
    return row;
}

// The inner max keeps the upper bound from falling below 1, for which std::clamp is undefined.
int ClampHomePage(int page, int pageCount) { return std::clamp(page, 1, std::max(1, pageCount)); }

int HomePageButtonX(int centreX, int buttonWidth, int pageCount, int i) {
    const int rowWidth = pageCount > 0 ? (pageCount - 1) * (buttonWidth + 10) : 0;
    return centreX - rowWidth / 2 + 10 + 50 * (i - 1);
}

// The sum is taken after lightening. The default 0xC85C6C has channels 108, 92 and 200, lightened
// to 148, 132 and 242. Their sum of 522 makes the light colour the body and keeps the cover text
// light.
HomeBlockColours HomeBlockColoursFor(std::uint32_t colour) {
    const std::uint32_t light = Rgb(std::min(RedOf(colour) + 40, 255), std::min(GreenOf(colour) + 40, 255),
                                    std::min(BlueOf(colour) + 42, 255));
    const int sum = RedOf(light) + GreenOf(light) + BlueOf(light);
    if (sum < 468) return {colour, light, false};
    return {light, colour, sum >= 660};
}

int HomeCoverFontSize(int length) {
    if (length == 3) return 30;
    if (length >= 5) return 20;
    if (length == 2) return 50;
    return 60;
}

}  // namespace pv
