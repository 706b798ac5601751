#pragma once

// The breathing counter of the first-run page's background: one step per paint. It
// climbs from 0 to 151, then swings between 10 and 151.
namespace pv {

inline constexpr int kOobePulseTop = 150;    // above this the counter turns to fall
inline constexpr int kOobePulseBottom = 10;  // falling stops once the counter reaches this

// Advances the counter by one paint; `falling` is 1 while it falls.
void StepOobePulse(int& pulse, int& falling);

}  // namespace pv
