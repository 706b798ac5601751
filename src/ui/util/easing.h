#pragma once

#include <vector>

// Animation curves and frame tables; no window needed.

// Cubic Bezier easing with control points (0,0), (x1,y1), (x2,y2), (1,1): the
// eased value between from and to after `elapsed` of `duration`.
double CubicBezierEase(double x1, double y1, double x2, double y2, double elapsed, double from, double to,
                       double duration);

namespace pv {

// Constant alpha of frame i (from 1) of the rise-and-fade; the animation stops
// after the first frame above 254.
double SlideUpFadeLevel(int frame);
// Constant alpha of blend i (from 1) of the fade at a speed; it stops after the
// first blend above 49.
double FadeBlendLevel(int frame, int speed);
// Left edges of the slide-in from the right for a client `width` whose right edge
// is `right`; a short wait separates consecutive positions.
std::vector<int> SlideInPositions(int width, int right);

}  // namespace pv
