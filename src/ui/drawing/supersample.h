#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

// The shared canvas of supersampled painting: a memory DC with a cleared 32-bit DIB
// section selected into it, and the object that section displaced.
struct SupersampleCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ displaced = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Replaced by every RenderSupersampled call; callers copy from gSupersampleCanvas.dc at once.
extern SupersampleCanvas gSupersampleCanvas;

// A painter drawing at `factor` times its size (always 4 here).
using SupersamplePainter = std::function<void(HWND, HDC, int factor)>;

// Makes a new cx x cy canvas (black) and renders the painter into it at four times the
// size, averaged down. The last canvas column and the last two rows stay black.
void RenderSupersampled(HWND hwnd, const SupersamplePainter& painter, int cx, int cy);
// Renders the painter into a 4cx x 4cy bitmap and averages it into the current canvas.
void Downsample4xIntoCanvas(HWND hwnd, const SupersamplePainter& painter, int cx, int cy);
