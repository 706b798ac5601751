/*
 * Holds the arithmetic behind the controls' animations: channel shifts that stay in range, two
 * curves that end at 0.5, and the frame stepping. A control passes in its own frame and animating
 * flag, and the flag records whether it holds a share of the global gAnimationCount.
 */
#include "ui/controls/tarnel_motion.h"

#include <algorithm>

#include "ui/controls/click_model.h"
#include "ui/drawing/palette.h"

namespace pv::tarnel {

namespace {

int Clamp(int v) { return std::clamp(v, 0, 255); }

void ReleaseShare() {
    if (gAnimationCount > 0) --gAnimationCount;
}

}  // namespace

bool IsDarkColour(std::uint32_t c) { return RedOf(c) + GreenOf(c) + BlueOf(c) < 387; }

std::uint32_t AddToChannels(std::uint32_t c, int n) {
    return Rgb(Clamp(RedOf(c) + n), Clamp(GreenOf(c) + n), Clamp(BlueOf(c) + n));
}

std::uint32_t TowardsContrast(std::uint32_t c, int n) { return AddToChannels(c, IsDarkColour(c) ? n : -n); }

double EaseOutHalf(double t) { return ((t - 1) * (t - 1) * (t - 1) + 1) * 0.5; }

double BounceHalf(double t) {
    constexpr double n = 7.5625, d = 2.75;
    double v;
    if (t < 1 / d) {
        v = n * t * t;
    } else if (t < 2 / d) {
        t -= 1.5 / d;
        // At t 0.5 this arc gives 7.5625 * 0.0455^2 + 0.75, about 0.766, so the result is about
        // 0.383.
        v = n * t * t + 0.75;
    } else if (t < 2.5 / d) {
        t -= 2.25 / d;
        v = n * t * t + 0.9375;
    } else {
        t -= 2.625 / d;
        v = n * t * t + 0.984375;
    }
    return 0.5 * v;
}

void StepFrame(int& frame, int& animating, bool on) {
    // A control already at its end takes a share and returns it within this call; one leaving 0
    // with `on` set holds it until the tenth paint reaches 10.
    if (animating == 0) {
        animating = 1;
        ++gAnimationCount;
    }
    if (on && frame < 10) ++frame;
    if (!on && frame > 0) --frame;
    if (frame == (on ? 10 : 0)) {
        animating = 0;
        ReleaseShare();
    }
}

void StopAnimation(int& frame, int& animating) {
    if (animating) ReleaseShare();
    animating = 0;
    frame = 0;
}

}  // namespace pv::tarnel
