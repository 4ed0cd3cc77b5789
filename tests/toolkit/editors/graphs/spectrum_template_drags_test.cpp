// The drag arithmetic of the spectrum-matching EQ view, checked against
// the steps a drag of a known share of the plot's height must give.

#include <gtest/gtest.h>

#include "toolkit/editors/graphs/spectrum_template_drags.h"

namespace {

namespace drags = spectrum_template_drags;
constexpr float kHeight = 194.0f;

TEST(SpectrumTemplateDrags, APositionBecomesTheStepBelowIt) {
    struct Case {
        double offset;
        long min, steps, expected;
    };
    for (const Case& c : {Case{0.0, 0, 1000, 0}, Case{0.5, 0, 1000, 500}, Case{0.9999, 0, 1000, 999},
                          Case{1.0, 0, 1000, 1000}, Case{0.25, 10, 12, 13}})
        EXPECT_EQ(drags::StepAt(c.offset, c.min, c.steps), c.expected) << c.offset;
}

// One plot height upward walks the whole range; a part of it the same
// share, cut toward zero; no height moves nothing.
TEST(SpectrumTemplateDrags, AScaleDragWalksTheRangeOverOneHeight) {
    EXPECT_EQ(drags::ScaleDragValue(0, 12, 150.0f, 150.0f - kHeight, kHeight), 12);
    EXPECT_EQ(drags::ScaleDragValue(6, 12, 150.0f, 150.0f - kHeight / 2, kHeight), 6 + 6);
    EXPECT_EQ(drags::ScaleDragValue(6, 12, 150.0f, 150.0f + kHeight / 4, kHeight), 6 - 3);
    EXPECT_EQ(drags::ScaleDragValue(6, 12, 150.0f, 151.0f, kHeight), 6) << "less than a step is no step";
    EXPECT_EQ(drags::ScaleDragValue(6, 12, 150.0f, 10.0f, 0.0f), 6);
}

TEST(SpectrumTemplateDrags, TheGainFollowsTheHandFromItsAnchor) {
    const long middle = 1000, steps = 2000;
    EXPECT_EQ(drags::GainDragValue(middle, 100.0f, 100.0f - kHeight / 4, kHeight, steps), middle + steps / 4);
    EXPECT_EQ(drags::GainDragValue(middle, 100.0f, 100.0f + kHeight / 2, kHeight, steps), middle - steps / 2);
    EXPECT_EQ(drags::GainDragValue(1300, 60.0f, 60.0f, kHeight, steps), 1300);
}

// The same movement turns a boost's width one way and a cut's the other,
// twice as fast as the gain.
TEST(SpectrumTemplateDrags, TheWidthTurnsOppositeWaysForBoostAndCut) {
    const long middle = 1000, steps = 2000;
    const float up = 100.0f - kHeight / 8;
    EXPECT_EQ(drags::QDragValue(middle, 100.0f, up, kHeight, steps, true), middle - steps / 4);
    EXPECT_EQ(drags::QDragValue(middle, 100.0f, up, kHeight, steps, false), middle + steps / 4);
    EXPECT_EQ(drags::QDragValue(middle, 100.0f, 100.0f, kHeight, steps, true), middle);
}

}  // namespace
