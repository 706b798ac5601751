#pragma once

#include <windows.h>

// Front ends of the Gaussian blur over an area of a device context. The area is
// shrunk by an integer factor (w / factor by h / factor), blurred as 32-bit pixels and
// either handed back or stretched back in place with HALFTONE smoothing.
//
// The two ...ToBitmap routines keep their last result and delete it at the start of
// their next call: a caller that needs the bitmap longer copies it, and never selects
// it into a DC beyond that next call. Nothing is blurred for a factor below 1, an area
// smaller than the factor, or a sigma (radius) at or below 0.

// The area (x, y, w, h) of hdc shrunk to (w / factor) x (h / factor) and blurred with
// sigma; HALFTONE shrinking when halftone is set, four bands on threads when threads is
// set. Null when there is nothing to shrink; the unblurred copy for sigma <= 0.
HBITMAP BlurAreaToBitmapSigma(HDC hdc, int x, int y, int w, int h, int factor, bool halftone, bool threads,
                              double sigma);

// BlurAreaToBitmapSigma with sigma = radius and HALFTONE shrinking; its own kept result.
HBITMAP BlurAreaToBitmap(HDC hdc, int x, int y, int w, int h, int radius, int factor, bool threads);

// A new bitmap (the caller deletes it) of (w / 2) x (h / 2): the area (0, 0, w, h) of
// hdc shrunk by plain StretchBlt and blurred with sigma 3 on four threads.
HBITMAP BlurHalfSizeSnapshot(HDC hdc, int w, int h);

// Blurs the area (x, y, w, h) of hdc in place: BlurAreaToBitmap, then the small bitmap
// stretched back over the area. hdc is left in HALFTONE stretch mode.
void BlurDcArea(HDC hdc, int radius, int factor, bool threads, int x, int y, int w, int h);

// The small bitmap (smallW x smallH) stretched over (x, y, w, h) of hdc with HALFTONE smoothing;
// no bitmap draws nothing.
void StretchBack(HDC hdc, HBITMAP small, int smallW, int smallH, int x, int y, int w, int h);

// In place with a fractional sigma: HALFTONE shrinking, one thread.
void BlurDcAreaSigma(HDC hdc, int x, int y, int w, int h, double sigma, int factor);
