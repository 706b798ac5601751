#include "ui/util/cpu_usage.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(CpuUsage, FirstCallAndTheCallAfterAResetReadZeroThenSamplesStayInRange) {
    EXPECT_EQ(gCpuSamplerFirstUse, 1);
    EXPECT_EQ(GetCpuUsagePercent(), 0);
    // Some work between two samples, so the second one has something to measure.
    const ULONGLONG end = GetTickCount64() + 100;
    volatile unsigned spin = 0;
    while (GetTickCount64() < end) spin = spin + 1;
    const int busy = GetCpuUsagePercent();
    EXPECT_GE(busy, 0);
    EXPECT_LE(busy, 100);
    ResetCpuSampler();
    EXPECT_EQ(GetCpuUsagePercent(), 0);
}

}  // namespace
