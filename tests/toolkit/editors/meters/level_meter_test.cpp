// The meter core: what a new meter holds, the value path through SetLevel,
// the hold and hold-2 state machines on a stepped clock (falls measured in
// ticks of 30 ms, the clock's wrap), the per-level setters and the resets.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"

namespace {

using namespace metertest;

constexpr GRGB kDefaultBar(255, 40, 120, 210), kDefaultBeyond(255, 200, 20, 0);

// A horizontal meter of 200 px, so a fall rate of 200 px/s is the whole
// scale per second.
struct MeterTest : ::testing::Test {
    SteppedClock clock;
    Editor editor;
    GLevelMeterBar* meter = new GLevelMeterBar(&editor.root, Info(5, 10, 10, 200, 10), 1, 0, false, 0);
    GLevelMeter::GLevel& Level(long i = 0) { return *meter->GetLevelObject(i); }
    // A level that shows its bar with an active hold falling at the given rate.
    void HoldFalling(float pixelsPerSecond, long holdMs = 0) {
        meter->SetShowHold(0, true);
        meter->SetHoldActive(0, true);
        meter->SetHoldTime(0, holdMs);
        meter->SetHoldFallRate(0, pixelsPerSecond);
    }
};

TEST_F(MeterTest, NewLevelsShowNothingAndStartAboveZero) {
    auto* three = new GLevelMeterBar(&editor.root, Info(6, 0, 0, 50, 50), 3, 0, true, 0);
    ASSERT_EQ(three->GetLevelCount(), 3);
    for (long i = 0; i < 3; ++i) {
        const GLevelMeter::GLevel& level = *three->GetLevelObject(i);
        EXPECT_FALSE(level.showHold || level.showHold2 || level.holdActive || level.hold2Active) << i;
        EXPECT_EQ(level.GetLevel(), std::numeric_limits<float>::min()) << i;
        EXPECT_EQ(level.GetLevel(), 1.17549435e-38f);
        EXPECT_EQ(three->GetLevelColor(i), kDefaultBar);
        EXPECT_EQ(three->GetLevelColor2(i), kDefaultBeyond);
        EXPECT_EQ(three->GetLevelColor3(i), kDefaultBar);
        EXPECT_EQ(three->GetLevelColor4(i), kDefaultBeyond);
    }
    EXPECT_EQ(three->GetMin(), 0.0f);
    EXPECT_EQ(three->GetMax(), 1.0f);
    EXPECT_EQ(three->GetThreshold(), 1.0f);
}

TEST_F(MeterTest, EachLevelRunsItsOwnTimerUntilRemoved) {
    const int before = GTimerMixin::Count();
    auto* meter2 = new GLevelMeterBar(&editor.root, Info(6, 0, 0, 50, 50), 2, 0, true, 0);
    const int created = GTimerMixin::Count();
    EXPECT_GE(created, before + 2);
    EXPECT_TRUE(meter2->GetLevelObject(0)->IsRunning());
    EXPECT_EQ(meter2->GetLevelObject(0)->Interval(), 30);
    EXPECT_EQ(meter2->AddLevel(0.5f, true, true, true), 3);
    EXPECT_EQ(GTimerMixin::Count(), created + 1);
    EXPECT_EQ(meter2->RemoveLevel(7), 3) << "an index out of range removes nothing";
    EXPECT_EQ(meter2->RemoveLevel(0), 2);
    EXPECT_EQ(GTimerMixin::Count(), created);
    delete meter2;
    EXPECT_EQ(GTimerMixin::Count(), before);
    clock.Advance(100);  // a freed level would be reached here under the sanitiser
}

TEST_F(MeterTest, ValuePathConvertsClampsAndReportsChange) {
    meter->SetRange(-60, 0);
    meter->SetShowHold(0, true);
    EXPECT_TRUE(meter->SetLevel(0, -15, false));
    EXPECT_FLOAT_EQ(Level().GetLevel(), 45.0f / 60.0f);
    EXPECT_FLOAT_EQ(meter->GetLevelValue(0), -15.0f);
    EXPECT_FALSE(meter->SetLevel(0, -15, false)) << "the value already stored";
    // Above max the stored level is clamped, so the same value changes it again.
    EXPECT_TRUE(meter->SetLevel(0, 6, false));
    EXPECT_EQ(Level().GetLevel(), 1.0f);
    EXPECT_TRUE(meter->SetLevel(0, 6, false));
    EXPECT_TRUE(meter->SetLevel(0, std::nanf(""), false));
    EXPECT_EQ(Level().GetLevel(), 0.0f) << "a value that is not a number reads as the bottom";
    EXPECT_FALSE(meter->SetLevel(1, 0.5f, false));
    EXPECT_FALSE(meter->SetLevel(-1, 0.5f, false));
    EXPECT_EQ(meter->GetLevelValue(3), 0.0f);
}

TEST_F(MeterTest, AnEmptyRangeDividesNothing) {
    meter->SetRange(0.5f, 0.5f);
    EXPECT_EQ(meter->ValueToNormalized(0.7f, false), 0.0f);
    EXPECT_EQ(meter->ValueToNormalized(0.7f, true), 0.0f);
    EXPECT_TRUE(meter->SetLevel(0, 0.9f, false) || Level().GetLevel() == 0.0f);
    EXPECT_EQ(Level().GetLevel(), 0.0f);
    EXPECT_EQ(meter->PixelsToNormalized(50, true), 0.0f);
}

TEST_F(MeterTest, InactiveHoldFollowsTheLevel) {
    meter->SetShowHold(0, true);
    meter->SetLevel(0, 0.8f, false);
    meter->SetLevel(0, 0.2f, false);
    EXPECT_FLOAT_EQ(Level().GetHold(), 0.2f);
}

TEST_F(MeterTest, HoldFallsToZeroInAboutOneSecondAtTheExtentPerSecond) {
    HoldFalling(200);
    EXPECT_FLOAT_EQ(Level().holdFallRate, 1.0f);
    meter->SetLevel(0, 1.0f, false);
    meter->SetLevel(0, 0.0f, false);
    ASSERT_EQ(Level().GetHold(), 1.0f);
    int elapsed = 0;
    float previous = Level().GetHold();
    while (Level().GetHold() > 0 && elapsed < 2000) {
        clock.Advance(30);
        elapsed += 30;
        // Every tick lowers the hold by 30 ms times 1.0 per second.
        EXPECT_NEAR(previous - Level().GetHold(), std::min(previous, 0.03f), 1e-4) << elapsed;
        previous = Level().GetHold();
    }
    EXPECT_EQ(elapsed, 1020) << "34 ticks: 33 leave 0.01, the 34th stops at the level";
}

TEST_F(MeterTest, HoldStaysForItsHoldTimeThenFalls) {
    HoldFalling(200, 100);
    meter->SetLevel(0, 0.9f, false);
    meter->SetLevel(0, 0.1f, false);
    clock.Advance(30), clock.Advance(30), clock.Advance(30);
    EXPECT_FLOAT_EQ(Level().GetHold(), 0.9f) << "90 ms into a 100 ms hold";
    // The same value again does not restart the hold time.
    EXPECT_FALSE(meter->SetLevel(0, 0.1f, false));
    clock.Advance(30);
    EXPECT_NEAR(Level().GetHold(), 0.87f, 1e-5) << "120 ms: one tick's fall";
    // A new peak holds again from the start.
    meter->SetLevel(0, 0.95f, false);
    meter->SetLevel(0, 0.1f, false);
    clock.Advance(30);
    EXPECT_FLOAT_EQ(Level().GetHold(), 0.95f);
}

TEST_F(MeterTest, AFallRateOfZeroKeepsTheHold) {
    HoldFalling(0);
    meter->SetLevel(0, 0.6f, false);
    meter->SetLevel(0, 0.1f, false);
    for (int i = 0; i < 50; ++i) clock.Advance(30);
    EXPECT_FLOAT_EQ(Level().GetHold(), 0.6f);
}

// Fall rates are spans of pixels: the direction of the meter does not
// change them, its extent does.
TEST_F(MeterTest, FallRatesConvertByTheExtentInEveryDirection) {
    struct Case {
        bool vertical, reversed;
        long width, height;
    } cases[] = {{false, false, 200, 10}, {false, true, 200, 10}, {true, false, 10, 200}, {true, true, 10, 200}};
    for (const Case& c : cases) {
        auto* bar = new GLevelMeterBar(&editor.root, Info(7, 0, 0, c.width, c.height), 1, 0, c.vertical, 0);
        bar->SetReversed(c.reversed);
        bar->SetHoldFallRate(75);
        bar->SetHold2FallRate(0, 150);
        EXPECT_FLOAT_EQ(bar->GetLevelObject(0)->holdFallRate, 75.0f / 200.0f) << c.vertical << c.reversed;
        EXPECT_FLOAT_EQ(bar->GetLevelObject(0)->hold2FallRate, 150.0f / 200.0f) << c.vertical << c.reversed;
        delete bar;
    }
}

TEST_F(MeterTest, ATickThatMovesAHoldAsksForARedrawAndOnlyThen) {
    editor.Open();
    HoldFalling(200);
    meter->SetLevel(0, 0.5f, false);
    meter->SetLevel(0, 0.5f - 1e-3f, false);
    meter->ClearDirtyRect();
    clock.Advance(30);
    EXPECT_FALSE(meter->GetDirtyRect().IsEmpty());
    meter->ClearDirtyRect();
    clock.Advance(30);
    EXPECT_TRUE(meter->GetDirtyRect().IsEmpty()) << "the hold already met the level";
    EXPECT_TRUE(meter->SetLevel(0, 0.7f, true));
    EXPECT_FALSE(meter->GetDirtyRect().IsEmpty());
}

// The millisecond clock is 32 bits wide: at the step from 2^31 - 1 to
// -2^31 the interval counts from -2^31, not across the wrap.
TEST(LevelMeterClock, AWrappedClockMeasuresFromItsLowestReading) {
    SteppedClock clock(0x7FFFFFFFLL - 40);
    Editor editor;
    auto* meter = new GLevelMeterBar(&editor.root, Info(5, 0, 0, 200, 10), 1, 0, false, 0);
    meter->SetShowHold(0, true);
    meter->SetHoldActive(0, true);
    meter->SetHoldFallRate(0, 200);
    meter->SetLevel(0, 1.0f, false);
    meter->SetLevel(0, 0.0f, false);
    clock.Advance(30);  // 2^31 - 11
    EXPECT_NEAR(meter->GetLevelObject(0)->GetHold(), 0.97f, 1e-5);
    clock.Advance(30);  // -2^31 + 19 as a signed reading
    ASSERT_LT(static_cast<int32_t>(clock.Now()), 0);
    EXPECT_NEAR(meter->GetLevelObject(0)->GetHold(), 0.97f - 0.019f, 1e-5) << "19 ms since the wrap";
    clock.Advance(30);
    EXPECT_NEAR(meter->GetLevelObject(0)->GetHold(), 0.97f - 0.049f, 1e-5);
}

TEST_F(MeterTest, SecondHoldKeepsItsPeakUnlessActive) {
    meter->SetShowHold(0, true);
    meter->SetShowHold2(0, true);
    meter->SetHold2FallRate(0, 200);
    meter->SetLevel(0, 0.9f, false);
    meter->SetLevel(0, 0.3f, false);
    for (int i = 0; i < 40; ++i) clock.Advance(30);
    EXPECT_FLOAT_EQ(Level().GetHold2(), 0.9f) << "hold 2 inactive: the highest level stays";
    EXPECT_FLOAT_EQ(Level().GetLevel2(), 0.3f);
    EXPECT_TRUE(meter->ResetHold2());
    EXPECT_FLOAT_EQ(Level().GetHold2(), 0.3f) << "restarts from the hold";
    meter->SetHold2Active(0, true);
    meter->SetLevel(0, 0.8f, false);
    meter->SetLevel(0, 0.3f, false);
    for (int i = 0; i < 40; ++i) clock.Advance(30);
    EXPECT_FLOAT_EQ(Level().GetHold2(), 0.3f) << "active: fallen back to level 2";
}

TEST_F(MeterTest, WithTheMarkerShownLevelTwoFollowsTheLevel) {
    meter->SetShowHold2(0, true);
    meter->SetLevel2(0, 0.9f, false);
    meter->SetLevel(0, 0.3f, false);
    EXPECT_FLOAT_EQ(Level().GetLevel2(), 0.3f);
    EXPECT_FLOAT_EQ(Level().GetHold2(), 0.9f);
}

TEST_F(MeterTest, ResetsClearEverythingWhateverTheResetFlag) {
    auto* two = new GLevelMeterBar(&editor.root, Info(6, 0, 0, 50, 50), 2, 0, true, 0);
    two->SetShowHold(true);
    two->SetShowHold2(true);
    two->SetHoldActive(true);
    two->SetHold2ResetsToHold(0, false);
    for (long i = 0; i < 2; ++i) {
        two->SetLevel(i, 0.8f, false);
        two->SetLevel(i, 0.4f, false);
    }
    EXPECT_TRUE(two->ResetLevels());
    for (long i = 0; i < 2; ++i) {
        const GLevelMeter::GLevel& l = *two->GetLevelObject(i);
        EXPECT_EQ(l.GetLevel(), 0.0f);
        EXPECT_EQ(l.GetLevel2(), 0.0f);
        EXPECT_EQ(l.GetHold(), 0.0f);
        EXPECT_EQ(l.GetHold2(), 0.0f);
    }
    two->RemoveAllLevels();
    EXPECT_FALSE(two->ResetLevels());
    EXPECT_FALSE(two->ClearLevels());
}

TEST_F(MeterTest, ThresholdIsClampedIntoTheRange) {
    EXPECT_TRUE(meter->SetThreshold(0.5f));
    EXPECT_TRUE(meter->SetThreshold(3.0f));
    EXPECT_EQ(meter->GetThreshold(), 1.0f);
    EXPECT_FALSE(meter->SetThreshold(1.0f));
    EXPECT_FALSE(meter->SetThreshold(3.0f)) << "clamps to what is stored";
    EXPECT_FALSE(meter->SetThreshold(std::nanf("")));
    EXPECT_TRUE(meter->SetInverted(true));
    EXPECT_EQ(meter->GetMin(), 1.0f);
    EXPECT_FALSE(meter->SetInverted(true));
    EXPECT_TRUE(meter->SetThreshold(-2.0f));
    EXPECT_EQ(meter->GetThreshold(), 0.0f) << "an inverted range clamps the same";
}

TEST_F(MeterTest, SettersReportChangeAndIgnoreIndexesOutOfRange) {
    EXPECT_TRUE(meter->SetLevelColor(0, GRGB(255, 1, 2, 3)));
    EXPECT_FALSE(meter->SetLevelColor(0, GRGB(10, 1, 2, 3))) << "alpha alone is no change";
    EXPECT_EQ(meter->GetLevelColor(0), GRGB(255, 1, 2, 3));
    EXPECT_FALSE(meter->SetLevelColor4(1, GRGB(255, 1, 2, 3)));
    EXPECT_EQ(meter->GetLevelColor4(1), GRGB(0, 0, 0, 0));
    EXPECT_TRUE(meter->SetLevelHighlight(0, 40));
    EXPECT_FALSE(meter->SetLevelHighlight(0, 40));
    EXPECT_EQ(meter->GetLevelHighlight(0), 40.0f);
    EXPECT_TRUE(meter->HasLevelHighlight(0));
    EXPECT_FALSE(meter->HasLevelHighlight(4));
    EXPECT_TRUE(meter->SetHoldTime(500));
    EXPECT_FALSE(meter->SetHoldTime(0, 500));
    EXPECT_FALSE(meter->SetShowHold(3, true));
    EXPECT_FALSE(meter->GetShowHold(3));
    EXPECT_FALSE(meter->SetHold2Width(-1, 2.0f));
}

TEST_F(MeterTest, HidingEveryLevelDeactivatesTheMeterOnce) {
    editor.Open();
    ASSERT_EQ(meter->GetActiveState(), 2);
    EXPECT_TRUE(meter->IsDrawable());
    EXPECT_TRUE(meter->SetLevelsVisible(false, true));
    EXPECT_EQ(meter->GetActiveState(), 0);
    EXPECT_FALSE(meter->IsDrawable());
    EXPECT_FALSE(meter->SetLevelsVisible(false, true));
    EXPECT_TRUE(meter->SetLevelsVisible(true, false));
    EXPECT_EQ(meter->GetActiveState(), 2);
}

}  // namespace
