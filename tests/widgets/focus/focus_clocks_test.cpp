#include "widgets/focus/focus_clocks.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kT0 = 5'000'000;

TEST(FocusClocks, TheStopwatchReadsTheClockAndRollsOver) {
    FocusStopwatch w;
    EXPECT_EQ(w.ElapsedSeconds(kT0), 0);
    w.Start(kT0);
    EXPECT_TRUE(w.Running());
    EXPECT_EQ(w.ElapsedSeconds(kT0 + 999), 0);
    EXPECT_EQ(w.ElapsedSeconds(kT0 + 1000), 1);
    const FocusClockReading before = w.Reading(kT0 + 3599'000);
    EXPECT_EQ(before.hours, 0);
    EXPECT_EQ(before.minutes, 59);
    EXPECT_EQ(before.seconds, 59);
    const FocusClockReading after = w.Reading(kT0 + 3600'000);
    EXPECT_EQ(after.hours, 1);
    EXPECT_EQ(after.minutes, 0);
    EXPECT_EQ(after.seconds, 0);
    // A long gap (no timer at all, a closed window) reads right at once.
    const FocusClockReading later = w.Reading(kT0 + (125LL * 3600 + 4 * 60 + 5) * 1000);
    EXPECT_EQ(later.hours, 125);
    EXPECT_EQ(later.minutes, 4);
    EXPECT_EQ(later.seconds, 5);
    w.Reset();
    EXPECT_FALSE(w.Running());
    EXPECT_EQ(w.ElapsedSeconds(kT0 + 9'000'000), 0);
}

TEST(FocusClocks, TheCountdownStartsPausesResetsAndStopsAtZeroOnce) {
    FocusCountdown c;
    c.Start(kT0);  // nothing left: stays stopped
    EXPECT_FALSE(c.Running());
    c.Set(3);
    EXPECT_EQ(c.SecondsLeft(kT0), 3);
    c.Start(kT0);
    EXPECT_TRUE(c.Running());
    EXPECT_FALSE(c.Advance(kT0 + 1000));
    EXPECT_EQ(c.SecondsLeft(kT0 + 1000), 2);
    EXPECT_FALSE(c.Advance(kT0 + 2999));
    EXPECT_TRUE(c.Advance(kT0 + 3000));  // zero: the one beep
    EXPECT_FALSE(c.Running());
    EXPECT_EQ(c.SecondsLeft(kT0 + 3000), 0);
    EXPECT_FALSE(c.Advance(kT0 + 4000));
    EXPECT_FALSE(c.Advance(kT0 + 5000));

    // Pause keeps what is left; time paused does not count; reset while paused clears it.
    c.Set(10);
    c.Start(kT0);
    c.Pause(kT0 + 4500);
    EXPECT_FALSE(c.Running());
    EXPECT_EQ(c.SecondsLeft(kT0 + 60'000), 6);
    c.Start(kT0 + 60'000);
    EXPECT_EQ(c.SecondsLeft(kT0 + 62'000), 4);
    c.Pause(kT0 + 62'000);
    c.Reset();
    EXPECT_EQ(c.SecondsLeft(kT0 + 62'000), 0);
    EXPECT_FALSE(c.Running());

    // A gap far past zero (merged timers, a modal loop) still gives one beep and zero.
    c.Set(2);
    c.Start(kT0);
    EXPECT_TRUE(c.Advance(kT0 + 3600'000));
    EXPECT_FALSE(c.Advance(kT0 + 3601'000));
    EXPECT_EQ(c.SecondsLeft(kT0 + 3601'000), 0);
    c.Set(-5);
    EXPECT_EQ(c.SecondsLeft(kT0), 0);

    const FocusClockReading r = SplitFocusSeconds(3 * 3600 + 25 * 60 + 9);
    EXPECT_EQ(r.hours, 3);
    EXPECT_EQ(r.minutes, 25);
    EXPECT_EQ(r.seconds, 9);
}

}  // namespace
