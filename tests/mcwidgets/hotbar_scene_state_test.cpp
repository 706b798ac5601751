/*
 * Runs the hotbar scene's rules as plain calculations, with no window, timer or real clock. A test
 * fills in a HotbarScene, passes it to a tick function as many times as seconds should go by, and
 * compares the changed scene and the returned SceneTick with rows worked out by hand. The bar
 * tests instead hand fixed values to functions that turn state into text, segment counts, icon
 * counts, places and colours. State lives in the scene between calls, so the order of the ticks
 * matters.
 */
#include "mcwidgets/hotbar/hotbar_scene_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of a run: the level after the tick and what the tick asked for.
struct Step {
    int level;
    // Null means the tick must stay silent: no notice and no beep.
    const wchar_t* notice = nullptr;
    bool stop = false;
};

// Makes a null notice comparable, since a wstring cannot be built from null, and compares the
// letters instead of the pointers.
std::wstring Text(const wchar_t* text) { return text ? text : L"-"; }

// Takes the scene by value, so the caller's own scene stays at its starting state and can be run
// again.
void ExpectHealthRun(HotbarScene scene, const std::vector<Step>& steps, const char* what) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SceneTick tick = TickHealth(scene, 0);
        EXPECT_EQ(scene.healthLevel, steps[i].level) << what << " tick " << i + 1;
        EXPECT_EQ(Text(tick.notice), Text(steps[i].notice)) << what << " tick " << i + 1;
        EXPECT_EQ(tick.beep, steps[i].notice != nullptr) << what << " tick " << i + 1;
        EXPECT_EQ(tick.stopTimer, steps[i].stop) << what << " tick " << i + 1;
    }
}

// With 20 s for 20 levels a tick takes one level, half a heart. Tick 20 reaches 0 in silence; tick
// 21 rings and asks for the timer to stop.
TEST(HotbarSceneTicks, ReminderDrainsOneHeartPerTwoSecondsAndRingsOnceOnTheTickAfterEmpty) {
    HotbarScene scene;
    scene.healthMode = 0;
    scene.healthDuration = 20;
    std::vector<Step> steps;
    for (int t = 1; t <= 20; ++t) steps.push_back({20 - t});
    steps.push_back({0, kSceneTimeUpNotice, true});
    ExpectHealthRun(scene, steps, "reminder 20 s");

    // The run above worked on a copy, so this scene is still full and needs 20 quiet ticks before
    // the 21st carries the effect.
    for (int t = 0; t < 20; ++t) EXPECT_EQ(TickHealth(scene, 0).effect, nullptr);
    EXPECT_STREQ(TickHealth(scene, 0).effect, L"NoLove");
}

// Work of 10 s takes 20 / 10 = 2 levels a tick, but its last tick stops at 1 instead of 0. The
// notice comes one tick later with the level unchanged, then a rest of 4 s adds 5 a tick, starting
// from 0: 5, 10, 15, 20. One more tick announces the work, so a round lasts work + rest + 2 ticks.
TEST(HotbarSceneTicks, PomodoroDrainsOverTheWorkRefillsOverTheRestAndStartsAgain) {
    const struct {
        const char* what;
        unsigned work, rest;
        std::vector<Step> steps;
    } cases[] = {
        {"work 10 rest 4", 10, 4,
         {{18}, {16}, {14}, {12}, {10}, {8}, {6}, {4}, {2}, {1},
          {1, kSceneRestNotice}, {5}, {10}, {15}, {20}, {20, kSceneWorkNotice}, {18}}},
        // A rest longer than the work counts to its own length and still ends.
        {"work 4 rest 10", 4, 10,
         {{15}, {10}, {5}, {1}, {1, kSceneRestNotice}, {2}, {4}, {6}, {8}, {10}, {12}, {14}, {16}, {18}, {20},
          {20, kSceneWorkNotice}, {15}}},
    };
    for (const auto& c : cases) {
        HotbarScene scene;
        scene.healthMode = 1;
        scene.healthDuration = c.work;
        scene.restDuration = c.rest;
        ExpectHealthRun(scene, c.steps, c.what);
    }
    // Two ticks use up the work; the third switches to the rest and carries the effect.
    HotbarScene scene;
    scene.healthMode = 1;
    scene.healthDuration = 2;
    scene.restDuration = 2;
    TickHealth(scene, 0);
    TickHealth(scene, 0);
    EXPECT_STREQ(TickHealth(scene, 0).effect, L"Bubbles");
    EXPECT_EQ(scene.resting, 1);
}

// The tick with the notice already refills the row to 20, and the tick after it still shows 20.
// The second drain therefore reaches 18 two ticks after the notice, while the first reached it on
// tick 1.
TEST(HotbarSceneTicks, HungerLoopNoticesAtOneIsFullOnTheNextTickAndDrainsAgain) {
    HotbarScene scene;
    scene.hungerMode = 1;
    scene.hungerDuration = 10;
    const std::vector<Step> steps = {{18}, {16}, {14}, {12}, {10}, {8}, {6}, {4}, {2}, {1},
                                     {20, kSceneLoopNotice}, {20}, {18}, {16}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SceneTick tick = TickHunger(scene, 0);
        EXPECT_EQ(scene.hungerLevel, steps[i].level) << "tick " << i + 1;
        EXPECT_EQ(Text(tick.notice), Text(steps[i].notice)) << "tick " << i + 1;
        if (tick.notice) {
            EXPECT_STREQ(tick.effect, L"Bubbles");
        }
        EXPECT_FALSE(tick.stopTimer);
    }
}

TEST(HotbarSceneTicks, BatteryRowsTakeAFifthOfTheChargeWithinOneTo20) {
    const struct {
        int percent, level;
    } cases[] = {{0, 1}, {7, 1}, {8, 2}, {50, 10}, {97, 19}, {100, 20}, {255, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(BatteryLevel(c.percent), c.level) << c.percent;
        HotbarScene scene;
        scene.healthMode = 2;
        scene.hungerMode = 2;
        const SceneTick heart = TickHealth(scene, c.percent);
        TickHunger(scene, c.percent);
        EXPECT_EQ(scene.healthLevel, c.level) << c.percent;
        EXPECT_EQ(scene.hungerLevel, c.level) << c.percent;
        // A new scene starts with full rows, so a charge that also gives 20 changes nothing.
        EXPECT_EQ(heart.changed, c.level != 20) << c.percent;
        EXPECT_EQ(heart.notice, nullptr);
    }
}

// The repaint seconds are counted on the running total, not from the last repaint: the hours mode
// answers true at 10, just 7 s after the repaint at 3. The memory mode asks for none, even at 15.
TEST(HotbarSceneTicks, UsageClockRollsOverAndAsksForRepaintsEveryThirdOrTenthSecond) {
    HotbarScene scene;
    EXPECT_FALSE(AdvanceUsageClock(scene, 2, kExperienceMinutes));
    EXPECT_TRUE(AdvanceUsageClock(scene, 1, kExperienceMinutes));
    EXPECT_FALSE(AdvanceUsageClock(scene, 6, kExperienceHours));
    EXPECT_TRUE(AdvanceUsageClock(scene, 1, kExperienceHours));
    EXPECT_FALSE(AdvanceUsageClock(scene, 5, kExperienceMemory));
    EXPECT_EQ(scene.seconds, 15u);
    // Brings the total from 15 to 3599, one second before both minutes and seconds roll over. The
    // ticks field keeps the whole total.
    AdvanceUsageClock(scene, 3600 - 15 - 1, kExperienceNone);
    EXPECT_EQ(scene.minutes, 59u);
    EXPECT_EQ(scene.seconds, 59u);
    EXPECT_EQ(scene.hours, 0u);
    AdvanceUsageClock(scene, 1, kExperienceNone);
    EXPECT_EQ(scene.hours, 1u);
    EXPECT_EQ(scene.minutes, 0u);
    EXPECT_EQ(scene.seconds, 0u);
    EXPECT_EQ(scene.ticks, 3600u);
}

// The segments are round(percent x 0.17) + 1, so 37 % gives round(6.29) + 1 = 7 and 100 % gives
// all 18. Zero segments are left for no mode, an unknown mode and an unknown charge. The usage
// modes show whole units as text while the bar shows the part of the next one.
TEST(HotbarSceneBars, ExperienceBarTextAndFilledSegmentsByMode) {
    const struct {
        int xpType;
        unsigned seconds, minutes, hours;
        int cpu, memory, battery;
        const wchar_t* text;
        int filled;
    } cases[] = {
        {kExperienceNone, 30, 0, 0, 0, 0, 0, L"0", 0},
        {kExperienceMinutes, 45, 0, 0, 0, 0, 0, L"0", 14},   // round(75 x 0.17) + 1
        {kExperienceMinutes, 0, 0, 0, 0, 0, 0, L"0", 1},     // 0 fills one
        {kExperienceMinutes, 59, 12, 0, 0, 0, 0, L"12", 18},
        {kExperienceHours, 0, 30, 3, 0, 0, 0, L"3", 10},      // 50: round(8.5) + 1
        {kExperienceMemory, 0, 0, 0, 0, 100, 0, L"100 %", 18},
        {kExperienceMemory, 0, 0, 0, 0, 37, 0, L"37 %", 7},
        {kExperienceProcessor, 0, 0, 0, 3, 0, 0, L"3 %", 2},
        {kExperienceBattery, 0, 0, 0, 0, 0, 80, L"80 %", 15},
        {kExperienceBattery, 0, 0, 0, 0, 0, 255, L"--", 0},   // unknown charge
        {9, 0, 0, 0, 0, 0, 0, L"0", 0},
    };
    for (const auto& c : cases) {
        HotbarScene scene;
        scene.seconds = c.seconds;
        scene.minutes = c.minutes;
        scene.hours = c.hours;
        scene.cpuPercent = c.cpu;
        const ExperienceBar bar = ExperienceBarFor(c.xpType, scene, c.memory, c.battery);
        EXPECT_EQ(bar.text, c.text) << c.xpType << " " << c.seconds;
        EXPECT_EQ(bar.filled, c.filled) << c.xpType << " " << c.seconds;
    }
}

// The rows fit x = 198 - letters x size / 4: five letters at 12 give 198 - 15 = 183. The top is r
// - 12, raised further for sizes above 12, and hs multiplies both. A number that is not drawn
// still gets a place.
TEST(HotbarSceneBars, NumberPlaceAndWhenItIsDrawn) {
    const struct {
        const wchar_t* text;
        int size;
        double hs;
        int r;
        bool shown;
        double x, y;
    } cases[] = {
        {L"12345", 12, 1.0, 25, true, 183, 13},
        {L"12345", 12, 2.0, 25, true, 366, 26},
        {L"7", 20, 1.0, 25, true, 193, 7},     // 13 - int(8 x 0.8)
        {L"45 %", 4, 1.0, 25, true, 194, 13},
        {L"45 %", 3, 1.0, 25, false, 195, 13},  // too small
        {L"0", 12, 1.0, 25, false, 195, 13},   // nothing to say
        {L"3", 12, 1.0, 155, true, 195, 143},  // slid down with the bar
    };
    for (const auto& c : cases) {
        const ExperienceNumberPlace at = ExperienceNumberAt(c.text, c.size, c.hs, c.r);
        EXPECT_EQ(at.shown, c.shown) << testing::PrintToString(std::wstring(c.text)) << " " << c.size;
        EXPECT_DOUBLE_EQ(at.x, c.x) << testing::PrintToString(std::wstring(c.text)) << " " << c.size;
        EXPECT_DOUBLE_EQ(at.y, c.y) << testing::PrintToString(std::wstring(c.text)) << " " << c.size;
    }
}

// Level 7 is three full hearts and a half, but four hunger icons, because the hunger row has no
// half icon and rounds up.
TEST(HotbarSceneBars, RowsShowFullHalfAndRoundedUpIcons) {
    const struct {
        int level, hearts;
        bool half;
        int hunger;
    } cases[] = {{0, 0, false, 0}, {1, 0, true, 1}, {2, 1, false, 1}, {7, 3, true, 4}, {19, 9, true, 10},
                 {20, 10, false, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(HeartIcons(c.level).full, c.hearts) << c.level;
        EXPECT_EQ(HeartIcons(c.level).half, c.half) << c.level;
        EXPECT_EQ(HungerIcons(c.level).full, c.hunger) << c.level;
    }
}

// Colours are COLORREF values, with red in the lowest byte, and -1 marks a cell that has no
// colour. The same letter means different colours in the two drawings.
TEST(HotbarSceneBars, PixelArtHasItsSizeAndColours) {
    for (const char* row : kHeartArt) EXPECT_EQ(std::strlen(row), 7u);
    for (const char* row : kHungerArt) EXPECT_EQ(std::strlen(row), 9u);
    EXPECT_EQ(kHeartArt[6][3], 'B');  // the half heart keeps the bottom cell
    EXPECT_EQ(HeartCellColour('#'), 0x1313FF);
    EXPECT_EQ(HeartCellColour('A'), 0xC8C8FF);
    EXPECT_EQ(HeartCellColour('B'), 0x1313BB);
    EXPECT_EQ(HeartCellColour('.'), -1);
    const char cells[] = "ABCDEFGHI#.";
    const long colours[] = {0x2F2EC7, 0x8AADD8, 0x201FA5, 0x5580AF, 0x416994, 0x1E3B5A,
                            0x2E4F73, 0xA5D2DE, 0xD9F6FD, 0x282828, -1};
    // Letters and colours are matched by position, so both lists must stay in the same order.
    for (int i = 0; cells[i]; ++i) EXPECT_EQ(HungerCellColour(cells[i]), colours[i]) << cells[i];
}

}  // namespace
