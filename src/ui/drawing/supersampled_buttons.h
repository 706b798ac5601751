#pragma once

#include <windows.h>

#include "ui/drawing/control_style.h"

// The parameters a supersampled button hands to its 4x render callback (the callbacks
// take only window, DC and factor). Filled, rendered and blitted on the UI thread.
struct ButtonScratchBlock {
    int x = 0, y = 0, cx = 0, cy = 0;  // the button's place in the target DC
    const wchar_t* text = nullptr;      // may be null
    HDC targetDc = nullptr;             // whose client area gives the backdrop
    int cornerRadius = 0;
    KestrixControlStyle style;
    // The acrylic look only.
    int alpha = 0;
    int blurRadius = 0;
    int blurExtra = 0;
    bool blurThreads = false;
    HBITMAP backdrop = nullptr;  // captured during a render
};

extern ButtonScratchBlock ButtonScratch;

// 4x render callback of the rounded button: the backdrop stretched up, then the face.
void RenderRoundButton4x(HWND hwnd, HDC hdc, int factor);
// 4x render callback of the acrylic button: blurred backdrop, tint and text in a rounded mask.
void RenderAcrylicButton4x(HWND hwnd, HDC hdc, int factor);

// A rounded translucent, blurred button with anti-aliased corners, drawn at (x + 1, y + 1)
// in (cx - 5) x (cy - 5) pixels.
void DrawAcrylicButton(HWND hwnd, HDC hdc, int x, int y, int cx, int cy, int corner, int alpha, int blurRadius,
                       int blurExtra, bool blurThreads, const wchar_t* text, const KestrixControlStyle& style);
