#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>

#include "ui/controls/kestrix_control.h"

// The home tab's dashboard: "仪表盘" over three cards, links to the manual and the
// feedback form, the focus space and a new sticky note, and a thanks box with the
// sponsors' names. Made anew at every paint of the home tab.

// Direct2D drawing on a cleared layer of the client's size, blended onto the DC, so
// the pixels around what is drawn stay as they were.
void DrawD2DOnLayer(HWND window, HDC dc, const std::function<void(HWND, ID2D1RenderTarget*)>& painter);

namespace pv {

class HomeBanner : public Kestrix::KestrixControl {
public:
    int x = 0, y = 0, cx = 0, cy = 0;  // the banner in client pixels
    HWND window = nullptr;             // window of the last draw

    // Hover and click of the five areas; 0 when the cursor is on one of them, else -1.
    int HandleMouse() override;
    virtual void Draw(HWND window, HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control);
};

}  // namespace pv

void PaintDashboard(pv::HomeBanner& banner, HWND window, ID2D1RenderTarget* target);
void PaintThanksBanner(pv::HomeBanner& banner, int fs, ID2D1RenderTarget* target);
void PaintDocsTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* target);
void PaintFeedbackTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* target);
void PaintFocusTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* target);
void PaintNewNoteTileHover(pv::HomeBanner& banner, ID2D1RenderTarget* target);
void PaintSupportTileHover(pv::HomeBanner& banner, int fs, ID2D1RenderTarget* target);
