#pragma once

// The focus space's stopwatch and countdown. Both follow a monotonic tick count in
// milliseconds given by the caller, not the number of timer messages, so late or merged
// timers, modal loops and a closed window leave their readings right.

#include <cstdint>

struct FocusClockReading {
    int hours = 0, minutes = 0, seconds = 0;
};
FocusClockReading SplitFocusSeconds(std::int64_t seconds);

class FocusStopwatch {
public:
    void Start(std::uint64_t nowMs);
    void Reset();  // stopped at zero
    bool Running() const { return running_; }
    std::int64_t ElapsedSeconds(std::uint64_t nowMs) const;
    FocusClockReading Reading(std::uint64_t nowMs) const { return SplitFocusSeconds(ElapsedSeconds(nowMs)); }

private:
    bool running_ = false;
    std::uint64_t startedMs_ = 0;
};

class FocusCountdown {
public:
    // A new duration, stopped.
    void Set(int seconds);
    // Counts down from what is left; nothing happens with nothing left.
    void Start(std::uint64_t nowMs);
    // Keeps what is left.
    void Pause(std::uint64_t nowMs);
    void Reset() { Set(0); }
    bool Running() const { return running_; }
    int SecondsLeft(std::uint64_t nowMs) const;
    // Brings the state up to `nowMs`; true exactly once, when a running countdown reaches
    // zero (it then stops there).
    bool Advance(std::uint64_t nowMs);

private:
    bool running_ = false;
    int secondsAtStart_ = 0;
    std::uint64_t startedMs_ = 0;
};
