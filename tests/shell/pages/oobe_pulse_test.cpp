/*
 * Steps the pulse counter directly, with no window or timer, and checks its first climb from 0 and
 * the swing that follows.
 */
#include <gtest/gtest.h>

#include "shell/pages/oobe_pulse.h"

namespace {

struct Pulse {
    int value = 0;
    int falling = 0;
    void Steps(int n) {
        for (int i = 0; i < n; ++i) pv::StepOobePulse(value, falling);
    }
};

TEST(OobePulse, ClimbsTo151ThenTurns) {
    Pulse p;
    p.Steps(1);
    EXPECT_EQ(p.value, 1);
    p.Steps(150);
    EXPECT_EQ(p.value, 151);
    // The flag is still 0 at the peak; the next step both sets it and lowers the value.
    EXPECT_EQ(p.falling, 0);
    p.Steps(1);
    EXPECT_EQ(p.value, 150);
    EXPECT_EQ(p.falling, 1);
}

TEST(OobePulse, SwingsBetween10And151ForEver) {
    Pulse p;
    // Starting at the peak keeps the first climb's values below 10 out of `lowest`.
    p.Steps(151);
    int lowest = p.value, highest = p.value;
    // A full swing takes 282 steps, so this covers about seven.
    for (int i = 0; i < 2000; ++i) {
        p.Steps(1);
        lowest = std::min(lowest, p.value);
        highest = std::max(highest, p.value);
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 151);
    // 151 down to 10 is 141 paints; the turn at the bottom is one climb step later.
    Pulse q;
    q.Steps(151 + 141);
    EXPECT_EQ(q.value, 10);
    EXPECT_EQ(q.falling, 0);
    q.Steps(1);
    EXPECT_EQ(q.value, 11);
}

}  // namespace
