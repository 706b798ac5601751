#include <gtest/gtest.h>

#include "ui/util/easing.h"

namespace {

TEST(Easing, CubicBezierEndsAndMiddle) {
    EXPECT_EQ(CubicBezierEase(0.25, 0.1, 0.25, 1, 0, 10, 20, 100), 10);
    EXPECT_EQ(CubicBezierEase(0.25, 0.1, 0.25, 1, 100, 10, 20, 100), 20);
    EXPECT_EQ(CubicBezierEase(0.25, 0.1, 0.25, 1, 150, 10, 20, 100), 20);
    EXPECT_EQ(CubicBezierEase(0.25, 0.1, 0.25, 1, -5, 10, 20, 100), 10);
    EXPECT_EQ(CubicBezierEase(0.25, 0.1, 0.25, 1, 50, 10, 20, 0), 20);
    // Control points on the diagonal: a straight line.
    EXPECT_NEAR(CubicBezierEase(0, 0, 1, 1, 50, 0, 100, 100), 50, 0.01);
    // An ease-out curve is ahead of the line at its middle.
    EXPECT_GT(CubicBezierEase(0, 0, 0.58, 1, 50, 0, 100, 100), 55);
}

TEST(Easing, FadeFramesStopWhereTheRealDivisionSays) {
    int frames = 0;
    for (int i = 1;; ++i) {
        ++frames;
        if (pv::SlideUpFadeLevel(i) > 254) break;
    }
    EXPECT_EQ(frames, 18);
    frames = 0;
    for (int i = 1;; ++i) {
        ++frames;
        if (pv::FadeBlendLevel(i, 30) > 49) break;
    }
    EXPECT_EQ(frames, 15);
    // The levels rise steadily rather than in a few big steps.
    EXPECT_NEAR(pv::SlideUpFadeLevel(1), 127.5 * (11 / 15.0) * (11 / 15.0) * (11 / 15.0), 1e-9);
    EXPECT_LT(pv::SlideUpFadeLevel(1), pv::SlideUpFadeLevel(2));
    EXPECT_EQ(pv::SlideUpFadeLevel(5), 127.5);
}

TEST(Easing, SlideInPositions) {
    const auto wide = pv::SlideInPositions(1150, 1150);
    ASSERT_GE(wide.size(), 14u);
    EXPECT_EQ(wide.front(), 1148);
    EXPECT_EQ(wide[12], 1150 - 530);
    EXPECT_EQ(wide[13], 300);
    EXPECT_EQ(wide.back(), 0);
    // Narrower than 750: only from x 300.
    const auto narrow = pv::SlideInPositions(700, 700);
    EXPECT_EQ(narrow.front(), 300);
    EXPECT_EQ(narrow.size(), wide.size() - 13);
    for (size_t i = 1; i < narrow.size(); ++i) EXPECT_LT(narrow[i], narrow[i - 1]);
}

}  // namespace
