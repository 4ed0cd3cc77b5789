#include "app/window/wave/wave_tooltip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/appkit/gui_fixture.h"

namespace {

TEST(WaveTooltipText, GainInDecibelsCappedBothWays) {
    struct Case {
        double gain;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 0, "L/R gain:\n+0.00 dB"},
        {10.0, 1, "Left gain:\n+18.00 dB"},  // +20 dB capped
        {0.0, 0, "L/R gain:\n-96.00 dB"},
        {0.5, 0, "L/R gain:\n-6.02 dB"},
    };
    for (const Case& c : cases) EXPECT_EQ(SvTooltip_GainText(c.gain, 1.0, c.kind), c.text);
    // Kind 2 shows channel 1, kind 3 nothing.
    EXPECT_EQ(SvTooltip_GainText(1.0, 2.0, 2), "Right gain:\n+6.02 dB");
    EXPECT_FALSE(SvTooltip_GainText(1.0, 1.0, 3).has_value());
    EXPECT_NEAR(SvTooltip_GainDb(std::pow(10.0, 0.05)), 1.0, 1e-9);
}

TEST(WaveTooltipText, CutStates) {
    EXPECT_EQ(SvTooltip_CutText(1, "x"), "Cutting is not available\rin the overlapping area.");
    EXPECT_EQ(SvTooltip_CutText(2, "x"), "Cutting is not available at this position.\rThe resulting Region is too short.");
    EXPECT_EQ(SvTooltip_CutText(0, "00:02:00"), "Cut Region:\n00:02:00");
}

TEST(WaveTooltipPlace, RightOfAndAboveTheMouseOrLeftAtTheScreenEdge) {
    const std::vector<SvRect> screens{SvRect_Make(0, 0, 1000, 800), SvRect_Make(1000, 0, 500, 800)};
    const SvTooltipPlacement inside = SvTooltip_Place({100, 300}, {80, 30}, screens);
    EXPECT_EQ(inside.topLeft.x, 110);
    EXPECT_EQ(inside.topLeft.y, 272);
    EXPECT_EQ(inside.contentSize.width, 90);
    EXPECT_EQ(inside.contentSize.height, 31);
    // Crossing from one screen into the next still fits the second one?
    // No: the screen must hold both edges.
    const SvTooltipPlacement crossing = SvTooltip_Place({950, 300}, {80, 30}, screens);
    EXPECT_EQ(crossing.topLeft.x, 960 - 110);
    const SvTooltipPlacement atRightEdge = SvTooltip_Place({1450, 300}, {80, 30}, screens);
    EXPECT_EQ(atRightEdge.topLeft.x, 1460 - 110);
}

class WaveTooltipWindow : public guitest::GuiTest {};

TEST_F(WaveTooltipWindow, FirstShowCreatesMovesFollowAndHideDestroys) {
    SvTooltip_Hide();  // nothing to hide: no effect
    EXPECT_FALSE(SvTooltip_IsShown());
    SvTooltip_ShowText(nullptr, "ignored");
    EXPECT_FALSE(SvTooltip_IsShown());

    SvWaveMouseEvent event;
    event.screenLocation = {200, 300};
    SvTooltip_ShowText(&event, "Fade length:\n00:01:00");
    ASSERT_TRUE(SvTooltip_IsShown());
    EXPECT_EQ(SvTooltip_Text(), "Fade length:\n00:01:00");
    const SvRect first = SvTooltip_Frame();
    EXPECT_EQ(first.left(), 210);
    EXPECT_EQ(first.top(), 272);
    EXPECT_GT(first.size.height, 20);  // two lines

    event.screenLocation = {250, 320};
    SvTooltip_ShowText(&event, "Time:\n00:02:00");
    EXPECT_EQ(SvTooltip_Frame().left(), 260);
    EXPECT_EQ(SvTooltip_Text(), "Time:\n00:02:00");
    SvTooltip_Hide();
    EXPECT_FALSE(SvTooltip_IsShown());
}

}  // namespace
