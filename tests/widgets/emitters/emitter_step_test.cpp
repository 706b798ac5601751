/*
 * Steps emitter records without a window and pins down their two life cycles. RunToEnd drives a
 * fresh record until the step reports its end, gathering sizes and alphas that the tests compare
 * with exact figures. Fading kinds hold full size while alpha falls; the others set no alpha and
 * shrink to zero. The last test covers the mapping from string to EmitterKind.
 */
#include "widgets/emitters/emitter_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct EmitterRun {
    int finishedAt = 0;                 // the tick that destroys the window
    std::vector<int> alphas;            // every alpha set, in order
    std::vector<int> sizes;             // size after each tick, from tick 1
};

EmitterRun RunToEnd(const wchar_t* kind) {
    EmitterParticleRecord record;
    record.kind = kind;
    EmitterRun run;
    // The cap is about twice the longest expected run, 199 ticks, so a step that never finishes
    // ends the loop with finishedAt still 0.
    for (int tick = 1; tick <= 400 && !run.finishedAt; ++tick) {
        const EmitterStep step = StepEmitter(record);
        if (step.alpha) run.alphas.push_back(*step.alpha);
        // Recorded on the finishing tick too, so sizes[n - 1] belongs to tick n and sizes.back()
        // is the final size.
        run.sizes.push_back(record.size);
        if (step.finished) run.finishedAt = tick;
    }
    return run;
}

TEST(EmitterStep, FadingKindsGrowForAHundredTicksThenFadeAndEndInTheHundredAndNinth) {
    std::vector<int> fade;
    for (int a = 246; a >= 156; a -= 10) fade.push_back(a);
    for (const wchar_t* kind : {L"Love", L"Bubbles", L"Express"}) {
        SCOPED_TRACE(testing::Message() << std::string(kind, kind + wcslen(kind)));
        const EmitterRun run = RunToEnd(kind);
        EXPECT_EQ(run.finishedAt, 109);
        EXPECT_EQ(run.alphas, fade);
        // The figures fit a cubic ease: 100 * 0.22^3 = 1.06 gives 1, and 100 * ((1.2 - 2)^3 + 2) =
        // 148.8 gives 148.
        EXPECT_EQ(run.sizes[0], 1);     // t = 0.22
        EXPECT_EQ(run.sizes[49], 148);  // t = 1.2, past the turn of the ease
        EXPECT_EQ(run.sizes[99], 200);
        EXPECT_EQ(run.sizes.back(), 200);  // fading keeps the size
    }
}

TEST(EmitterStep, OtherKindsShrinkBackToNothingAndEndInTheHundredAndNinetyNinth) {
    // A trailing space is enough to make "Love " an other kind, which shrinks instead of fading.
    for (const wchar_t* kind : {L"NoLove", L"TEST", L"Sparkle", L"Love ", L""}) {
        SCOPED_TRACE(testing::Message() << std::string(kind, kind + wcslen(kind)));
        const EmitterRun run = RunToEnd(kind);
        EXPECT_EQ(run.finishedAt, 199);
        EXPECT_TRUE(run.alphas.empty());
        EXPECT_EQ(run.sizes[98], 200);   // tick 99
        EXPECT_EQ(run.sizes[99], 198);   // the hundredth tick already shrinks
        EXPECT_EQ(run.sizes[148], 51);   // tick 149: 200 - 148.8, truncated
        EXPECT_EQ(run.sizes.back(), 0);
    }
}

TEST(EmitterStep, KindsAreToldApartByTheirFirstTenCharacters) {
    EXPECT_EQ(EmitterKindOf(L"Love"), EmitterKind::kLove);
    EXPECT_EQ(EmitterKindOf(L"NoLove"), EmitterKind::kNoLove);
    EXPECT_EQ(EmitterKindOf(L"Bubbles"), EmitterKind::kBubbles);
    EXPECT_EQ(EmitterKindOf(L"Express"), EmitterKind::kExpress);
    EXPECT_EQ(EmitterKindOf(L"TEST"), EmitterKind::kTest);
    // Case counts, and a mere prefix of a kind does not match.
    EXPECT_EQ(EmitterKindOf(L"love"), EmitterKind::kOther);
    EXPECT_EQ(EmitterKindOf(L"Lov"), EmitterKind::kOther);
}

}  // namespace
