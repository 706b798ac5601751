/*
 * Maps a vertical DPI value to a scale factor and to a label through two independent switches, and
 * defines the global scale, which is 1.0 until something assigns it.
 */
#include "ui/dpi_scale.h"

double gDpiScale = 1.0;

namespace pv {

double DpiScaleFromLogPixels(int logPixels) {
    switch (logPixels) {
    case 96: return 1.0;
    case 120: return 1.25;
    case 144: return 1.5;
    case 168: return 1.75;
    case 192: return 2.0;
    case 216: return 2.25;
    case 240: return 2.5;
    default: return 1.0;
    }
}

const char* DpiScaleLabel(int logPixels) {
    switch (logPixels) {
    case 96: return "100%";
    case 120: return "125%";
    case 144:
    case 168: return "150%";
    case 192:
    case 216:
    case 240: return "200%";
    default: return "error";
    }
}

}  // namespace pv
