#pragma once

// The home tab's measures and colour choices that need no window: the dashboard's
// geometry, the row of blocks with its pages, the page buttons and the block colours.
// Colours are COLORREF values 0x00BBGGRR.

#include <cstdint>

namespace pv {

// max(180, H / 2.4): the dashboard's height for a client area H high.
int HomeBannerHeight(int clientHeight);

// The dashboard's shares of its width Wd at scale s: A = Wd / 3, B = Wd / 4 and the
// thanks box's text size, 12 when 260 s > A, else 15.
struct DashboardMeasures {
    int a;
    int b;
    int thanksTextSize;
};
DashboardMeasures DashboardMeasuresFor(int bannerWidth, double scale);

// A colour moved by k per channel: up when its channels sum below 387, else down;
// results are held to 0..255.
std::uint32_t ShiftedTone(std::uint32_t colour, int k);

// The row of blocks for a client area `width` wide, with n entries (the "新建" tile
// counted) on page `page` (1-based).
struct HomeRowLayout {
    int columns;    // blocks on one page: (W - 220) / 170 from 730 on, else 2
    int first;      // index of the page's first entry
    int count;      // entries shown on the page
    int startX;     // left edge of the first: (W - R) / 2 + 30, R = 140 + 170 (count - 1)
    int pageCount;  // ceil(n / columns)
};
HomeRowLayout HomeRowLayoutFor(int width, int entries, int page);
// The page kept within 1 and the page count (1 when there are no pages).
int ClampHomePage(int page, int pageCount);

// The left edge of page button i (1-based) of a row centred on centreX: the row is
// centred on a pitch of cx + 10 and drawn on a pitch of 50.
int HomePageButtonX(int centreX, int buttonWidth, int pageCount, int i);

// A block's colours: the lightened colour L (+40, +40, +42, held to 255) and, by the
// sum of L's channels, which of L and the colour is the body and which the strip; the
// cover text is light unless L is very light.
struct HomeBlockColours {
    std::uint32_t body;
    std::uint32_t strip;
    bool darkCoverText;  // the palette's text colour instead of 0xF4F4F4
};
HomeBlockColours HomeBlockColoursFor(std::uint32_t colour);
// The cover's font size by its length: 3 gives 30, 5 or more 20, 2 gives 50, else 60.
int HomeCoverFontSize(int length);

}  // namespace pv
