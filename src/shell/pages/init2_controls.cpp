/*
 * Draws and drives two hover-animated controls with Direct2D. Each paint steps a control's frame,
 * and the eased frame sets how far the face grows and how large the shadow gets; the shadow itself
 * is drawn with GDI. Mouse handling reports hits, spends clicks and invalidates the window, so a
 * visible change waits for the next paint. AttachAndDraw has to come before mouse handling,
 * because it stores the window the cursor is tested against.
 */
#include "shell/pages/init2_controls.h"

#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/palette.h"
#include "ui/util/text_util.h"
#include "ui/windows/drop_shadow.h"

namespace {

constexpr COLORREF kSquareColour = 0xD19884;
constexpr wchar_t kFamily[] = L"Segoe UI";

void DrawShadow(HWND window, ID2D1RenderTarget* target, int x, int y, int w, int h, int frame, int size,
                int offsetY, int sharpness, int corner) {
    // The cap keeps the value within a BYTE: frame 10 gives 100, while frame 26 would give 260 and
    // is replaced by 150.
    const int darkness = 10 * frame > 255 ? 150 : 10 * frame;
    Kestrix::Window::SimpleShadow::iDropShadow shadow(static_cast<BYTE>(darkness), static_cast<BYTE>(sharpness),
                                                      static_cast<signed char>(size), 0,
                                                      static_cast<signed char>(offsetY),
                                                      DeriveHoverColour(pv::PaletteColor()));
    shadow.cornerRadius = corner;
    DrawGdiOnD2D(window, target, [&](HWND, HDC dc) { shadow.Draw(dc, x, y, w, h, corner); });
}

void Face(ID2D1RenderTarget* target, double grow, COLORREF fill, int x, int y, int w, int h, float border) {
    const float g = static_cast<float>(grow);
    DrawRoundRectD2D(target, fill, x - g, y - g, w + 2 * g, h + 2 * g, 8, 1.0f, border, pv::PaletteTone30(), 1.0f,
                     false);
}

bool CursorOn(HWND window, int x, int y, int w, int h) { return window && IsCursorOver(window, x, y, w, h) != 0; }

}  // namespace

int SortSlate::HandleMouse() {
    if (!CursorOn(window, slateX, slateY, slateWidth, slateHeight)) return -1;
    // The slate has no action of its own.
    gMouseClicked = 0;
    gMouseRightClicked = 0;
    // Invalidates only while the hover flag is clear; without the test every move over the slate
    // would ask for a repaint.
    if (gMouseHovered == 0) {
        InvalidateRect(window, nullptr, FALSE);
        gMouseHovered = 1;
    }
    return 0;
}

void SortSlate::Draw(HWND target_window, ID2D1RenderTarget* target) {
    const bool over = CursorOn(target_window, slateX, slateY, slateWidth, slateHeight);
    pv::tarnel::StepFrame(frame, animating, over);
    const double k = pv::tarnel::EaseOutHalf(frame / 10.0);
    // The shadow outlasts the hover until frame is back at 0, so it shrinks away instead of
    // vanishing at once.
    if (over || frame > 0)
        DrawShadow(target_window, target, slateX, slateY, slateWidth, slateHeight, frame,
                   static_cast<int>(k * 20 + 5), 0, 15, 8);
    Face(target, k, pv::PaletteTone10(), slateX, slateY, slateWidth, slateHeight,
         over ? static_cast<float>(k + 1) : 1.0f);
}

void SortSlate::AttachAndDraw(HWND newWindow, ID2D1RenderTarget* target) {
    window = newWindow;
    Draw(newWindow, target);
}

NewUINotification::NewUINotification(std::wstring newTitle, std::wstring newText, std::function<void()> click)
    : title(std::move(newTitle)), text(std::move(newText)), style(L"bar") {
    onClick = std::move(click);
}

NewUINotification::NewUINotification(NotificationBlock block)
    : title(std::move(block.title)), text(std::move(block.text)), style(L"block"),
      paintBody(std::move(block.paintBody)) {
    onClick = std::move(block.onClick);
}

void NewUINotification::Enter() {
    frame = 30;
    entering = 1;
    // A second call during a slide restarts the countdown but adds no second share to
    // gAnimationCount.
    if (!animating) {
        animating = 1;
        ++gAnimationCount;
    }
}

int NewUINotification::HandleMouse() {
    if (!CursorOn(window, cardX, cardY, cardWidth, cardHeight)) return -1;
    if (gMouseClicked == 1) {
        // Cleared before the call, so the same click is not taken again if the handler opens a
        // dialog with its own message loop.
        gMouseClicked = 0;
        // A copy: the click may add notifications and repaint the page.
        const std::function<void()> click = onClick;
        if (click) click();
    }
    // Draw chooses the pressed look from gMouseDown, so a held button asks for a repaint on each
    // call.
    if (gMouseDown == 1) InvalidateRect(window, nullptr, FALSE);
    gMouseRightClicked = 0;
    if (gMouseHovered == 0) {
        InvalidateRect(window, nullptr, FALSE);
        gMouseHovered = 1;
    }
    return 0;
}

void NewUINotification::AttachAndDraw(HWND newWindow, ID2D1RenderTarget* target) {
    window = newWindow;
    Draw(newWindow, target);
}

// frame has two meanings here, chosen by entering: hover progress when it is 0, otherwise the
// slide's countdown. The hover step is skipped during the slide, so the two never move frame in
// the same paint.
void NewUINotification::Draw(HWND w, ID2D1RenderTarget* target) {
    const int cardL = cardX, cardT = cardY, cardW = cardWidth, cardH = cardHeight;
    const bool bar = style == L"bar";
    if (entering == 0) {
        const bool over = CursorOn(w, cardL, cardT, cardW, cardH);
        pv::tarnel::StepFrame(frame, animating, over);
        const double k = pv::tarnel::EaseOutHalf(frame / 10.0);
        if (over) {
            DrawShadow(w, target, cardL, cardT, cardW, cardH, frame, static_cast<int>(k * 20 + (gMouseDown == 1 ? 3 : 5)), 3, 20, 8);
            // A hovered block gets only its shadow here, since its tile and body are painted
            // further down.
            if (bar) {
                if (gMouseDown == 1)
                    Face(target, 0, pv::PaletteTone30(), cardL, cardT, cardW, cardH, static_cast<float>(k + 1));
                else
                    Face(target, k, pv::PaletteTone10(), cardL, cardT, cardW, cardH, static_cast<float>(k + 1));
            }
        } else {
            if (frame > 0) DrawShadow(w, target, cardL, cardT, cardW, cardH, frame, static_cast<int>(k * 20 + 5), 0, 20, 9);
            Face(target, k, pv::PaletteTone10(), cardL, cardT, cardW, cardH, 1.0f);
        }
    } else {
        Face(target, 0, pv::PaletteTone10(), cardL, cardT, cardW, cardH, 1.0f);
        // The paint that ends the countdown already shows the resting position, because entering
        // is cleared before d is worked out.
        if (--frame <= 0) {
            frame = 0;
            entering = 0;
            pv::tarnel::StopAnimation(frame, animating);
        }
    }
    double d = 80;
    if (entering == 1) {
        // A cubic ease-out from 0 towards 80: at frame 15, t is -0.5 and d is 70, which puts the
        // square 23 pixels from the card's left edge. At rest d is 80 and the square stands at 13.
        const double t = (30 - frame) / 30.0 - 1;
        d = (t * t * t + 1) * 80;
    }
    if (bar) {
        DrawRoundRectD2D(target, kSquareColour, static_cast<float>(cardL + 93 - d), static_cast<float>(cardT + 13), 49, 49, 9,
                         1.0f, 0, kSquareColour, 0, false);
        const bool twoLines = CountLines(text.c_str()) == 2;
        const int textX = static_cast<int>(cardL + 155 - d);
        DrawTextWeightD2D(target, title.c_str(), textX, cardT + (twoLines ? 8 : 13), cardW, 30, 14, pv::PaletteText(), kFamily,
                          1.0f, 400);
        DrawTextWeightD2D(target, text.c_str(), textX, cardT + (twoLines ? 27 : 32), cardW, 40, 14, pv::PaletteText(), kFamily,
                          0.7f, 400);
        return;
    }
    DrawRoundRectD2D(target, pv::PaletteTone30(), static_cast<float>(cardL), static_cast<float>(cardT), static_cast<float>(cardW),
                     static_cast<float>(cardH), 8, 1.0f, 1.2f, pv::PaletteTone30(), 1.0f, false);
    // The clip has the tile's own radius of 8, so a body painter can fill its whole rectangle
    // without covering the rounded corners.
    DrawInRoundedClip(w, target, static_cast<float>(cardL), static_cast<float>(cardT), static_cast<float>(cardW),
                      static_cast<float>(cardH), 8,
                      [this](HWND hwnd, ID2D1RenderTarget* t, int bx, int by, int bw, int bh) {
                          PaintNotificationBody(*this, hwnd, t, bx, by, bw, bh);
                      });
}

void PaintNotificationBody(const NewUINotification& card, HWND window, ID2D1RenderTarget* target, int x, int y,
                           int width, int height) {
    // Calling an empty std::function would throw; without a painter the band and its texts are
    // still drawn.
    if (card.paintBody) card.paintBody(window, target, x, y, width, height);
    const COLORREF tone = pv::PaletteTone10();
    const COLORREF band = pv::tarnel::IsDarkColour(tone) ? tone : pv::tarnel::AddToChannels(tone, 30);
    float opacity = 1.0f;
    // The strip is blurred before the band goes over it, so the blurred body shows through while
    // the band is translucent: frame 10 gives opacity 0.7, frame 7 gives 1.0.
    if (card.frame > 0) {
        DrawGdiOnD2D(window, target,
                     [&](HWND, HDC dc) { BlurDcArea(dc, 3, 3, false, x, y + height - 70, width, 70); });
        opacity = static_cast<float>((17 - card.frame) / 10.0);
    }
    FillRectD2D(target, band, static_cast<float>(x), static_cast<float>(y + height - 70), static_cast<float>(width), 70,
                opacity);
    DrawTextWeightD2D(target, card.title.c_str(), x + 15, y + height - 58, width - 15, 24, 17, pv::PaletteText(), kFamily,
                      1.0f, 400);
    DrawTextWeightD2D(target, card.text.c_str(), x + 15, y + height - 34, width - 15, 24, 15, pv::PaletteText(), kFamily,
                      0.75f, 400);
}
