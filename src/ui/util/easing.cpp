/*
 * Computes animation values from plain numbers and keeps no state. The Bezier ease searches for
 * the curve parameter matching the elapsed time, while the two fades share one cubic ease-in-out
 * and differ in scale and pace.
 */
#include "ui/util/easing.h"

double CubicBezierEase(double x1, double y1, double x2, double y2, double elapsed, double from, double to,
                       double duration) {
    if (duration <= 0) return to;
    if (elapsed <= 0) return from;
    if (elapsed >= duration) return to;
    const double f = elapsed / duration;
    double low = 0, high = 1, u = 0, a = 0, b = 0;
    // Bisection for the u whose x equals f; twenty halvings bring it within about a millionth. It
    // relies on x rising with u, which holds for x1 and x2 from 0 to 1.
    for (int step = 0; step < 20; ++step) {
        u = (low + high) / 2;
        a = 3 * u * (1 - u) * (1 - u);
        b = 3 * u * u * (1 - u);
        if (a * x1 + b * x2 + u * u * u < f)
            low = u;
        else
            high = u;
    }
    return from + (to - from) * (a * y1 + b * y2 + u * u * u);
}

namespace pv {

namespace {

// Ease-in-out cube over two units: scale x^3 below 1, then the mirrored half.
double EaseInOutCube(double x, double scale) {
    if (x < 1) return scale * x * x * x;
    const double d = x - 2;
    return scale * (d * d * d + 2);
}

}  // namespace

// Frame 5 gives x = 1 and level 127.5; frame 18 gives about 254.7, the first above 254.
double SlideUpFadeLevel(int frame) { return EaseInOutCube((frame + 10) / 15.0, 127.5); }

double FadeBlendLevel(int frame, int speed) {
    const double half = speed / 2.0;
    if (half <= 0) return 50;  // no speed: the first blend is the last
    return EaseInOutCube((frame + 10) / half, 25);
}

std::vector<int> SlideInPositions(int width, int right) {
    std::vector<int> xs;
    // Wide clients get a run-in from the right edge: with right = 1000 it goes 998, 995, 982 and
    // on to 470, before the fixed steps from 300 to 0.
    if (width >= 750) {
        for (int d : {2, 5, 18, 36, 59, 100, 158, 213, 300, 350, 400, 450, 530}) xs.push_back(right - d);
    }
    for (int x : {300, 262, 243, 214, 171, 116, 71, 41, 29, 17, 11, 8, 5, 3, 2, 1, 0}) xs.push_back(x);
    return xs;
}

}  // namespace pv
