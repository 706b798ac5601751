/*
 * Computes card sizes, row measures, labels and an average colour from the arguments alone. No
 * shared state is read or written, so the functions have no order of calls.
 */
#include "shell/pages/gallery_layout.h"

#include <algorithm>

namespace pv {

int CubeGridCaptionHeight(int cardHeight) {
    if (cardHeight >= 220) return 80;
    // A height of 219 gives 72, so the caption jumps to 80 at 220; the floor of 40 holds below
    // 122.
    return std::max(40, static_cast<int>(cardHeight * 0.33));
}

RowAverage AverageOfFirstRow(const std::uint32_t* row, int width) {
    RowAverage mean;
    if (!row) return mean;
    long long red = 0, green = 0, blue = 0;
    for (int column = 0; column < width; column += 4) {
        const std::uint32_t pixel = row[column];
        red += (pixel >> 16) & 0xFF;
        green += (pixel >> 8) & 0xFF;
        blue += pixel & 0xFF;
        ++mean.samples;
        // Column 256 is the last one read, so a wide row gives at most 65 samples.
        if (column > 254) break;
    }
    // A width of 0 or less takes no sample, and the divisions below need at least one.
    if (mean.samples == 0) return mean;
    mean.red = static_cast<int>(red / mean.samples);
    mean.green = static_cast<int>(green / mean.samples);
    mean.blue = static_cast<int>(blue / mean.samples);
    return mean;
}

CategoryLayout CategoryLayoutFor(int clientWidth, int clientHeight, int titleOffset) {
    CategoryLayout layout{};
    layout.cardSide = std::min(240, static_cast<int>(0.2 * clientWidth));
    layout.cardInset = layout.cardSide - 40;
    layout.area = clientHeight - titleOffset - 110;
    layout.cardTop = std::max(220, titleOffset + layout.area / 2 - layout.cardSide + 150);
    layout.rowIndent = clientWidth < 660 ? layout.cardSide - 50 : layout.cardSide;
    const int free = clientWidth - 2 * layout.rowIndent;
    // For 1000 x 700 with a title offset of 40: side 200, top 265, 600 free, row width 400.
    layout.rowWidth = free >= 481 ? free - 200 : 280;
    return layout;
}

const wchar_t* CategoryHeaderText(std::wstring_view title) {
    return title.find(L"支持") != std::wstring_view::npos ? L"选项" : L"添加新组件";
}

const wchar_t* CategoryRowIcon(std::wstring_view itemText) {
    return itemText.find(L"更多") != std::wstring_view::npos ? L"..." : L"+";
}

}  // namespace pv

namespace pv {

GalleryCardSize GalleryCardSizeFor(int clientWidth, int clientHeight) {
    const int fifth = static_cast<int>(0.22 * clientWidth);
    const int width = clientWidth > 900 ? 240 : std::max(140, fifth);
    // The height follows the client's width here: 1200 x 600 gives 240 x 240, 800 x 600 gives 176
    // x 176.
    const int height = clientHeight > 650 ? 240 : std::clamp(fifth, 140, 240);
    return {width, height};
}

bool SponsorCardOnTab(int tab, int randomSlot) {
    if (tab == 2) return randomSlot == 3 || randomSlot == 7;
    if (tab == 3) return randomSlot == 1 || randomSlot == 2 || randomSlot == 9;
    return false;
}

}  // namespace pv
