#pragma once

#include <cstdint>

// The tarnel controls' colour rules, curves and frame stepping; no window needed.
namespace pv::tarnel {

// The three channels of a COLORREF sum to less than 387.
bool IsDarkColour(std::uint32_t colour);
// Each channel plus n, clamped to 0..255.
std::uint32_t AddToChannels(std::uint32_t colour, int n);
// Each channel plus n for a dark colour, minus n otherwise, clamped.
std::uint32_t TowardsContrast(std::uint32_t colour, int n);

// ((t - 1)^3 + 1) / 2: 0 to 0.5 over t 0 to 1.
double EaseOutHalf(double t);
// Half the standard ease-out bounce: 0 to 0.5 over t 0 to 1.
double BounceHalf(double t);

// One paint's step of a 0..10 animation frame: towards 10 when `on`, else towards 0.
// A control leaving rest takes a share of gAnimationCount and gives it back on arrival.
void StepFrame(int& frame, int& animating, bool on);
// A control that stops between two states gives its share back and comes to rest.
void StopAnimation(int& frame, int& animating);

}  // namespace pv::tarnel
