#pragma once

// The component gallery's measures and choices that need no window: card captions,
// the preview's average colour and the category page's layout. Colours are COLORREF
// values 0x00BBGGRR.

#include <cstdint>
#include <string_view>

namespace pv {

// A card's caption height: 80, lowered for cards below 220 pixels to a third of their
// height (at least 40).
int CubeGridCaptionHeight(int cardHeight);

// The mean colour of a preview's first pixel row (DIB pixels 0x00RRGGBB), sampled at
// columns 0, 4, 8, ... below `width`, stopping after the first sampled column above 254.
struct RowAverage {
    int red = 0;
    int green = 0;
    int blue = 0;
    int samples = 0;
};
RowAverage AverageOfFirstRow(const std::uint32_t* row, int width);

// The category page's measures for a client area of W x H below a title area T high.
struct CategoryLayout {
    int cardSide;    // P: min(240, 0.2 W), the card's side before its inset
    int cardInset;   // Q = P - 40, the card drawn
    int area;        // A = H - T - 110
    int cardTop;     // Y0 = max(220, T + A / 2 - P + 150)
    int rowIndent;   // P for the rows: 50 less when W < 660
    int rowWidth;    // R = W - 2 P - 200 when W - 2 P is at least 481, else 280
};
CategoryLayout CategoryLayoutFor(int clientWidth, int clientHeight, int titleOffset);

// The header button's text: "选项" for a category whose title holds "支持", else "添加新组件".
const wchar_t* CategoryHeaderText(std::wstring_view title);
// A row's icon: "..." for an entry whose text holds "更多", else "+".
const wchar_t* CategoryRowIcon(std::wstring_view itemText);

}  // namespace pv

namespace pv {

// A gallery tab's cell: 240 x 240 in a client area wider than 900 and higher than 650;
// below, the width is max(140, 0.22 W) and the height, while H <= 650, 0.22 W clamped
// to 140..240.
struct GalleryCardSize {
    int width;
    int height;
};
GalleryCardSize GalleryCardSizeFor(int clientWidth, int clientHeight);

// Whether the sponsor card joins tab 2 (slots 3 and 7) or tab 3 (slots 1, 2 and 9).
bool SponsorCardOnTab(int tab, int randomSlot);

}  // namespace pv
