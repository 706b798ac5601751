#include "widgets/slots/minute_timer.h"

namespace {

// Timers may fire a few milliseconds early; landing just after the change keeps one
// wake-up a minute.
constexpr UINT kMargin = 50;

}  // namespace

UINT MillisecondsToNextMinute(const SYSTEMTIME& now) {
    const UINT intoMinute = now.wSecond * 1000u + now.wMilliseconds;
    return (intoMinute < 60000u ? 60000u - intoMinute : 1000u) + kMargin;
}

void ArmMinuteTimer(HWND hwnd, UINT_PTR id) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SetTimer(hwnd, id, MillisecondsToNextMinute(now), nullptr);
}
