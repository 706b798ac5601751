/*
 * Checks scale and label per logical pixel count. Labels move in coarser steps than scales: 168
 * gives 1.75 but "150%". Values such as 100 give 1.0 and "error".
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ui/dpi_scale.h"

namespace {

TEST(DpiScale, Table) {
    const struct { int logPixels; double scale; const char* label; } cases[] = {
        {96, 1.0, "100%"}, {120, 1.25, "125%"}, {144, 1.5, "150%"}, {168, 1.75, "150%"},
        {192, 2.0, "200%"}, {216, 2.25, "200%"}, {240, 2.5, "200%"}, {100, 1.0, "error"}, {0, 1.0, "error"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pv::DpiScaleFromLogPixels(c.logPixels), c.scale) << c.logPixels;
        EXPECT_STREQ(pv::DpiScaleLabel(c.logPixels), c.label) << c.logPixels;
    }
}

}  // namespace
