/*
 * Checks the half-open hit area of OnClickInArea: x from 10 to 59 and y from 20 to 49 call the
 * function, while the result is -1 either way.
 */
#include "ui/drawing/debug_output.h"

#include <gtest/gtest.h>

TEST(OnClickInArea, CallsTheFunctionOnlyInsideAndAlwaysReturnsMinusOne) {
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 20, true}, Case{59, 49, true}, Case{60, 30, false}, Case{30, 50, false},
                          Case{9, 30, false}, Case{-5, -5, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int calls = 0;
        EXPECT_EQ(OnClickInArea(nullptr, 10, 20, 50, 30, MAKELPARAM(c.x, c.y), [&] { ++calls; }), -1);
        EXPECT_EQ(calls, c.inside ? 1 : 0);
    }
    // The point is inside, so an empty function must be skipped rather than called.
    EXPECT_EQ(OnClickInArea(nullptr, 0, 0, 10, 10, MAKELPARAM(1, 1), {}), -1);
}
