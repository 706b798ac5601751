#pragma once

#include <windows.h>

#include "ui/controls/kestrix_control.h"

namespace pv {

// The home tab's page buttons under the row of blocks: one numbered rounded button per
// page, the current page's number larger, a bar under the hovered one; a click shows
// that page. Made anew at every paint of the home tab.
class HomePageControl : public Kestrix::KestrixControl {
public:
    int x = 0, y = 0, cx = 0, cy = 0;  // x the row's centre, y its top; cx x cy one button
    int rowWidth = 0;
    int startX = 0;      // left edge of button 1
    int currentPage = 1;
    int pageCount = 0;

    explicit HomePageControl(int pages) : pageCount(pages) {}

    // 0 when the cursor is on a button, else -1.
    int HandleMouse() override;
    virtual void SetPagerRect(int x, int y, int cx, int cy);
    virtual void Draw(HWND window, HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control);
};

}  // namespace pv
