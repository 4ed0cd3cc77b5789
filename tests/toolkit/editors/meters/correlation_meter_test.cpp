// The correlation meter views: where a value lies across the bar, how the
// holds push the latched values, clamping, the click, and the gradient
// bar's pixels (gradient, hold range, latched marker, needle) read back
// from the root's screen image.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/views/core/events.h"

namespace {

using namespace metertest;

constexpr long kX = 10, kY = 20;  // the bar in the root
constexpr long kWidth = 302, kHeight = 6;

struct CorrelationMeterTest : ::testing::Test {
    Editor editor{340, 60};
    GCorrelationMeterGradientBar* bar = new GCorrelationMeterGradientBar(&editor.root, Info(7, kX, kY, kWidth, kHeight));
    GRGB At(float x, long y = 3) { return editor.PixelAt(kX + static_cast<long>(std::floor(x)), kY + y); }
};

TEST_F(CorrelationMeterTest, ValuesMapAcrossTheBar) {
    // x = (w / 2)(1 + v) on a 302-pixel bar.
    struct Case {
        float value, x;
    };
    for (const Case& c : {Case{1.0f, 302.0f}, {0.0f, 151.0f}, {-0.5f, 75.5f}, {-1.0f, 0.0f}, {0.25f, 188.75f}})
        EXPECT_FLOAT_EQ(bar->ValueToX(c.value), c.x) << c.value;
    // Markers stay inside the bar; NaN sits in the middle.
    EXPECT_FLOAT_EQ(bar->MarkerX(1.5f), 302.0f);
    EXPECT_FLOAT_EQ(bar->MarkerX(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(bar->MarkerX(std::numeric_limits<float>::quiet_NaN()), 151.0f);
}

TEST_F(CorrelationMeterTest, HoldsPushTheLatchedValuesOutwards) {
    bar->SetLowestLatched(-0.2f, false);
    bar->SetLowestHold(-0.6f, false);
    EXPECT_FLOAT_EQ(bar->GetLowestLatched(), -0.6f);
    bar->SetLowestHold(0.3f, false);
    EXPECT_FLOAT_EQ(bar->GetLowestHold(), 0.3f);
    EXPECT_FLOAT_EQ(bar->GetLowestLatched(), -0.6f);
    bar->SetHighestHold(0.7f, false);
    EXPECT_FLOAT_EQ(bar->GetHighestLatched(), 0.7f);
    bar->SetHighestHold(0.1f, false);
    EXPECT_FLOAT_EQ(bar->GetHighestLatched(), 0.7f);
    // Clamped to -1..+1; NaN is stored as it is.
    bar->SetCorrelation(4.0f, false);
    EXPECT_EQ(bar->GetCorrelation(), 1.0f);
    bar->SetHighestLatched(-9.0f, false);
    EXPECT_EQ(bar->GetHighestLatched(), -1.0f);
    bar->SetCorrelation(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_TRUE(std::isnan(bar->GetCorrelation()));
    // The flags: hold range and lowest marker at first; HasHold moves both hold bits.
    EXPECT_EQ(bar->GetFlags(), 0x7u);
    bar->HasHold(false);
    EXPECT_EQ(bar->GetFlags(), 0x4u);
    bar->HasHold(true);
    EXPECT_EQ(bar->GetFlags(), 0x7u);
}

void CountClick(void* target) { ++*static_cast<int*>(target); }

TEST_F(CorrelationMeterTest, AClickGoesToTheOwnerOrResetsTheMarks) {
    bar->SetCorrelation(0.4f, false);
    bar->SetLowestHold(-0.3f, false);
    bar->SetHighestHold(0.9f, false);
    // Without a callback every mark moves to the current value.
    EXPECT_TRUE(bar->ProcessMouseDown(GMouseDownEvent()));
    for (float mark : {bar->GetLowestHold(), bar->GetHighestHold(), bar->GetLowestLatched(), bar->GetHighestLatched()})
        EXPECT_FLOAT_EQ(mark, 0.4f);
    // With one the owner gets the click and the marks stay.
    int clicks = 0;
    bar->SetLowestHold(-0.3f, false);
    bar->SetClickCallback(&clicks, &CountClick);
    EXPECT_TRUE(bar->ProcessMouseDown(GMouseDownEvent()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(bar->GetLowestHold(), -0.3f);
    // A callback without a target is no owner.
    bar->SetClickCallback(nullptr, &CountClick);
    bar->ProcessMouseDown(GMouseDownEvent());
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(bar->GetLowestHold(), 0.4f);
}

TEST_F(CorrelationMeterTest, DrawsHoldRangeMarkerAndNeedle) {
    const GRGB hold(255, 0, 0, 200), marker(255, 250, 0, 0), line(255, 100, 150, 200), core(255, 255, 255, 255);
    bar->gradientStartColour = bar->gradientEndColour = GRGB(0, 0, 0, 0);
    bar->holdColour = hold;
    bar->lowestMarkerColour = marker;
    editor.Open();
    bar->SetCorrelation(0.5f, false);   // x 226.5
    bar->SetLowestHold(-0.5f, false);   // x 75.5
    bar->SetHighestHold(0.75f, false);  // x 264.25
    bar->SetLowestLatched(-0.75f, false);  // x 37.75
    EXPECT_EQ(At(20), kBackground) << "left of everything";
    EXPECT_EQ(At(290), kBackground) << "right of the hold range";
    EXPECT_EQ(At(100), hold);
    EXPECT_EQ(At(250), hold);
    EXPECT_EQ(At(bar->ValueToX(-0.75f)), marker);
    EXPECT_EQ(At(bar->ValueToX(-0.75f) - 1.0f), marker.Darker(100)) << "the marker's outline";
    EXPECT_EQ(At(bar->ValueToX(0.5f) - 1.0f), core) << "the needle's core, just left of the value";
    EXPECT_EQ(At(bar->ValueToX(0.5f) + 1.0f), line) << "the needle's outer line";
    EXPECT_EQ(At(bar->ValueToX(0.5f) - 2.0f), line) << "the needle is four pixels wide";
    EXPECT_EQ(At(bar->ValueToX(0.5f) + 2.5f), hold);
    // Without the hold bits neither the range nor the marker is drawn.
    bar->HasHold(false);
    bar->Invalidate();
    EXPECT_EQ(At(100), kBackground);
    EXPECT_EQ(At(bar->ValueToX(-0.75f)), kBackground);
    EXPECT_EQ(At(bar->ValueToX(0.5f) - 1.0f), core);
}

TEST_F(CorrelationMeterTest, GradientRunsFromStartToEndColour) {
    const GRGB start(255, 200, 0, 0), end(255, 0, 0, 200);
    bar->gradientStartColour = start;
    bar->gradientEndColour = end;
    bar->HasHold(false);
    bar->SetCorrelation(-1.0f, false);  // the needle out of the way at the left edge
    editor.Open();
    const GRGB left = At(8), right = At(298), middle = At(151);
    EXPECT_GT(left.r, 180);
    EXPECT_LT(left.b, 20);
    EXPECT_GT(right.b, 180);
    EXPECT_LT(right.r, 20);
    EXPECT_NEAR(middle.r, 100, 12);
    EXPECT_NEAR(middle.b, 100, 12);
    GRP<GImage> gradient = bar->GetImage(GCorrelationMeterGradientBar::kGradientImage);
    ASSERT_TRUE(gradient);
    EXPECT_STREQ(gradient->GetName().c_str(), GCorrelationMeterGradientBar::kGradientName);
    EXPECT_EQ(gradient->GetWidth(), kWidth);
    EXPECT_EQ(gradient->GetHeight(), kHeight);
}

}  // namespace
