#pragma once

#include <cstdint>

namespace pv {

// The wallpaper snapshot's blurring in place over w x h 32-bit pixels (top row first):
// the picture BlurDcArea makes with radius 4 and factor 6, then radius 4 and factor 2,
// both on threads, with the stretching done here instead of by the system. False, with
// the pixels untouched, when there is no room for the small copies.
bool BlurBackdropPixels(std::uint32_t* pixels, int w, int h);

}  // namespace pv
