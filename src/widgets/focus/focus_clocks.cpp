/*
 * Derives stopwatch and countdown readings from a start tick and the tick passed in, so nothing
 * has to be counted between calls. The countdown also stores the seconds it had at its last start;
 * pausing replaces them with what is left, and Advance is the call that ends a finished run.
 */
#include "widgets/focus/focus_clocks.h"

#include <algorithm>

FocusClockReading SplitFocusSeconds(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    FocusClockReading r;
    // Hours beyond what an int holds cannot come from a tick count in milliseconds.
    r.hours = static_cast<int>(seconds / 3600);
    // For example, 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    r.minutes = static_cast<int>(seconds / 60 % 60);
    r.seconds = static_cast<int>(seconds % 60);
    return r;
}

void FocusStopwatch::Start(std::uint64_t nowMs) {
    running_ = true;
    startedMs_ = nowMs;
}

void FocusStopwatch::Reset() {
    running_ = false;
    startedMs_ = 0;
}

std::int64_t FocusStopwatch::ElapsedSeconds(std::uint64_t nowMs) const {
    // The subtraction is unsigned, so an earlier tick would wrap to a huge reading.
    if (!running_ || nowMs < startedMs_) return 0;
    return static_cast<std::int64_t>((nowMs - startedMs_) / 1000);
}

void FocusCountdown::Set(int seconds) {
    running_ = false;
    secondsAtStart_ = std::max(0, seconds);
    startedMs_ = 0;
}

void FocusCountdown::Start(std::uint64_t nowMs) {
    if (running_ || secondsAtStart_ <= 0) return;
    running_ = true;
    startedMs_ = nowMs;
}

void FocusCountdown::Pause(std::uint64_t nowMs) {
    if (!running_) return;
    // This must precede clearing running_, since a stopped countdown returns its stored seconds.
    // Started with 10 and paused after 2500 ms, it keeps 8: part seconds are not counted as gone.
    secondsAtStart_ = SecondsLeft(nowMs);
    running_ = false;
}

int FocusCountdown::SecondsLeft(std::uint64_t nowMs) const {
    if (!running_) return secondsAtStart_;
    const std::uint64_t gone = nowMs > startedMs_ ? (nowMs - startedMs_) / 1000 : 0;
    if (gone >= static_cast<std::uint64_t>(secondsAtStart_)) return 0;
    return secondsAtStart_ - static_cast<int>(gone);
}

bool FocusCountdown::Advance(std::uint64_t nowMs) {
    if (!running_ || SecondsLeft(nowMs) > 0) return false;
    running_ = false;
    secondsAtStart_ = 0;
    return true;
}
