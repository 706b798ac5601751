#pragma once

// The DPI scale multiplied into sizes and positions; set once at start-up.
extern double gDpiScale;

namespace pv {

// 96 -> 1.0, 120 -> 1.25, ... 240 -> 2.5; any other LOGPIXELSY value gives 1.0.
double DpiScaleFromLogPixels(int logPixels);
// The start-up console label for a LOGPIXELSY value ("100%", "125%", ... or "error").
const char* DpiScaleLabel(int logPixels);
// Scales a length by gDpiScale, truncated to an int.
inline int Scaled(double length) { return static_cast<int>(length * gDpiScale); }

}  // namespace pv
